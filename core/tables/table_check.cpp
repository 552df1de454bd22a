/*
 * Checks a table model cell by cell and row by row and returns the first failure with its UI text.
 * check_cell applies one column's ColumnCheck. check_row runs a grid's check order, or every
 * column when the grid has none, over an enabled row. check_table walks each grid's used rows
 * before the descriptor's table-wide rule, so that rule runs only when every row has passed.
 */
#include "tables/table_check.h"

#include <algorithm>

#include "app/ui_text.h"
#include "common/text.h"
#include "tables/value_ops.h"

namespace braidor::tables {

std::optional<Failure> check_cell(const TableModel& model, int grid, int column, const std::string& cell,
                                  const app::UiTextTable& texts) {
    const ColumnDescriptor& col = model.column(grid, column);
    const ColumnCheck& check = col.check;
    // Cells are trimmed before any check, so " 5 " is read as 5 and a cell of blanks fails
    // not_blank.
    const std::string_view value = trim_view(cell);
    bool passes = true;
    // The detail is built before the switch so the integer case can append its bound to it.
    std::string detail = texts[check.message];
    switch (check.kind) {
    case CheckKind::none:
        return std::nullopt;
    case CheckKind::integer: {
        const auto number = parse_integer(value);
        // The bounds come from the context, so a check can name a limit that prepare set for the
        // product code.
        const std::int64_t max = model.context().bound(check.max);
        passes = number && *number >= model.context().bound(check.min) && *number <= max;
        if (check.message_ends_with_max) {
            // Some texts end without the blank before the number.
            if (!detail.empty() && detail.back() != ' ') detail += ' ';
            detail += std::to_string(max);
        }
        break;
    }
    case CheckKind::not_blank:
        passes = !value.empty();
        break;
    case CheckKind::in_list: {
        const std::vector<std::string> items = model.list_items(grid, column);
        passes = std::find(items.begin(), items.end(), value) != items.end();
        break;
    }
    case CheckKind::identifier:
        // check_identifier returns something truthy when the value is not accepted, hence the
        // negation.
        passes = !check_identifier(value, check.first_lower);
        break;
    }
    if (passes) return std::nullopt;
    return Failure{check.message, std::move(detail)};
}

std::optional<Failure> check_row(const TableModel& model, int grid, int row, const app::UiTextTable& texts) {
    const GridDescriptor& g = model.grid(grid);
    // Rows whose enable cell is not exactly Y pass, so unticked rows are never checked; grids
    // without an enable column check every row.
    if (g.enable_column >= 0 && model.cell(grid, row, g.enable_column) != "Y") return std::nullopt;
    const RowView view(model, grid, row);
    auto run_column = [&](int column) -> std::optional<Failure> {
        // Columns hidden for this product code are never checked, whether they are reached by the
        // default order or by a step.
        if (!model.column_shown(grid, column)) return std::nullopt;
        return check_cell(model, grid, column, model.cell(grid, row, column), texts);
    };
    if (g.check_order.empty()) {
        for (int column = 0; column < model.column_count(grid); ++column)
            if (auto failed = run_column(column)) return failed;
        return std::nullopt;
    }
    for (const CheckStep& step : g.check_order) {
        // A step runs its column when it has one and its rule otherwise; a step with neither does
        // nothing.
        std::optional<Failure> failed = step.column >= 0 ? run_column(step.column)
                                        : step.rule     ? step.rule(view, texts)
                                                        : std::nullopt;
        if (failed) return failed;
    }
    return std::nullopt;
}

std::optional<RowFailure> check_rows(const TableModel& model, int grid, int first, int last,
                                     const app::UiTextTable& texts) {
    for (int row = first; row <= last; ++row)
        if (auto failed = check_row(model, grid, row, texts)) return RowFailure{grid, row, std::move(*failed)};
    return std::nullopt;
}

std::string row_failure_message(const TableModel& model, const RowFailure& failure, const app::UiTextTable& texts) {
    const auto& whole_table = model.grid(failure.grid).table_messages;
    // Texts listed in table_messages describe the whole table and are shown without the row
    // prefix.
    if (std::find(whole_table.begin(), whole_table.end(), failure.detail.text_id) != whole_table.end())
        return failure.detail.message;
    return texts[model.grid(failure.grid).error_prefix] + std::to_string(failure.row) + failure.detail.message;
}

Status check_table(const TableModel& model, const app::UiTextTable& texts) {
    for (int grid = 0; grid < model.grid_count(); ++grid) {
        // The returned Failure keeps the detail's text id but carries the full prefixed message.
        if (auto failed = check_rows(model, grid, 1, model.used_rows(grid), texts))
            return Failure{failed->detail.text_id, row_failure_message(model, *failed, texts)};
    }
    if (const TableRule rule = model.descriptor().table_rule)
        if (auto failed = rule(model, texts)) return *failed;
    return Status::success();
}

}  // namespace braidor::tables
