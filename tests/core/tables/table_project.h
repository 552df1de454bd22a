#pragma once
// Any mapping table of a product code in a scratch project: the model of one
// showing, its file, the parameter file, and the check's message.

#include <filesystem>
#include <string>

#include "app/project_files.h"
#include "app/ui_text.h"
#include "support/test_support.h"
#include "tables/table_check.h"
#include "tables/table_model.h"
#include "tables/table_registry.h"
#include "tables_test_support.h"

namespace braidor::tables::test {

struct TableProject {
    TableProject(int code, app::Step opened_by) : product_code(code), step(opened_by), files(code, folder.path()) {}
    const TableEntry& table() const { return *table_for_step(product_code, step); }
    TableModel model() const { return make_table_model(table(), product_code, files); }
    std::filesystem::path file() const { return *files.path(table().file); }
    void write_parameters(const std::string& elements) const {
        braidor::test::write_file(files.parameter_file(), "<Par_Gen>" + elements + "</Par_Gen>");
    }
    // The message OK would show; empty when the table passes.
    std::string check(const TableModel& model) const {
        const Status checked = check_table(model, texts);
        return checked ? std::string() : checked.message();
    }

    braidor::test::ScratchDir folder;
    int product_code;
    app::Step step;
    app::ProjectFiles files;
    app::UiTextTable texts;
};

}  // namespace braidor::tables::test
