#pragma once
// A table of a scratch project, opened by its main-window step, and a
// table of check cases run row by row against it.

#include <gtest/gtest.h>

#include <string>

#include "tables/table_check.h"
#include "tables_test_support.h"

namespace braidor::tables::test {

struct StepProject {
    StepProject(int code, app::Step step) : product_code(code), step(step), files(code, folder.path()) {}
    const TableEntry& table() const { return *table_for_step(product_code, step); }
    TableModel model() const { return make_table_model(table(), product_code, files); }
    std::filesystem::path file() const { return *files.path(table().file); }
    void write_parameters(const std::string& elements) const {
        braidor::test::write_file(files.parameter_file(), "<Par_Gen>" + elements + "</Par_Gen>");
    }

    braidor::test::ScratchDir folder;
    int product_code;
    app::Step step;
    app::ProjectFiles files;
    app::UiTextTable texts;
};

// A valid row with some cells changed (or added).
inline Cells with(Cells cells, const Cells& changes) {
    for (const auto& [name, value] : changes) {
        bool replaced = false;
        for (auto& cell : cells)
            if (cell.first == name) cell.second = value, replaced = true;
        if (!replaced) cells.emplace_back(name, value);
    }
    return cells;
}

struct RowCase {
    const char* what;
    int grid;
    Cells row;
    const char* message;  // empty: passes
};

// Each case alone in row 1 of a fresh table; the check's message (empty when
// it passes) must be the case's.
template <std::size_t N>
void expect_row_cases(const StepProject& project, const RowCase (&cases)[N]) {
    for (const RowCase& c : cases) {
        TableModel model = project.model();
        set_row(model, c.grid, 1, c.row);
        const Status checked = check_table(model, project.texts);
        EXPECT_EQ(checked.ok() ? std::string() : checked.message(), c.message) << c.what;
    }
}

}  // namespace braidor::tables::test
