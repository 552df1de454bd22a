#pragma once
// The check a table window runs on OK: each grid's table in grid order, in
// each row the steps of the grid's check order, the first failure ends the
// walk. The message is the grid's prefix ("Error row "), the row number and
// the step's text.

#include <optional>

#include "common/result.h"
#include "tables/table_model.h"

namespace braidor::app {
class UiTextTable;
}

namespace braidor::tables {

// Where a check failed: grid, row and the detail that follows the prefix
// and row number (a UI text, with a bound where the message names one).
struct RowFailure {
    int grid = 0;
    int row = 0;
    Failure detail;
};

// The first failure of one row, or nothing. Rows outside the enable rule
// (a grid's Enable cell not "Y") pass unchecked.
std::optional<Failure> check_row(const TableModel& model, int grid, int row, const app::UiTextTable& texts);

// The first failure among rows first ... last of grid g.
std::optional<RowFailure> check_rows(const TableModel& model, int grid, int first, int last,
                                     const app::UiTextTable& texts);

// Controllo_dati: every grid's table. The failure's message is the complete
// text the window shows.
Status check_table(const TableModel& model, const app::UiTextTable& texts);

// "Error row " + row + detail, with the grid's prefix text.
std::string row_failure_message(const TableModel& model, const RowFailure& failure, const app::UiTextTable& texts);

// The check of one column on one cell, by the column's descriptor.
std::optional<Failure> check_cell(const TableModel& model, int grid, int column, const std::string& cell,
                                  const app::UiTextTable& texts);

}  // namespace braidor::tables
