#pragma once
// Every mapping table the configurator edits: its descriptor, its file, the
// product codes that have it and the main-window step that opens it. The
// window opener, the command-line check and the CSV commands read this list;
// a new table is a row here.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/project_files.h"
#include "app/variant.h"
#include "tables/table_descriptor.h"
#include "tables/table_model.h"

namespace braidor::tables {

struct TableEntry {
    const TableDescriptor* descriptor;
    app::ProjectFile file;
    std::span<const int> product_codes;
    app::Step step;

    bool has_product_code(int product_code) const;
};

std::span<const TableEntry> all_tables();
// The tables of a product code, in list order.
std::vector<const TableEntry*> tables_of(int product_code);
// The table a step opens for a product code, or nothing.
const TableEntry* table_for_step(int product_code, app::Step step);

// A grid named on the command line: by its name ("modbus-read"), by the
// file of a table with one grid ("J1939_Rec_Frames.xml", ".xml" optional), or
// by file and section ("ModbusTCPM_SetAccess.xml/Modbus_Write").
struct GridRef {
    const TableEntry* table = nullptr;
    int grid = -1;
};
std::optional<GridRef> find_grid(int product_code, std::string_view grid_name);

// Every grid of the product code's tables with its file (and section),
// "modbus-read (ModbusM_SetAccess.xml/Modbus_Read), ..."; empty when none.
std::string grid_names(int product_code);

// A model of the table for one showing: its limits and flags read from the
// parameter file of the project (a missing file gives the documented
// defaults). The cells are empty.
TableModel make_table_model(const TableEntry& table, int product_code, const app::ProjectFiles& files);

// The table file of a project as its window would find it on OK: a missing
// file passes, a file that cannot be read whole fails with what could not be
// read, otherwise the table's check. Rows past a window setting (more DMX
// default values than channels) are left out as the window and the compile
// leave them out; what was left out is added to notes when given.
Status check_table_file(const TableEntry& table, int product_code, const app::ProjectFiles& files,
                        const app::UiTextTable& texts, std::vector<std::string>* notes = nullptr);

}  // namespace braidor::tables
