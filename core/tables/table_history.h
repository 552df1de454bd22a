#pragma once
// Undo and redo in a table window: every change of the cells (a cell typed
// or cleared, Insert Row, Delete Row, Paste Row, Select All, Import CSV) made
// through here is one step of the history, with its text. A step keeps only
// the rows it changed; undoing it gives the table exactly as it was before.
// The row clipboard and its copy flags are not part of the table's history.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/edit_history.h"
#include "tables/table_model.h"

namespace braidor::tables {

// The rows of a grid that a step changed (1-based, first <= last).
struct TableEditPlace {
    int grid = 0;
    int first_row = 1;
    int last_row = 1;
};

struct TableChange {
    enum class Kind { rows, insert_row, delete_row };
    Kind kind = Kind::rows;
    TableEditPlace place;
    // rows: rows first ... last before and after. insert_row: the last row
    // the insert pushed off. delete_row: the row deleted.
    std::vector<std::vector<std::string>> before;
    std::vector<std::vector<std::string>> after;
    // The other grids the same step changed (rows moved up on every page).
    std::vector<TableChange> also;
};

class TableHistory {
public:
    // The model must outlive the history; the texts name the columns.
    TableHistory(TableModel& model, const app::UiTextTable& texts) : model_(&model), texts_(&texts) {}

    // Forgets every step (a new showing of the window).
    void clear() { history_.clear(); }

    // The operations, each done on the model and recorded as one step; an
    // operation that changes nothing records nothing.
    void set_cell(int g, int row, int c, std::string text);
    // The cells given as (row, column), emptied (check boxes cleared).
    void clear_cells(int g, const std::vector<std::pair<int, int>>& cells);
    void insert_row(int g, int row);
    void delete_row(int g, int row);
    void paste_row(int g, int row, const RowClipboard& clipboard);
    void set_column(int g, int c, const std::string& text, std::string step_text);
    // Any other change of grid g (Import CSV): `edit` changes the model and
    // says whether it did (false: the grid must be as it was, nothing is
    // recorded). The rows that differ afterwards make the step.
    template <class Edit>
    bool change_grid(int g, std::string step_text, Edit&& edit) {
        std::vector<std::vector<std::string>> before = rows(g, 1, model_->row_limit(g));
        if (!edit()) return false;
        record_difference(g, 1, std::move(before), std::move(step_text));
        return true;
    }
    // The same over every grid: one step for all the grids that changed.
    template <class Edit>
    bool change_table(std::string step_text, Edit&& edit) {
        std::vector<std::vector<std::vector<std::string>>> before;
        for (int g = 0; g < model_->grid_count(); ++g) before.push_back(rows(g, 1, model_->row_limit(g)));
        if (!edit()) return false;
        std::optional<TableChange> step;
        for (int g = 0; g < model_->grid_count(); ++g) {
            std::optional<TableChange> part = difference(g, 1, std::move(before[static_cast<std::size_t>(g)]));
            if (!part) continue;
            if (step)
                step->also.push_back(std::move(*part));
            else
                step = std::move(part);
        }
        if (step) record(std::move(step_text), std::move(*step));
        return true;
    }

    bool can_undo() const { return history_.can_undo(); }
    bool can_redo() const { return history_.can_redo(); }
    const std::string& undo_text() const { return history_.undo_text(); }
    const std::string& redo_text() const { return history_.redo_text(); }
    std::size_t undo_count() const { return history_.undo_count(); }
    // Takes back (makes again) the last (next) step; where it changed the
    // table, or nothing when there was no step.
    std::optional<TableEditPlace> undo();
    std::optional<TableEditPlace> redo();

private:
    std::vector<std::vector<std::string>> rows(int g, int first, int last) const;
    void put_rows(int g, int first, const std::vector<std::vector<std::string>>& rows);
    // Rows first ... first + before.size() - 1 were `before`: the change of
    // the rows among them that differ now, or nothing.
    std::optional<TableChange> difference(int g, int first, std::vector<std::vector<std::string>> before) const;
    // The same, recorded as a step.
    void record_difference(int g, int first, std::vector<std::vector<std::string>> before, std::string text);

    void record(std::string text, TableChange change);
    void apply(const TableChange& change, bool undo);

    TableModel* model_;
    const app::UiTextTable* texts_;
    // About a million cells kept at the most (some tens of megabytes): a
    // full page changed as a whole weighs two pages.
    EditHistory<TableChange> history_{1000, 1'000'000};
};

}  // namespace braidor::tables
