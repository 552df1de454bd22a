/*
 * Builds the lists of SNMP objects a project publishes and turns them into a MIB file.
 * read_mib_lists looks up the product code's row in mib_variants. It then reads either the SNMP
 * access table's read and write pages or, for an M-Bus row, the M-Bus network's SNMP grid.
 * generate_mib passes the lists to mib_document, and write_mib hands the text to
 * write_file_atomically only after generation has succeeded. A project file that is not present
 * gives empty lists, while an unreadable one gives a failure naming the file.
 */
#include "descriptors/mib_generator.h"

#include <algorithm>

#include "params/snmp_buttons.h"
#include "app/variant.h"
#include "common/atomic_file.h"
#include "common/text.h"
#include "descriptors/mib_variants.h"
#include "mbus/network_file.h"
#include "tables/snmp_mbus_grid.h"
#include "tables/snmp_tables.h"
#include "tables/table_file.h"
#include "tables/table_model.h"

namespace braidor::descriptors {
namespace {

// Collects the enabled rows of page g, counting rows from 1 and stopping at kMibMaxEntries. The
// row count is what the file held for that page, capped at the model's row limit; a page the load
// reported nothing for gives 0 rows. For example, file_rows[g] = 300 with a limit of 256 scans
// rows 1 to 256. Cells are compared trimmed and upper-cased, so " y " enables a row and "int"
// makes it an integer.
std::vector<MibEntry> counted_rows(const tables::TableModel& model, const tables::TableLoad& load, int g) {
    std::vector<MibEntry> entries;
    const int enable = model.column_index(g, "Enable");
    const int description = model.column_index(g, "Description");
    const int type = model.column_index(g, "Type");
    const int rows = static_cast<std::size_t>(g) < load.file_rows.size()
                         ? std::min(load.file_rows[static_cast<std::size_t>(g)], model.row_limit(g))
                         : 0;
    for (int row = 1; row <= rows && entries.size() < kMibMaxEntries; ++row) {
        if (to_upper_ascii(trim_view(model.cell(g, row, enable))) != "Y") continue;
        entries.push_back({trim(model.cell(g, row, description)),
                           to_upper_ascii(trim_view(model.cell(g, row, type))) == "INT"});
    }
    return entries;
}

Result<MibLists> snmp_table_lists(int product_code, const app::ProjectFiles& files, bool write_objects) {
    tables::TableContext context;
    context.product_code = product_code;
    // Rows read as the converter reads them: a row without Enable is not sent.
    const tables::DescriptorWithDefaults as_sent(tables::snmp_trap_table(), tables::kSnmpTrapFileDefaults);
    tables::TableModel model(as_sent.descriptor(), context);
    const auto path = files.path(app::ProjectFile::SnmpTrap);
    // No SNMP trap file in the project gives empty lists, not a failure.
    if (!path) return MibLists{};
    const tables::TableLoad load = tables::load_table(model, *path);
    if (load.state == tables::TableFileState::unreadable) return Failure{-1, path->filename().string() + ": " + load.message()};
    MibLists lists;
    lists.read = counted_rows(model, load, tables::kSnmpReadGrid);
    // The write page is read only for variants whose agent accepts writes; otherwise the write
    // list stays empty and write_buffer emits no read-write value objects.
    if (write_objects) lists.write = counted_rows(model, load, tables::kSnmpWriteGrid);
    return lists;
}

// The items that the M-Bus network publishes, each as an octet string, with
// the descriptions that its SNMP access grid shows.
Result<MibLists> mbus_network_lists(int product_code, const app::ProjectFiles& files) {
    const auto path = files.path(app::ProjectFile::MBus);
    if (!path) return MibLists{};
    const mbus::LoadedNetwork loaded = mbus::load_network(*path, product_code);
    if (loaded.state == mbus::NetworkFileState::unreadable)
        return Failure{-1, path->filename().string() + ": " + loaded.problem_text()};
    const tables::TableModel grid =
        tables::make_mbus_snmp_model(tables::mbus_snmp_items(tables::mbus_snmp_nodes(loaded.network)));
    const int description = grid.column_index(0, "Description");
    MibLists lists;
    for (int row = 1; row <= grid.row_limit(0) && lists.read.size() < kMibMaxEntries; ++row) {
        // The list ends at the first empty row, every item is an octet string, and the write list
        // is left empty.
        if (grid.row_is_empty(0, row)) break;
        lists.read.push_back({trim(grid.cell(0, row, description)), false});
    }
    return lists;
}

}  // namespace

bool has_mib(int product_code) {
    // A code needs both a MIB table row and the SNMP MIB step in its app variant.
    return mib_variant(product_code) != nullptr && app::variant_for(product_code).shows_step(app::Step::SnmpMib);
}

Result<MibLists> read_mib_lists(int product_code, const app::ProjectFiles& files) {
    const MibVariant* variant = mib_variant(product_code);
    if (variant == nullptr || !has_mib(product_code))
        return Failure{-1, "Product code " + std::to_string(product_code) + " has no SNMP MIB"};
    // An M-Bus row reads its network only when select_map_snmp reports false for the parameter
    // file; otherwise it reads the SNMP table like every other row.
    if (variant->read_source == MibReadSource::mbus_network_or_snmp_table &&
        !params::select_map_snmp(files.parameter_file()))
        return mbus_network_lists(product_code, files);
    return snmp_table_lists(product_code, files, variant->write_objects);
}

Result<std::string> generate_mib(int product_code, const app::ProjectFiles& files) {
    const auto lists = read_mib_lists(product_code, files);
    if (!lists) return lists.failure();
    return mib_document(*lists);
}

std::filesystem::path mib_target(const std::filesystem::path& chosen_file) {
    const std::string name = chosen_file.filename().string();
    // For example, "net.MIB" stays as chosen, while "net.txt" becomes "net.txt.mib".
    if (name.size() >= 4 && iequals_ascii(std::string_view(name).substr(name.size() - 4), ".mib")) return chosen_file;
    std::filesystem::path target = chosen_file;
    target += ".mib";
    return target;
}

Status write_mib(int product_code, const app::ProjectFiles& files, const std::filesystem::path& target) {
    const auto document = generate_mib(product_code, files);
    if (!document) return document.failure();
    return write_file_atomically(target, *document);
}

}  // namespace braidor::descriptors
