/*
 * Lists each mapping table with the product codes that have it, and answers lookups over that list
 * by product code, by main-window step, or by a grid or file name typed on the command line. Every
 * lookup walks kTables in order and keeps only entries whose code list holds the product code.
 * make_table_model builds an empty model whose limits come from the descriptor's prepare callback.
 * check_table_file loads a project's table file into such a model and runs the table check on it.
 */
#include "tables/table_registry.h"

#include <algorithm>

#include "tables/can_frame_tables.h"
#include "tables/canopen_tables.h"
#include "tables/devicenet_tables.h"
#include "tables/dmx_default_values.h"
#include "tables/modbus_master_table.h"
#include "tables/modbus_tcp_master_table.h"
#include "tables/pgn_frame_tables.h"
#include "tables/snmp_tables.h"
#include "common/text.h"
#include "tables/table_check.h"
#include "tables/table_file.h"

namespace braidor::tables {
namespace {

constexpr int kModbusMasterCodes[] = {4, 18, 25, 30, 1018};
constexpr int kCanCodes[] = {0, 15, 27, 34};
constexpr int kCanopenCodes[] = {8, 24, 33};
constexpr int kCanopenMasterCodes[] = {8, 33};
constexpr int kDeviceNetMasterCodes[] = {1};

constexpr int kModbusTcpMasterCodes[] = {11, 19};
constexpr int kJ1939Codes[] = {6, 14, 32};
constexpr int kNmeaCodes[] = {7, 28};
constexpr int kDmxCodes[] = {22, 29};
constexpr int kSnmpAgentCodes[] = {15, 16, 17, 18, 19, 20, 21, 30, 32, 33, 34, 35, 37, 1018};

// List order is the order tables_of returns. The two Modbus entries share a step but have disjoint
// code lists, so table_for_step still tells them apart by product code.
const TableEntry kTables[] = {
    {&modbus_master_table(), app::ProjectFile::ModbusMSetAccess, kModbusMasterCodes, app::Step::ModMSetAccess},
    {&modbus_tcp_master_table(), app::ProjectFile::ModbusTcpMSetAccess, kModbusTcpMasterCodes, app::Step::ModMSetAccess},
    {&j1939_receive_table(), app::ProjectFile::J1939RecFrames, kJ1939Codes, app::Step::J1939RecFrame},
    {&j1939_transmit_table(), app::ProjectFile::J1939SendFrames, kJ1939Codes, app::Step::J1939SendFrame},
    {&nmea_receive_table(), app::ProjectFile::NmeaRecFrames, kNmeaCodes, app::Step::NmeaRecFrame},
    {&nmea_transmit_table(), app::ProjectFile::NmeaSendFrames, kNmeaCodes, app::Step::NmeaSendFrame},
    {&dmx_default_values_table(), app::ProjectFile::DmxDefaultValues, kDmxCodes, app::Step::DmxDefault},
    {&can_receive_table(), app::ProjectFile::CanRecFrames, kCanCodes, app::Step::CanRecFrame},
    {&can_send_table(), app::ProjectFile::CanSendFrames, kCanCodes, app::Step::CanSendFrame},
    {&pdo_table(), app::ProjectFile::PdoCanopen, kCanopenCodes, app::Step::PdoCanopen},
    {&sdo_client_table(), app::ProjectFile::SdoClientCanopen, kCanopenCodes, app::Step::SdoClientCanopen},
    {&sdo_server_table(), app::ProjectFile::SdoServerCanopen, kCanopenCodes, app::Step::SdoServerCanopen},
    {&node_guard_table(), app::ProjectFile::NodeGuard, kCanopenMasterCodes, app::Step::NodeGuardCanopen},
    {&restart_table(), app::ProjectFile::ReStartCanopen, kCanopenMasterCodes, app::Step::ReStartDevicesCanopen},
    {&devicenet_network_table(), app::ProjectFile::DNetMNet, kDeviceNetMasterCodes, app::Step::DNetNet},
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

namespace {

// "J1939_Rec_Frames.xml" or "J1939_Rec_Frames", without regard to case.
bool names_file(const TableEntry& table, std::string_view name) {
    std::string_view file = app::project_file_info(table.file).name;
    // The full name is tried first. Then a ".xml" suffix of any case is stripped from the file
    // name, only when the name is longer than four characters, and the comparison is made again.
    if (iequals_ascii(name, file)) return true;
    if (file.size() > 4 && iequals_ascii(file.substr(file.size() - 4), ".xml")) file.remove_suffix(4);
    return iequals_ascii(name, file);
}

}  // namespace

std::optional<GridRef> find_grid(int product_code, std::string_view grid_name) {
    for (const TableEntry* table : tables_of(product_code)) {
        const auto& grids = table->descriptor->grids;
        for (std::size_t g = 0; g < grids.size(); ++g)
            if (grids[g].name == grid_name) return GridRef{table, static_cast<int>(g)};
        // By the table's file: the file name alone for a table of one grid,
        // "FILE/SECTION" for one grid of a table with sections.
        const auto slash = grid_name.find('/');
        if (slash == std::string_view::npos) {
            // Without a slash, a file name selects a grid only in a table of one grid; in a table
            // with several grids it matches nothing and the search moves on.
            if (grids.size() == 1 && names_file(*table, grid_name)) return GridRef{table, 0};
            continue;
        }
        if (!names_file(*table, grid_name.substr(0, slash))) continue;
        for (std::size_t g = 0; g < grids.size(); ++g)
            if (!grids[g].section.empty() && iequals_ascii(grid_name.substr(slash + 1), grids[g].section))
                return GridRef{table, static_cast<int>(g)};
    }
    return std::nullopt;
}

TableModel make_table_model(const TableEntry& table, int product_code, const app::ProjectFiles& files) {
    TableContext context;
    context.product_code = product_code;
    // prepare is optional and receives the parameter file path as a string; without it the context
    // keeps only the product code.
    if (table.descriptor->prepare) table.descriptor->prepare(context, files.parameter_file().string());
    return TableModel(*table.descriptor, std::move(context));
}

std::string grid_names(int product_code) {
    std::string names;
    for (const TableEntry* table : tables_of(product_code))
        for (const GridDescriptor& grid : table->descriptor->grids) {
            const std::string file(app::project_file_info(table->file).name);
            // A single-grid table is listed by its file alone, as find_grid accepts it; otherwise
            // entries read "name (File/section)", joined by ", ".
            const std::string by_file = table->descriptor->grids.size() == 1 ? file : file + "/" + std::string(grid.section);
            names += (names.empty() ? "" : ", ") + std::string(grid.name) + " (" + by_file + ")";
        }
    return names;
}

Status check_table_file(const TableEntry& table, int product_code, const app::ProjectFiles& files,
                        const app::UiTextTable& texts, std::vector<std::string>* notes) {
    const auto path = files.path(table.file);
    std::error_code ec;
    // The error_code form of exists does not throw, so an unreadable path counts as missing and
    // passes.
    if (!path || !std::filesystem::exists(*path, ec)) return Status::success();
    TableModel model = make_table_model(table, product_code, files);
    const TableLoad load = load_table(model, *path);
    // Rows past a setting are tested first; in that case the load is not refused, and the message
    // goes to notes when notes is not null.
    if (load.only_rows_past_setting()) {
        if (notes != nullptr) notes->push_back(load.message());
    } else if (load.save_needs_confirmation()) {
        // A load needing confirmation fails with code -1 and the load's message, and check_table
        // is not run.
        return Failure{-1, load.message()};
    }
    return check_table(model, texts);
}

}  // namespace braidor::tables
