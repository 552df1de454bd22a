/*
 * Reads a project's PDO and SDO server tables into EdsValues, checks their ranges and turns them
 * into EDS text through eds_document for the product's EDS variant. read_eds_values loads each
 * table with load. It then runs read_pdos on the receive page (grid 0) and the transmit page (grid
 * 1), and read_sdo_objects merges the SDO server rows by index and sub-index. generate_eds joins
 * those values with a moment, and write_eds stores the text at a target path through
 * write_file_atomically. Each step stops at the first problem and returns it as a Failure, worded
 * from the UI text table where the table window has a message for it.
 */
#include "descriptors/eds_generator.h"

#include <algorithm>
#include <ctime>
#include <optional>
#include <system_error>

#include "app/variant.h"
#include "common/atomic_file.h"
#include "common/text.h"
#include "tables/canopen_tables.h"
#include "tables/table_file.h"
#include "tables/table_model.h"

namespace braidor::descriptors {
namespace {

// A loaded table: the model and how many row elements each grid held.
struct LoadedTable {
    tables::TableModel model;
    // rows[g] is the count of row elements read for grid g; it stays zero when the file has no
    // path or is absent.
    std::vector<int> rows;
    // The project file's display name, which starts every message built from this table.
    std::string file;
};

// Returns a model with all row counts zero when the project has no path for the file or the file
// is absent, so the readers then produce empty lists. An unreadable file, or a grid with more rows
// than its limit, is a Failure.
Result<LoadedTable> load(const tables::TableDescriptor& descriptor, int product_code, const app::ProjectFiles& files,
                         app::ProjectFile file) {
    tables::TableContext context;
    context.product_code = product_code;
    LoadedTable table{tables::TableModel(descriptor, std::move(context)), {}, std::string(app::project_file_info(file).name)};
    // Sized to grid_count before any early return, so the readers can index rows by grid in every
    // case.
    table.rows.assign(static_cast<std::size_t>(table.model.grid_count()), 0);
    const auto path = files.path(file);
    if (!path) return table;
    // Rows lacking an attribute are read with empty cells: the defaults below
    // apply to them as to any text that is not a number.
    const tables::TableLoad loaded = tables::load_table(table.model, *path);
    if (loaded.state == tables::TableFileState::unreadable) return Failure{-1, loaded.message()};
    if (loaded.state == tables::TableFileState::absent) return table;
    for (int g = 0; g < table.model.grid_count(); ++g) {
        const int in_file = loaded.file_rows[static_cast<std::size_t>(g)];
        const int limit = table.model.row_limit(g);
        // For example, with a limit of 4 and 5 rows in the file, loading fails with "... holds 5
        // rows; the converter takes at most 4".
        if (in_file > limit)
            return Failure{-1, table.file + ": " + std::string(table.model.grid(g).section) + " holds " +
                                   std::to_string(in_file) + " rows; the converter takes at most " +
                                   std::to_string(limit)};
        table.rows[static_cast<std::size_t>(g)] = in_file;
    }
    return table;
}

// Looks up the column by attribute name within grid g and returns that cell's text; the readers
// pass rows counted from 1.
const std::string& cell(const LoadedTable& table, int g, int row, std::string_view attribute) {
    return table.model.cell(g, row, table.model.column_index(g, attribute));
}

// "PDO_CANopen.xml: Error row 3!! [Receive PDO] ...", as the table window
// words it.
Failure row_failure(const LoadedTable& table, int g, int row, int text, const app::UiTextTable& texts,
                    const std::string& detail = {}) {
    const int prefix = table.model.grid(g).error_prefix;
    // The message is the file name, the grid's prefix text, the row number, text `text` and any
    // detail; the text id also becomes the Failure code.
    return Failure{text, table.file + ": " + texts[prefix] + std::to_string(row) + texts[text] + detail};
}

// The texts of one PDO page: COB-ID and Dimension out of range.
struct PdoTexts {
    int cob_id;
    int dimension;
};
// Indexed by grid: entry 0 serves the receive page (grid 0) and entry 1 the transmit page (grid
// 1).
constexpr PdoTexts kPdoTexts[] = {{428, 429}, {439, 440}};

// A cell that does not parse as an integer leaves that field at its EdsPdo default, as the note in
// load describes. A parsed value outside its range is a Failure: COB-ID must be 0 to 0x7FF and
// Dimension 1 to 8, so a Dimension of 9 on the receive page fails with text 429.
Result<std::vector<EdsPdo>> read_pdos(const LoadedTable& table, int g, const app::UiTextTable& texts) {
    std::vector<EdsPdo> pdos;
    for (int row = 1; row <= table.rows[static_cast<std::size_t>(g)]; ++row) {
        EdsPdo pdo;
        if (const auto cob_id = parse_integer(trim_view(cell(table, g, row, "COB-ID")))) {
            if (*cob_id < 0 || *cob_id > 0x7FF) return row_failure(table, g, row, kPdoTexts[g].cob_id, texts);
            pdo.cob_id = *cob_id;
        }
        if (const auto dimension = parse_integer(trim_view(cell(table, g, row, "Dimension")))) {
            if (*dimension < 1 || *dimension > 8) return row_failure(table, g, row, kPdoTexts[g].dimension, texts);
            pdo.dimension = static_cast<int>(*dimension);
        }
        // Every row is kept, even one with empty cells, so the list holds one EdsPdo per row in
        // file order.
        pdos.push_back(pdo);
    }
    return pdos;
}

// The texts of one SDO server page: its name and the range messages.
struct SdoTexts {
    int page;
    int index_range;
    int index_reserved;
    int sub_index_range;
};
// Indexed by the grid of the SDO server table, one entry for each of its two pages.
constexpr SdoTexts kSdoTexts[] = {{508, 529, 530, 531}, {509, 537, 538, 539}};

struct SdoSource {
    EdsSdoEntry entry;
    int grid;
    int row;
};

// Unlike PDO cells, these must parse. Otherwise the Failure names the row, the page and the column
// title, and quotes the cell text as written.
Result<std::int64_t> sdo_number(const LoadedTable& table, int g, int row, std::string_view attribute,
                                const app::UiTextTable& texts) {
    const std::string& text = cell(table, g, row, attribute);
    if (const auto value = parse_integer(trim_view(text))) return *value;
    const int c = table.model.column_index(g, attribute);
    return Failure{-1, table.file + ": " + texts[table.model.grid(g).error_prefix] + std::to_string(row) + "!! [" +
                           texts[kSdoTexts[g].page] + "] " + tables::column_title(table.model.column(g, c), texts) +
                           " \"" + text + "\" is not a number"};
}

// Indexes that reach this are 0x2000 to 0x7FFF, so four hex digits plus "0x" fit the buffer.
std::string hex4(int index) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(index));
    return text;
}

// Byte counts that give the same data type.
bool same_type(std::int64_t a, std::int64_t b) {
    // 1 and 2 each keep their own kind and every other count maps to 4. So same_type(4, 8) and
    // same_type(3, 4) are true, while same_type(2, 4) is false.
    auto kind = [](std::int64_t bytes) { return bytes == 1 || bytes == 2 ? bytes : 4; };
    return kind(a) == kind(b);
}

// Objects are kept in the order their index is first seen. A row from grid 0 makes an entry with
// read true, and a row from grid 1 one with read false.
Result<std::vector<EdsSdoObject>> read_sdo_objects(const LoadedTable& table, const app::UiTextTable& texts) {
    std::vector<EdsSdoObject> objects;
    for (int g = 0; g < table.model.grid_count(); ++g) {
        for (int row = 1; row <= table.rows[static_cast<std::size_t>(g)]; ++row) {
            const auto index = sdo_number(table, g, row, "Index", texts);
            if (!index) return index.failure();
            const auto sub_index = sdo_number(table, g, row, "SubIndex", texts);
            if (!sub_index) return sub_index.failure();
            const auto bytes = sdo_number(table, g, row, "NByte", texts);
            if (!bytes) return bytes.failure();
            if (*index < 0x2000 || *index > 0x7FFF) return row_failure(table, g, row, kSdoTexts[g].index_range, texts);
            // Within the allowed range, the bands 0x7000 to 0x701D and 0x7050 to 0x706D are
            // refused with the page's own reserved-index message.
            if ((*index >= 0x7000 && *index <= 0x701D) || (*index >= 0x7050 && *index <= 0x706D))
                return row_failure(table, g, row, kSdoTexts[g].index_reserved, texts);
            if (*sub_index < 0 || *sub_index > 255)
                return row_failure(table, g, row, kSdoTexts[g].sub_index_range, texts);
            const EdsSdoEntry entry{static_cast<int>(*sub_index), *bytes, g == 0};
            auto object = std::find_if(objects.begin(), objects.end(),
                                       [&](const EdsSdoObject& o) { return o.index == *index; });
            if (object == objects.end()) {
                objects.push_back({static_cast<int>(*index), {entry}});
                continue;
            }
            auto same = std::find_if(object->entries.begin(), object->entries.end(),
                                     [&](const EdsSdoEntry& e) { return e.sub_index == entry.sub_index; });
            if (same == object->entries.end()) {
                object->entries.push_back(entry);
            } else if (!same_type(same->bytes, entry.bytes)) {
                return Failure{-1, table.file + ": object " + hex4(object->index) + " sub-index " +
                                       std::to_string(entry.sub_index) + " is given twice with different N Byte (" +
                                       std::to_string(same->bytes) + " and " + std::to_string(entry.bytes) + ")"};
            } else {
                // A repeated sub-index keeps its first byte count and stays read only while every
                // row for it is read. A sub-index given on both pages therefore ends with read
                // false.
                same->read = same->read && entry.read;
            }
        }
    }
    for (EdsSdoObject& object : objects) {
        // Sorts the entries by sub-index; merging has already removed duplicate sub-indexes.
        std::stable_sort(object.entries.begin(), object.entries.end(),
                         [](const EdsSdoEntry& a, const EdsSdoEntry& b) { return a.sub_index < b.sub_index; });
        // An object whose only entry is sub-index 0 is allowed; sub-index 0 together with any
        // other sub-index is refused.
        if (object.entries.size() > 1 && object.entries.front().sub_index == 0)
            return Failure{-1, table.file + ": object " + hex4(object.index) +
                                   " has sub-index 0 and other sub-indexes; sub-index 0 of such an object holds "
                                   "its highest sub-index and cannot be an application variable"};
    }
    return objects;
}

}  // namespace

bool has_eds(int product_code) {
    // Both conditions are needed: the product must have an EDS variant, and its variant must show
    // the CANopen EDS step.
    return eds_variant(product_code) != nullptr && app::variant_for(product_code).shows_step(app::Step::CanopenEds);
}

// Runs in a fixed order: the product check, then loading PDO and SDO, then reading the pages.
// Values are filled only after every step succeeds.
Result<EdsValues> read_eds_values(int product_code, const app::ProjectFiles& files, const app::UiTextTable& texts) {
    if (!has_eds(product_code))
        return Failure{-1, "Product code " + std::to_string(product_code) + " has no CANopen EDS file"};
    const auto pdo = load(tables::pdo_table(), product_code, files, app::ProjectFile::PdoCanopen);
    if (!pdo) return pdo.failure();
    const auto sdo = load(tables::sdo_server_table(), product_code, files, app::ProjectFile::SdoServerCanopen);
    if (!sdo) return sdo.failure();
    EdsValues values;
    auto receive = read_pdos(*pdo, 0, texts);
    if (!receive) return receive.failure();
    auto transmit = read_pdos(*pdo, 1, texts);
    if (!transmit) return transmit.failure();
    auto objects = read_sdo_objects(*sdo, texts);
    if (!objects) return objects.failure();
    values.receive = std::move(*receive);
    values.transmit = std::move(*transmit);
    values.sdo = std::move(*objects);
    return values;
}

EdsMoment eds_moment_now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, so the moment adds 1900 and 1; a tm_mon of 0
    // becomes month 1.
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

Result<std::string> generate_eds(int product_code, const app::ProjectFiles& files, const app::UiTextTable& texts,
                                 const EdsMoment& moment) {
    const auto values = read_eds_values(product_code, files, texts);
    if (!values) return values.failure();
    // eds_variant cannot be null here, because read_eds_values has already failed for any product
    // where has_eds is false.
    return eds_document(*eds_variant(product_code), *values, moment);
}

std::filesystem::path eds_target(const std::filesystem::path& chosen_file) {
    const std::string name = chosen_file.filename().string();
    // The name keeps any ASCII case of ".eds"; otherwise the extension is appended, so "node.EDS"
    // stays and "node.txt" becomes "node.txt.eds".
    if (name.size() >= 4 && iequals_ascii(std::string_view(name).substr(name.size() - 4), ".eds")) return chosen_file;
    std::filesystem::path target = chosen_file;
    target += ".eds";
    return target;
}

Status write_eds(int product_code, const app::ProjectFiles& files, const app::UiTextTable& texts,
                 const std::filesystem::path& target, const EdsMoment& moment) {
    // Nothing is written when reading or generating fails; only a complete document reaches the
    // target.
    const auto document = generate_eds(product_code, files, texts, moment);
    if (!document) return document.failure();
    return write_file_atomically(target, *document);
}

}  // namespace braidor::descriptors
