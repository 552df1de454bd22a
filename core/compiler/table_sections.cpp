#include "compiler/table_sections.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "common/text.h"
#include "tables/modbus_master_table.h"
#include "tables/table_file.h"
#include "tables/value_ops.h"

namespace braidor::compiler {
namespace {

const std::string kNoCell;

std::uint64_t width_mask(std::size_t width) {
    return width >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * width)) - 1;
}

Failure row_failure(const TableSection& section, const tables::GridDescriptor& grid, int row,
                    const std::string& reason) {
    const std::string_view where = grid.section.empty() ? grid.name : grid.section;
    return Failure{-1, std::string(app::project_file_info(section.file).name) + ", " + std::string(where) + " row " +
                           std::to_string(row) + ": " + reason};
}

// The entry of one row, or the reason it cannot be encoded.
Result<std::vector<std::uint8_t>> encode_row(const EntryLayout& layout, const GridEntries& entries,
                                             std::span<const NamedField* const> fields, const RowSource& source) {
    ByteBuffer entry(layout.size);
    for (std::size_t r = 0; r < entries.fields.size(); ++r) {
        const FieldRule& rule = entries.fields[r];
        const NamedField* field = fields[r];
        if (field->type == FieldType::text) {
            entry.put_text(field->offset, field->width, source.cell(rule.attribute));
            continue;
        }
        auto value = rule.convert(source, rule);
        if (!value) return value.failure();
        if (rule.convert == convert::whole_number && *value > width_mask(field->width))
            return Failure{-1, std::string(rule.attribute) + " " + trim(source.cell(rule.attribute)) +
                                   " does not fit its field (0 ... " + std::to_string(width_mask(field->width)) +
                                   ")"};
        const std::uint64_t combined = entry.get_uint(field->offset, field->width) | (*value & width_mask(field->width));
        entry.put_uint(field->offset, field->width, combined);
    }
    const auto bytes = entry.bytes();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// The rows of each grid the file holds: the model holds at most the row
// limit, the file may hold more.
int rows_in_file(const tables::TableLoad& load, int grid) {
    if (static_cast<std::size_t>(grid) >= load.file_rows.size()) return 0;
    return load.file_rows[static_cast<std::size_t>(grid)];
}

}  // namespace

int ColumnLookup::column(std::string_view attribute) const {
    // The field maps name attributes by literals: the same text is mostly the
    // same pointer, so most look-ups end at the first comparison.
    for (const auto& [name, column] : found_)
        if (name.data() == attribute.data() && name.size() == attribute.size()) return column;
    int column = model_.column_index(grid_, attribute);
    if (column >= 0 && !model_.column_used(grid_, column)) column = -1;
    found_.emplace_back(attribute, column);
    return column;
}

const std::string& RowSource::cell(std::string_view attribute) const {
    const int column = columns.column(attribute);
    return column < 0 ? kNoCell : model.cell(grid, row, column);
}

namespace convert {

Result<std::uint64_t> whole_number(const RowSource& row, const FieldRule& rule) {
    const std::string& text = row.cell(rule.attribute);
    const auto number = parse_integer(trim_view(text));
    if (!number) {
        if (trim_view(text).empty()) return Failure{-1, std::string(rule.attribute) + " is missing"};
        return Failure{-1, std::string(rule.attribute) + " \"" + text + "\" is not a whole number"};
    }
    return static_cast<std::uint64_t>(*number);
}

Result<std::uint64_t> yes_bit(const RowSource& row, const FieldRule& rule) {
    return row.cell(rule.attribute) == "Y" ? std::uint64_t{1} << rule.argument : 0;
}

}  // namespace convert

Status encode_table_section(const TableSection& section, BuildState& state, ByteBuffer& image) {
    const auto key = static_cast<int>(section.kind);
    if (const auto done = state.encoded_sections.find(key); done != state.encoded_sections.end()) {
        image.append_bytes(done->second);
        return Status::success();
    }
    const tables::TableDescriptor& descriptor = section.table();
    const EntryLayout& layout = section.layout();
    tables::TableContext context;
    context.product_code = state.product_code;
    tables::TableModel model(descriptor, context);
    tables::TableLoad load;
    if (const pugi::xml_document* document = state.tables.document(section.file))
        load = tables::load_table_document(model, *document, std::string(app::project_file_info(section.file).name));

    std::vector<std::uint8_t> entries;
    std::size_t count = 0;
    for (const GridEntries& grid_entries : section.grids) {
        const int g = model.grid_index(grid_entries.grid);
        assert(g >= 0);
        const tables::GridDescriptor& grid = model.grid(g);
        const int rows = rows_in_file(load, g);
        const ColumnLookup columns(model, g);
        std::vector<const NamedField*> fields;
        for (const FieldRule& rule : grid_entries.fields) {
            fields.push_back(layout.find(rule.field));
            assert(fields.back() != nullptr);
            if (fields.back() == nullptr) return Failure{-1, "No field " + std::string(rule.field) + " in the " +
                                                                 std::string(layout.name)};
        }
        for (int row = 1; row <= rows; ++row) {
            if (row > grid.row_limit)
                return row_failure(section, grid, row,
                                   "the table holds " + std::to_string(rows) + " rows, more than the " +
                                       std::to_string(grid.row_limit) + " it can have");
            const RowSource source{model, columns, g, row, grid_entries.write_rows, state.product_code,
                                   state.snmp_map_variable};
            if (!grid_entries.used_when.empty() && source.cell(grid_entries.used_when) != "Y") continue;
            if (count == section.capacity)
                return row_failure(section, grid, row,
                                   "the " + std::string(section_slot(section.kind).name) + " takes at most " +
                                       std::to_string(section.capacity) + " entries");
            auto entry = encode_row(layout, grid_entries, fields, source);
            if (!entry) return row_failure(section, grid, row, entry.failure().message);
            entries.insert(entries.end(), entry->begin(), entry->end());
            ++count;
        }
    }
    if (section.fixed_size) entries.resize(section.capacity * layout.size, 0);
    image.append_bytes(entries);
    for (const Field& field : section.counts) state.records.set(field, count);
    state.encoded_sections.emplace(key, std::move(entries));
    return Status::success();
}

// Modbus master access table ------------------------------------------------

namespace {

bool is_bit_function(std::uint64_t code) { return code == 1 || code == 2 || code == 5 || code == 15; }

Result<std::uint64_t> modbus_function_code(const RowSource& row, const FieldRule&) {
    const std::string type = to_upper_ascii(trim_view(row.cell("Type")));
    if (!row.write_rows) {
        if (type == "COIL STATUS") return 1;
        if (type == "INPUT STATUS") return 2;
        if (type == "HOLDING REGISTER") return 3;
        return 4;
    }
    const auto points = convert::whole_number(row, {"", "NPoint", nullptr});
    if (!points) return points.failure();
    const bool single = *points == 1 && to_upper_ascii(row.cell("Force_F16")) != "Y";
    if (type == "COIL STATUS") return single ? 5 : 15;
    return single ? 6 : 16;
}

Result<std::uint64_t> modbus_bit(const RowSource& row, const FieldRule& rule) {
    const auto code = modbus_function_code(row, rule);
    if (!code) return code.failure();
    if (!is_bit_function(*code)) return 0;
    return convert::whole_number(row, rule);
}

Result<std::uint64_t> modbus_data_bytes(const RowSource& row, const FieldRule& rule) {
    const auto code = modbus_function_code(row, rule);
    if (!code) return code.failure();
    const auto points = convert::whole_number(row, rule);
    if (!points) return points.failure();
    return is_bit_function(*code) ? (*points + 7) / 8 : 2 * *points;
}

// Product code 18 (and 30 on read rows) with a fixed SNMP map.
Result<std::uint64_t> modbus_snmp_format(const RowSource& row, const FieldRule& rule) {
    const bool applies = row.product_code == 18 || (row.product_code == 30 && !row.write_rows);
    if (!applies || row.snmp_map_variable) return 0;
    return static_cast<std::uint64_t>(tables::format_snmp_code(row.cell(rule.attribute)));
}

constexpr FieldRule kModbusAccessFields[] = {
    {"position", "Position", convert::whole_number},
    {"bit", "Bit", modbus_bit},
    {"poll_time", "PollTime", convert::whole_number},
    {"slave_id", "Slave_ID", convert::whole_number},
    {"function_code", "Type", modbus_function_code},
    {"start_address", "Address", convert::whole_number},
    {"points", "NPoint", convert::whole_number},
    {"max_errors", "MaxError", convert::whole_number},
    {"snmp_format", "Format_SNMP", modbus_snmp_format},
    {"data_bytes", "NPoint", modbus_data_bytes},
    {"options", "OnChange", convert::yes_bit, 0},
    {"options", "Swap", convert::yes_bit, 2},
    {"options", "Swap_Word", convert::yes_bit, 3},
};

constexpr GridEntries kModbusAccessGrids[] = {
    {"modbus-read", "Enable", false, kModbusAccessFields},
    {"modbus-write", "Enable", true, kModbusAccessFields},
};

constexpr Field kModbusAccessCounts[] = {main_record::modbus_access_count, k64_record::modbus_access_count};

const TableSection kModbusAccess{SectionKind::modbus_access, app::ProjectFile::ModbusMSetAccess,
                                 tables::modbus_master_table, modbus_access_entry, kModbusAccessGrids,
                                 1024, false, kModbusAccessCounts};

}  // namespace

const TableSection& modbus_access_section() { return kModbusAccess; }

Status append_modbus_access(BuildState& state, ByteBuffer& image) {
    return encode_table_section(kModbusAccess, state, image);
}

}  // namespace braidor::compiler
