/*
 * Keeps an undo history of a table model's edits as row snapshots. Each edit copies the affected
 * rows before changing the model, and difference trims the rows that ended up equal, so only the
 * changed span is stored with its before and after cells. An edit that changes nothing records no
 * step. Insert and delete are stored as their own kinds, holding the row pushed off or removed.
 * apply replays a change in either direction, writing whole rows as Paste Row does.
 */
#include "tables/table_history.h"

#include <algorithm>

namespace braidor::tables {

std::vector<std::vector<std::string>> TableHistory::rows(int g, int first, int last) const {
    std::vector<std::vector<std::string>> cells;
    // Reserves room for last - first + 1 rows, or none when last comes before first, in which case
    // no rows are read.
    cells.reserve(static_cast<std::size_t>(std::max(last - first + 1, 0)));
    for (int row = first; row <= last; ++row) cells.push_back(model_->row_cells(g, row));
    return cells;
}

void TableHistory::put_rows(int g, int first, const std::vector<std::vector<std::string>>& cells) {
    // A whole row is written as Paste Row writes it.
    for (std::size_t i = 0; i < cells.size(); ++i) model_->paste_row(g, first + static_cast<int>(i), cells[i]);
}

void TableHistory::record(std::string text, TableChange change) {
    // The count starts at one, so even a change without cells has a size. Example: editing one row
    // of 5 cells stores 5 cells before and 5 after, giving 11.
    std::size_t cells = 1;
    const auto count = [&](const TableChange& part) {
        for (const auto* rows : {&part.before, &part.after})
            for (const auto& row : *rows) cells += row.size();
    };
    count(change);
    for (const TableChange& part : change.also) count(part);
    history_.record(std::move(text), std::move(change), cells);
}

std::optional<TableChange> TableHistory::difference(int g, int first,
                                                    std::vector<std::vector<std::string>> before) const {
    // Rows that are equal at either end are trimmed. Example: a snapshot of rows 3 to 7 where only
    // rows 4 and 5 now differ gives from 1 and to 3, so the change covers rows 4 to 5.
    std::size_t from = 0;
    std::size_t to = before.size();
    const auto now = [&](std::size_t i) -> const std::vector<std::string>& {
        return model_->row_cells(g, first + static_cast<int>(i));
    };
    while (from < to && before[from] == now(from)) ++from;
    while (to > from && before[to - 1] == now(to - 1)) --to;
    // Every row is unchanged, so there is nothing to record.
    if (from == to) return std::nullopt;
    TableChange change;
    change.place = {g, first + static_cast<int>(from), first + static_cast<int>(to) - 1};
    // The before cells are moved out of the snapshot; the after cells are read from the model as
    // it is now.
    change.before.assign(std::make_move_iterator(before.begin() + static_cast<std::ptrdiff_t>(from)),
                         std::make_move_iterator(before.begin() + static_cast<std::ptrdiff_t>(to)));
    change.after = rows(g, change.place.first_row, change.place.last_row);
    return change;
}

void TableHistory::record_difference(int g, int first, std::vector<std::vector<std::string>> before,
                                     std::string text) {
    if (std::optional<TableChange> change = difference(g, first, std::move(before)))
        record(std::move(text), std::move(*change));
}

void TableHistory::set_cell(int g, int row, int c, std::string text) {
    // Writing the same text records no step.
    if (model_->cell(g, row, c) == text) return;
    std::vector<std::vector<std::string>> before{model_->row_cells(g, row)};
    model_->set_cell(g, row, c, std::move(text));
    record_difference(g, row, std::move(before),
                      "Edit row " + std::to_string(row) + ", " + column_title(model_->column(g, c), *texts_));
}

void TableHistory::clear_cells(int g, const std::vector<std::pair<int, int>>& cells) {
    if (cells.empty()) return;
    // The snapshot spans from the lowest to the highest row named, including rows in between that
    // are not cleared; difference later trims the unchanged ones.
    int first = cells.front().first;
    int last = first;
    for (const auto& [row, column] : cells) {
        first = std::min(first, row);
        last = std::max(last, row);
    }
    std::vector<std::vector<std::string>> before = rows(g, first, last);
    for (const auto& [row, c] : cells)
        model_->set_cell(g, row, c, model_->column(g, c).editor == EditorKind::check ? "N" : "");
    record_difference(g, first, std::move(before), "Clear " + std::string(first == last ? "row " : "rows ") +
                                                        place_range_text(first, last));
}

void TableHistory::insert_row(int g, int row) {
    const int limit = model_->row_limit(g);
    // A row outside 1 to limit changes nothing and records nothing.
    if (row < 1 || row > limit) return;
    // The last row is saved because inserting pushes it off the grid; the place runs from the
    // inserted row to the limit.
    TableChange change{TableChange::Kind::insert_row, {g, row, limit}, {model_->row_cells(g, limit)}, {}};
    model_->insert_row(g, row);
    record("Insert row " + std::to_string(row), std::move(change));
}

void TableHistory::delete_row(int g, int row) {
    const int limit = model_->row_limit(g);
    if (row < 1 || row > limit) return;
    // The deleted row's cells are saved so that undo can put them back.
    TableChange change{TableChange::Kind::delete_row, {g, row, limit}, {model_->row_cells(g, row)}, {}};
    model_->delete_row(g, row);
    record("Delete row " + std::to_string(row), std::move(change));
}

void TableHistory::paste_row(int g, int row, const RowClipboard& clipboard) {
    std::vector<std::vector<std::string>> before{model_->row_cells(g, row)};
    model_->paste_row(g, row, clipboard);
    record_difference(g, row, std::move(before), "Paste row " + std::to_string(row));
}

void TableHistory::set_column(int g, int c, const std::string& text, std::string step_text) {
    change_grid(g, std::move(step_text), [&] {
        model_->set_column(g, c, text);
        return true;
    });
}

void TableHistory::apply(const TableChange& change, bool undo) {
    const TableEditPlace& at = change.place;
    switch (change.kind) {
    case TableChange::Kind::rows:
        put_rows(at.grid, at.first_row, undo ? change.before : change.after);
        break;
    case TableChange::Kind::insert_row:
        if (undo) {
            // The inserted empty row goes; the row pushed off comes back last.
            model_->delete_row(at.grid, at.first_row);
            put_rows(at.grid, at.last_row, change.before);
        } else {
            model_->insert_row(at.grid, at.first_row);
        }
        break;
    case TableChange::Kind::delete_row:
        if (undo) {
            // The last row, emptied by the delete, makes room again.
            model_->insert_row(at.grid, at.first_row);
            put_rows(at.grid, at.first_row, change.before);
        } else {
            model_->delete_row(at.grid, at.first_row);
        }
        break;
    }
}

std::optional<TableEditPlace> TableHistory::undo() {
    const TableChange* change = history_.undo();
    if (!change) return std::nullopt;
    // Extra parts are undone in reverse order before the main change; redo replays the main change
    // first and then the parts in order, which mirrors this.
    for (auto part = change->also.rbegin(); part != change->also.rend(); ++part) apply(*part, true);
    apply(*change, true);
    // Returns where the main change happened, not where its extra parts did.
    return change->place;
}

std::optional<TableEditPlace> TableHistory::redo() {
    const TableChange* change = history_.redo();
    if (!change) return std::nullopt;
    apply(*change, false);
    for (const TableChange& part : change->also) apply(part, false);
    return change->place;
}

}  // namespace braidor::tables
