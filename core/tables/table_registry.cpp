#include "tables/table_registry.h"

#include <algorithm>

#include "tables/modbus_master_table.h"
#include "tables/snmp_tables.h"
#include "tables/table_check.h"
#include "tables/table_file.h"

namespace braidor::tables {
namespace {

constexpr int kModbusMasterCodes[] = {4, 18, 25, 30, 1018};
constexpr int kSnmpAgentCodes[] = {15, 16, 17, 18, 19, 20, 21, 30, 32, 33, 34, 35, 37, 1018};

const TableEntry kTables[] = {
    {&modbus_master_table(), app::ProjectFile::ModbusMSetAccess, kModbusMasterCodes, app::Step::ModMSetAccess},
    {&snmp_trap_table(), app::ProjectFile::SnmpTrap, kSnmpAgentCodes, app::Step::SnmpTrap},
};

}  // namespace

bool TableEntry::has_product_code(int product_code) const {
    return std::find(product_codes.begin(), product_codes.end(), product_code) != product_codes.end();
}

std::span<const TableEntry> all_tables() { return kTables; }

std::vector<const TableEntry*> tables_of(int product_code) {
    std::vector<const TableEntry*> found;
    for (const TableEntry& table : kTables)
        if (table.has_product_code(product_code)) found.push_back(&table);
    return found;
}

const TableEntry* table_for_step(int product_code, app::Step step) {
    for (const TableEntry& table : kTables)
        if (table.step == step && table.has_product_code(product_code)) return &table;
    return nullptr;
}

std::optional<GridRef> find_grid(int product_code, std::string_view grid_name) {
    for (const TableEntry* table : tables_of(product_code)) {
        const auto& grids = table->descriptor->grids;
        for (std::size_t g = 0; g < grids.size(); ++g)
            if (grids[g].name == grid_name) return GridRef{table, static_cast<int>(g)};
    }
    return std::nullopt;
}

TableModel make_table_model(const TableEntry& table, int product_code, const app::ProjectFiles& files) {
    TableContext context;
    context.product_code = product_code;
    if (table.descriptor->prepare) table.descriptor->prepare(context, files.parameter_file().string());
    return TableModel(*table.descriptor, std::move(context));
}

Status check_table_file(const TableEntry& table, int product_code, const app::ProjectFiles& files,
                        const app::UiTextTable& texts) {
    const auto path = files.path(table.file);
    std::error_code ec;
    if (!path || !std::filesystem::exists(*path, ec)) return Status::success();
    TableModel model = make_table_model(table, product_code, files);
    const TableLoad load = load_table(model, *path);
    if (load.save_needs_confirmation()) return Failure{-1, load.message()};
    return check_table(model, texts);
}

}  // namespace braidor::tables
