/*
 * Helpers that build Modbus master tables for the table tests. ModbusProject makes a scratch
 * project for a product code (4 unless given) and gives the table's model and the path of its
 * file. read_row and write_row build complete row cell lists from defaults plus changes. set_row
 * writes such a list into a model column by column, and cell reads one back by attribute name.
 */
#pragma once
// A Modbus master table in a scratch project, and rows written as
// attribute lists.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/project_files.h"
#include "app/ui_text.h"
#include "support/test_support.h"
#include "tables/modbus_master_table.h"
#include "tables/table_model.h"
#include "tables/table_registry.h"

namespace braidor::tables::test {

using Cells = std::vector<std::pair<std::string, std::string>>;  // attribute, value

// A valid enabled read row: Holding Register 0, 10 points at position 0.
inline Cells read_row(const Cells& changes = {}) {
    Cells cells = {{"Enable", "Y"},       {"Slave_ID", "1"},     {"Type", "Holding Register"},
                   {"Address", "0"},      {"NPoint", "10"},      {"PollTime", "1000"},
                   {"MaxError", "3"},     {"Position", "0"},     {"Bit", ""},
                   {"Swap", "N"},         {"Swap_Word", "N"},    {"Mnemonic", ""}};
    // A change to one of the twelve defaults replaces its value; any other name is appended. For
    // example, {{"Slave_ID","7"},{"OnChange","Y"}} keeps twelve cells with Slave_ID 7 and adds
    // OnChange as a thirteenth.
    for (const auto& [name, value] : changes) {
        bool replaced = false;
        for (auto& cell : cells)
            if (cell.first == name) cell.second = value, replaced = true;
        if (!replaced) cells.emplace_back(name, value);
    }
    return cells;
}

// A valid enabled write row.
inline Cells write_row(const Cells& changes = {}) {
    // OnChange and Force_F16 default to "N", appended only when the changes did not add them
    // already.
    Cells cells = read_row(changes);
    bool has_force = false, has_change = false;
    for (const auto& cell : cells) has_force |= cell.first == "Force_F16", has_change |= cell.first == "OnChange";
    if (!has_change) cells.emplace_back("OnChange", "N");
    if (!has_force) cells.emplace_back("Force_F16", "N");
    return cells;
}

inline void set_row(TableModel& model, int grid, int row, const Cells& cells) {
    for (const auto& [name, value] : cells) {
        // Attributes whose column index is negative are skipped, so write_row's extras can be
        // passed to the read grid.
        const int c = model.column_index(grid, name);
        if (c >= 0) model.set_cell(grid, row, c, value);
    }
}

inline std::string cell(const TableModel& model, int grid, int row, const std::string& attribute) {
    return model.cell(grid, row, model.column_index(grid, attribute));
}

struct ModbusProject {
    // folder is declared before files, so it exists when files is built from its path.
    explicit ModbusProject(int code = 4) : product_code(code), files(code, folder.path()) {}
    TableModel model() const { return make_table_model(table(), product_code, files); }
    const TableEntry& table() const { return *table_for_step(product_code, app::Step::ModMSetAccess); }
    std::filesystem::path file() const { return *files.path(app::ProjectFile::ModbusMSetAccess); }
    void write_parameters(const std::string& elements) const {
        braidor::test::write_file(files.parameter_file(), "<Par_Gen>" + elements + "</Par_Gen>");
    }

    braidor::test::ScratchDir folder;
    int product_code;
    app::ProjectFiles files;
    app::UiTextTable texts;
};

}  // namespace braidor::tables::test
