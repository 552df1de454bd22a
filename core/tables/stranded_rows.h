#pragma once
// Rows typed after an empty key row. A table ends at the first row whose key
// is blank, so the rows with a key after it would be left out of the file:
// OK and the CSV import find them and ask or refuse instead of dropping them.

#include <string>
#include <vector>

#include "tables/table_model.h"

namespace braidor::tables {

struct StrandedRows {
    int grid = 0;
    int empty_row = 0;      // the grid's first row whose key is blank
    std::vector<int> rows;  // the rows after it whose key is set
};

// The stranded rows of every shown grid with a key column; empty when none.
std::vector<StrandedRows> stranded_rows(const TableModel& model);
std::vector<StrandedRows> stranded_rows(const TableModel& model, int grid);

// Every grid's rows with a key move up, in their order, over the rows
// without a key before them.
void move_stranded_rows_up(TableModel& model);

// "Rows 4 and 7 of Modbus_Read come after row 2, whose Slave ID is empty: the
// table ends there, so they would not be saved."
std::string stranded_rows_text(const TableModel& model, const std::vector<StrandedRows>& stranded,
                               const app::UiTextTable& texts);

}  // namespace braidor::tables
