/*
 * Turns the rows of project table files into the fixed-layout entries of the converter's image
 * sections. Each section is a constant TableSection. encode_table_section loads its table and
 * walks its grids in order, keeping the rows whose used cell says "Y". For each kept row it
 * appends one zeroed entry, and encode_row fills that entry field by field through the FieldRule
 * conversions, which read cells from a RowSource via a per-grid ColumnLookup. Conversions that
 * several fields share run once a row through RowSource::once, and encoded bytes are cached in the
 * BuildState by table file and first grid name. The append_ functions pick the section (for SNMP
 * traps also its counts and flash addresses) and hand it to the encoder.
 */
#include "compiler/table_sections.h"

#include <algorithm>
#include <cassert>
#include <initializer_list>
#include <optional>
#include <vector>

#include "common/text.h"
#include "tables/dmx_default_values.h"
#include "tables/modbus_master_table.h"
#include "tables/modbus_tcp_master_table.h"
#include "tables/snmp_tables.h"
#include "tables/table_file.h"
#include "tables/value_ops.h"

namespace braidor::compiler {
namespace {

// Largest value a field of `width` bytes holds: width 2 gives 0xFFFF. Widths of 8 and more return
// all ones, because shifting a 64-bit one by 64 bits is undefined.
std::uint64_t width_mask(std::size_t width) {
    return width >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * width)) - 1;
}

// The message is the file name, then the grid's section when it has one, then the row number,
// counted from 1 as the encoder's loop counts, and the reason; the failure code is -1.
Failure row_failure(const TableSection& section, const tables::GridDescriptor& grid, int row,
                    const std::string& reason) {
    // Rows directly under the root are named by the file alone.
    const std::string where = grid.section.empty() ? std::string() : ", " + std::string(grid.section);
    return Failure{-1, std::string(app::project_file_info(section.file).name) + where + " row " +
                           std::to_string(row) + ": " + reason};
}

// Writes the entry of one row at offset `at` of entries (zero there), or
// says why the row cannot be encoded.
Status encode_row(ByteBuffer& entries, std::size_t at, const GridEntries& grid,
                  std::span<const NamedField* const> fields, const RowSource& source) {
    // Rule r belongs to fields[r]: encode_table_section resolves the fields in the order of
    // grid.fields, so both lists have the same length and order.
    for (std::size_t r = 0; r < grid.fields.size(); ++r) {
        const FieldRule& rule = grid.fields[r];
        const NamedField* field = fields[r];
        // Text fields copy the cell as it stands and never call a conversion, which is why the
        // text rules of the SNMP maps carry none.
        if (field->type == FieldType::text) {
            entries.put_text(at + field->offset, field->width, source.cell(rule.attribute));
            continue;
        }
        auto value = rule.convert(source, rule);
        if (!value) return value.failure();
        // Only the whole-number conversions are range-checked here; the values of other
        // conversions are silently cut to the field width by the mask below. For example, Position
        // 70000 in a two-byte field fails with the range 0 ... 65535.
        if ((rule.convert == convert::whole_number || rule.convert == convert::whole_number_or_default) && *value > width_mask(field->width))
            return Failure{-1, std::string(rule.attribute) + " " + trim(source.cell(rule.attribute)) +
                                   " does not fit its field (0 ... " + std::to_string(width_mask(field->width)) +
                                   ")"};
        // ORing into the bytes already there lets several rules fill one field: OnChange and
        // Swap_Word both "Y" give options 0x01 | 0x08 = 0x09. This relies on the entry being zero
        // beforehand, which the caller's append_fill provides.
        const std::uint64_t combined =
            entries.get_uint(at + field->offset, field->width) | (*value & width_mask(field->width));
        entries.put_uint(at + field->offset, field->width, combined);
    }
    return Status::success();
}

// With used_in_any_case the used cell may be "Y" or "y", otherwise only the exact "Y"; a missing
// column reads as empty, so such a row is skipped.
bool row_used(const GridEntries& entries, const RowSource& row) {
    const std::string_view cell = row.cell(entries.used_when);
    return entries.used_in_any_case ? iequals_ascii(cell, "Y") : cell == "Y";
}

// The rows of each grid the file holds: the model holds at most the row
// limit, the file may hold more.
int rows_in_file(const tables::TableLoad& load, int grid) {
    // A grid index past the load's row counts means the file holds no rows for that grid.
    if (static_cast<std::size_t>(grid) >= load.file_rows.size()) return 0;
    return load.file_rows[static_cast<std::size_t>(grid)];
}

}  // namespace

// An open-addressing cache keyed by the attribute's pointer and length, not its text: the address
// is multiplied and its top six bits pick one of the 64 slots, then linear probing runs to a match
// or an empty slot. A miss asks the table and stores the answer, -1 included, so the next lookup
// of the same literal is a hit; equal text at another address is looked up again and takes its own
// slot.
int ColumnLookup::column(std::string_view attribute) const {
    const auto address = reinterpret_cast<std::uintptr_t>(attribute.data());
    std::size_t slot = static_cast<std::size_t>((address * 0x9E3779B97F4A7C15u) >> 58) & (kSlots - 1);
    // A null data pointer is never stored or probed, since null data is what marks a slot empty.
    while (address != 0 && slots_[slot].data != nullptr) {
        if (slots_[slot].data == attribute.data() && slots_[slot].size == attribute.size()) return slots_[slot].column;
        slot = (slot + 1) & (kSlots - 1);
    }
    int column = table_.column_index(grid_, attribute);
    // A column the grid declares but does not use counts as absent, so its cells read as empty.
    if (column >= 0 && !table_.column_used(grid_, column)) column = -1;
    // Half full at most, so that a search always meets an empty slot soon.
    if (address != 0 && used_ < kSlots / 2) {
        // Once 32 answers are stored, further misses are still answered from the table but no
        // longer stored.
        slots_[slot] = {attribute.data(), attribute.size(), column};
        ++used_;
    }
    return column;
}

// An absent or unused column gives an empty view, which the conversions treat like an empty cell.
std::string_view RowSource::cell(std::string_view attribute) const {
    const int column = columns.column(attribute);
    return column < 0 ? std::string_view() : std::string_view(cells[static_cast<std::size_t>(column)]);
}

// Caches one conversion result per RowSource, keyed by the conversion's pointer. Because a
// RowSource is built per row, the function code that bit, function_code and data_bytes all need is
// computed once a row; asking for a different conversion replaces the cached one, and a cached
// failure is returned again as is.
Result<std::uint64_t> RowSource::once(Conversion convert, const FieldRule& rule) const {
    if (converted != convert) {
        converted_value = convert(*this, rule);
        converted = convert;
    }
    return *converted_value;
}

namespace convert {

// Trims and parses the cell; the message tells an empty cell apart from text that is not a number.
// The fit check belongs to encode_row, which knows the field width.
Result<std::uint64_t> whole_number(const RowSource& row, const FieldRule& rule) {
    const std::string_view text = row.cell(rule.attribute);
    const auto number = parse_integer(trim_view(text));
    if (!number) {
        if (trim_view(text).empty()) return Failure{-1, std::string(rule.attribute) + " is missing"};
        return Failure{-1, std::string(rule.attribute) + " \"" + std::string(text) + "\" is not a whole number"};
    }
    return static_cast<std::uint64_t>(*number);
}

// Case-sensitive: only "Y" sets bit `argument`, so argument 2 gives 0x04; "y", an empty cell or
// anything else gives 0.
Result<std::uint64_t> yes_bit(const RowSource& row, const FieldRule& rule) {
    return row.cell(rule.attribute) == "Y" ? std::uint64_t{1} << rule.argument : 0;
}

// Only a blank cell takes the default, so an empty Port gives 502; text that is not a number still
// fails as in whole_number.
Result<std::uint64_t> whole_number_or_default(const RowSource& row, const FieldRule& rule) {
    if (trim_view(row.cell(rule.attribute)).empty()) return static_cast<std::uint64_t>(rule.argument);
    return whole_number(row, rule);
}

Result<std::uint64_t> ip_address(const RowSource& row, const FieldRule& rule) {
    const std::string_view text = row.cell(rule.attribute);
    const tables::ParsedIpAddress parsed = tables::parse_ip_address(trim_view(text));
    if (parsed.error) {
        if (trim_view(text).empty()) return Failure{-1, std::string(rule.attribute) + " is missing"};
        return Failure{-1, std::string(rule.attribute) + " \"" + std::string(text) + "\" is not an IP address"};
    }
    std::uint64_t value = 0;
    // Octets are shifted in from the first, so a.b.c.d becomes a<<24 | b<<16 | c<<8 | d.
    for (std::uint8_t octet : parsed.bytes) value = (value << 8) | octet;
    return value;
}

// Never fails: missing or unparsable text takes `argument`, and only the low eight bits are kept,
// so 300 becomes 44.
Result<std::uint64_t> low_byte_or_default(const RowSource& row, const FieldRule& rule) {
    const auto number = parse_integer(trim_view(row.cell(rule.attribute)));
    return (number ? static_cast<std::uint64_t>(*number) : static_cast<std::uint64_t>(rule.argument)) & 0xFF;
}

}  // namespace convert

Status encode_table_section(const TableSection& section, BuildState& state, ByteBuffer& image) {
    // Keyed by table file and first grid name, so the SNMP read and write sections, which share a
    // file, are cached apart.
    const std::pair<int, std::string> key{static_cast<int>(section.file),
                                          section.grids.empty() ? std::string() : std::string(section.grids.front().grid)};
    // A section already encoded in this build appends the stored bytes and returns without loading
    // the table again.
    if (const auto done = state.encoded_sections.find(key); done != state.encoded_sections.end()) {
        image.append_bytes(done->second);
        return Status::success();
    }
    // Sections with file defaults read the table through a descriptor carrying them in place of
    // the window's load defaults.
    const tables::TableDescriptor& descriptor =
        section.file_defaults.empty() ? section.table()
                                      : state.tables.with_defaults(section.table(), section.file_defaults);
    const EntryLayout& layout = section.layout();
    tables::TableContext context;
    context.product_code = state.product_code;
    // A grid whose rows follow a setting of the window (a channel count) is
    // read up to its full size: the converter's table has room for all.
    for (const tables::GridDescriptor& grid : descriptor.grids)
        if (!grid.rows_from_limit.empty()) context.limits[std::string(grid.rows_from_limit)] = grid.row_limit;
    const LoadedTable& loaded = state.tables.table(section.file, descriptor, context);
    const tables::TableView& table = loaded.view;

    ByteBuffer entries;
    // Fixed-size sections reserve their whole capacity; others reserve at most 1024 entries, since
    // their real count is known only after the rows are read.
    entries.reserve((section.fixed_size ? section.capacity : std::min<std::size_t>(section.capacity, 1024)) * layout.size);
    std::size_t count = 0;
    for (const GridEntries& grid_entries : section.grids) {
        // Every grid a section names must exist in its descriptor; the assert checks this only in
        // debug builds.
        const int g = table.grid_index(grid_entries.grid);
        assert(g >= 0);
        const tables::GridDescriptor& grid = table.grid(g);
        // The file's row count, not the model's, so rows past the grid's limit are still seen and
        // reported below.
        const int rows = rows_in_file(loaded.load, g);
        // One lookup per grid, shared by all rows of that grid, so its cache fills once.
        const ColumnLookup columns(table, g);
        std::vector<const NamedField*> fields;
        // A rule naming a field the layout lacks stops the build with a message even when asserts
        // are compiled out.
        for (const FieldRule& rule : grid_entries.fields) {
            fields.push_back(layout.find(rule.field));
            assert(fields.back() != nullptr);
            if (fields.back() == nullptr) return Failure{-1, "No field " + std::string(rule.field) + " in the " +
                                                                 std::string(layout.name)};
        }
        for (int row = 1; row <= rows; ++row) {
            // Sections that drop extra rows stop at capacity before the row-limit check, so
            // surplus rows there are never reported.
            if (section.extra_rows_ignored && count == section.capacity) break;
            // A row beyond the limit is refused even when it is unused, because this check comes
            // before the used test.
            if (row > grid.row_limit)
                return row_failure(section, grid, row,
                                   "the table holds " + std::to_string(rows) + " rows, more than the " +
                                       std::to_string(grid.row_limit) + " it can have");
            const RowSource source{table,
                                   columns,
                                   g,
                                   row,
                                   table.row_cells(g, row),
                                   grid_entries.write_rows,
                                   state.product_code,
                                   state.snmp_map_variable,
                                   &state};
            // Unused rows are skipped before the capacity check, so they neither count nor take
            // space: 1100 rows of which 1000 are enabled fit a capacity of 1024.
            if (!grid_entries.used_when.empty() && !row_used(grid_entries, source)) continue;
            if (count == section.capacity)
                return row_failure(section, grid, row,
                                   "the " + std::string(section_slot(section.kind).name) + " takes at most " +
                                       std::to_string(section.capacity) + " entries");
            // append_fill returns the offset of the new zeroed entry, which encode_row then fills.
            const std::size_t at = entries.append_fill(layout.size, 0);
            if (Status encoded = encode_row(entries, at, grid_entries, fields, source); !encoded)
                return row_failure(section, grid, row, encoded.failure().message);
            ++count;
        }
    }
    // For zero padding the fixed section ends up exactly capacity times the entry size; padding
    // entries are repeated the same number of times.
    if (section.fixed_size && section.padding.empty()) entries.append_fill((section.capacity - count) * layout.size, 0);
    if (section.fixed_size && !section.padding.empty()) entries.append_repeated(section.padding, section.capacity - count);
    // Each listed record field receives the number of row entries written, padding not included.
    for (const Field& field : section.counts) state.records.set(field, count);
    // The bytes move into the cache first and are appended from there, so a later call with the
    // same key reuses them.
    image.append_bytes(state.encoded_sections.emplace(key, entries.take()).first->second);
    return Status::success();
}

// Modbus master access table ------------------------------------------------

namespace {

// Modbus function codes 1, 2, 5 and 15 address single bits (coils and discrete inputs); the others
// address 16-bit registers.
bool is_bit_function(std::uint64_t code) { return code == 1 || code == 2 || code == 5 || code == 15; }

// Read rows map Type to 1, 2 or 3, and anything else, an empty Type included, to 4. Write rows use
// 5 or 6 for a single point unless Force_F16 is "Y" in any case, else 15 or 16; a Type other than
// COIL STATUS writes registers. The rule is ignored, so the cached result is the same whichever
// field asks first.
Result<std::uint64_t> modbus_function_code(const RowSource& row, const FieldRule&) {
    const std::string_view type = trim_view(row.cell("Type"));
    if (!row.write_rows) {
        if (iequals_ascii(type, "COIL STATUS")) return 1;
        if (iequals_ascii(type, "INPUT STATUS")) return 2;
        if (iequals_ascii(type, "HOLDING REGISTER")) return 3;
        return 4;
    }
    // NPoint is parsed through a temporary rule; an unparsable count fails the function code and
    // with it every field that depends on it.
    const auto points = convert::whole_number(row, {"", "NPoint", nullptr});
    if (!points) return points.failure();
    // NPoint 1 on a HOLDING REGISTER write gives 6; NPoint 3, or Force_F16 "Y", gives 16.
    const bool single = *points == 1 && !iequals_ascii(row.cell("Force_F16"), "Y");
    if (iequals_ascii(type, "COIL STATUS")) return single ? 5 : 15;
    return single ? 6 : 16;
}

// The function code, which three fields of a request read, converted once a row.
template <Conversion function_code>
Result<std::uint64_t> once(const RowSource& row, const FieldRule& rule) {
    // All fields built on the same function_code pass one function pointer, so they share
    // RowSource's single cached result.
    return row.once(function_code, rule);
}

// The bit of a bit request (0 for a register request).
template <Conversion function_code>
Result<std::uint64_t> request_bit(const RowSource& row, const FieldRule& rule) {
    const auto code = row.once(function_code, rule);
    if (!code) return code.failure();
    // For a register request the Bit cell is never read, so its content does not matter.
    if (!is_bit_function(*code)) return 0;
    return convert::whole_number(row, rule);
}

// The data bytes of a request: eight points a byte, or two bytes a register.
template <Conversion function_code>
Result<std::uint64_t> request_data_bytes(const RowSource& row, const FieldRule& rule) {
    const auto code = row.once(function_code, rule);
    if (!code) return code.failure();
    const auto points = convert::whole_number(row, rule);
    if (!points) return points.failure();
    // Ten coils need (10 + 7) / 8 = 2 bytes; ten registers need 20.
    return is_bit_function(*code) ? (*points + 7) / 8 : 2 * *points;
}

// Product code 18 (and 30 on read rows) with a fixed SNMP map.
Result<std::uint64_t> modbus_snmp_format(const RowSource& row, const FieldRule& rule) {
    // Outside these product codes, or with a variable SNMP map, the field stays 0.
    const bool applies = row.product_code == 18 || (row.product_code == 30 && !row.write_rows);
    if (!applies || row.snmp_map_variable) return 0;
    return static_cast<std::uint64_t>(tables::format_snmp_code(row.cell(rule.attribute)));
}

// Three rules share options and OR their bits 0, 2 and 3; NPoint feeds both points and data_bytes.
constexpr FieldRule kModbusAccessFields[] = {
    {"position", "Position", convert::whole_number},
    {"bit", "Bit", request_bit<modbus_function_code>},
    {"poll_time", "PollTime", convert::whole_number},
    {"slave_id", "Slave_ID", convert::whole_number},
    {"function_code", "Type", once<modbus_function_code>},
    {"start_address", "Address", convert::whole_number},
    {"points", "NPoint", convert::whole_number},
    {"max_errors", "MaxError", convert::whole_number},
    {"snmp_format", "Format_SNMP", modbus_snmp_format},
    {"data_bytes", "NPoint", request_data_bytes<modbus_function_code>},
    {"options", "OnChange", convert::yes_bit, 0},
    {"options", "Swap", convert::yes_bit, 2},
    {"options", "Swap_Word", convert::yes_bit, 3},
};

// Read requests come first, then write requests, in one run of entries; a row is used only when
// Enable is exactly "Y".
constexpr GridEntries kModbusAccessGrids[] = {
    {"modbus-read", "Enable", false, kModbusAccessFields},
    {"modbus-write", "Enable", true, kModbusAccessFields},
};

constexpr Field kModbusAccessCounts[] = {main_record::modbus_access_count, k64_record::modbus_access_count};

// Up to 1024 entries, not padded; more enabled rows than that are refused.
const TableSection kModbusAccess{SectionKind::modbus_access, app::ProjectFile::ModbusMSetAccess,
                                 tables::modbus_master_table, modbus_access_entry, kModbusAccessGrids,
                                 1024, false, kModbusAccessCounts};

}  // namespace

const TableSection& modbus_access_section() { return kModbusAccess; }

Status append_modbus_access(BuildState& state, ByteBuffer& image) {
    return encode_table_section(kModbusAccess, state, image);
}

// Modbus TCP master access table --------------------------------------------

namespace {

// Read rows name one of the four read types or get no function code.
Result<std::uint64_t> tcp_function_code(const RowSource& row, const FieldRule& rule) {
    // Unlike the serial table, a read row with an unknown or empty Type gets function code 0, not
    // 4; write rows go through modbus_function_code unchanged.
    if (!row.write_rows) {
        const std::string_view type = trim_view(row.cell("Type"));
        if (!iequals_ascii(type, "COIL STATUS") && !iequals_ascii(type, "INPUT STATUS") &&
            !iequals_ascii(type, "HOLDING REGISTER") && !iequals_ascii(type, "INPUT REGISTER"))
            return 0;
    }
    return modbus_function_code(row, rule);
}


// Product code 19 with a fixed SNMP map.
Result<std::uint64_t> tcp_snmp_format(const RowSource& row, const FieldRule& rule) {
    if (row.product_code != 19 || row.snmp_map_variable) return 0;
    return static_cast<std::uint64_t>(tables::format_snmp_code(row.cell(rule.attribute)));
}

// The serial field map plus the port, 502 when blank, and the server's IP address.
constexpr FieldRule kModbusTcpAccessFields[] = {
    {"position", "Position", convert::whole_number},
    {"bit", "Bit", request_bit<tcp_function_code>},
    {"poll_time", "PollTime", convert::whole_number},
    {"slave_id", "Slave_ID", convert::whole_number},
    {"function_code", "Type", once<tcp_function_code>},
    {"start_address", "Address", convert::whole_number},
    {"points", "NPoint", convert::whole_number},
    {"port", "Port", convert::whole_number_or_default, 502},
    {"ip_address", "IP_Address", convert::ip_address},
    {"max_errors", "MaxError", convert::whole_number},
    {"snmp_format", "Format_SNMP", tcp_snmp_format},
    {"data_bytes", "NPoint", request_data_bytes<tcp_function_code>},
    {"options", "OnChange", convert::yes_bit, 0},
    {"options", "Swap", convert::yes_bit, 2},
    {"options", "Swap_Word", convert::yes_bit, 3},
};

// The table has no enable column: every row is a request.
constexpr GridEntries kModbusTcpAccessGrids[] = {
    {"modbus-tcp-read", "", false, kModbusTcpAccessFields},
    {"modbus-tcp-write", "", true, kModbusTcpAccessFields},
};

constexpr Field kModbusTcpAccessCounts[] = {main_record::modbus_access_count};

// Fixed size: zero entries pad the table up to a capacity derived from
// kModbusTcpAccessSectionSize.
const TableSection kModbusTcpAccess{SectionKind::modbus_tcp_access, app::ProjectFile::ModbusTcpMSetAccess,
                                    tables::modbus_tcp_master_table, modbus_tcp_access_entry,
                                    kModbusTcpAccessGrids, kModbusTcpAccessSectionSize / 32, true,
                                    kModbusTcpAccessCounts};

}  // namespace

const TableSection& modbus_tcp_access_section() { return kModbusTcpAccess; }

Status append_modbus_tcp_access(BuildState& state, ByteBuffer& image) {
    return encode_table_section(kModbusTcpAccess, state, image);
}

// DMX default values ----------------------------------------------------------

namespace {

// A missing or non-numeric default becomes 0, and only its low byte is kept.
constexpr FieldRule kDmxDefaultFields[] = {
    {"default_value", "Default_Value", convert::low_byte_or_default, 0},
};

constexpr GridEntries kDmxDefaultGrids[] = {
    {"dmx-default-values", "", false, kDmxDefaultFields},
};

// Entries up to kDmxMaxChannels, zero-padded; rows beyond that are dropped instead of refused, and
// no count is recorded.
const TableSection kDmxDefaults{SectionKind::dmx_defaults, app::ProjectFile::DmxDefaultValues,
                                tables::dmx_default_values_table, dmx_default_entry, kDmxDefaultGrids,
                                tables::kDmxMaxChannels, true, {}, true};

}  // namespace

const TableSection& dmx_defaults_section() { return kDmxDefaults; }

Status append_dmx_defaults(BuildState& state, ByteBuffer& image) {
    return encode_table_section(kDmxDefaults, state, image);
}

// SNMP trap tables ------------------------------------------------------------

namespace {

// Linear search of a short list of product codes.
bool product_in(int code, std::initializer_list<int> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The cell whether or not the window shows the column.
std::string_view file_cell(const RowSource& row, std::string_view attribute) {
    // Reads the table directly instead of through ColumnLookup, so a column the grid declares but
    // does not use is still read.
    const int column = row.table.column_index(row.grid, attribute);
    if (column < 0) return {};
    return row.table.cell(row.grid, row.row, column);
}

// A whole number; `argument` when the cell is missing or not a number.
Result<std::uint64_t> number_or_default(const RowSource& row, const FieldRule& rule) {
    const auto number = parse_integer(trim_view(row.cell(rule.attribute)));
    // Never fails, which trap_size_bits relies on when it dereferences the result.
    return number ? static_cast<std::uint64_t>(*number) : static_cast<std::uint64_t>(rule.argument);
}

bool trap_is_int(const RowSource& row) { return iequals_ascii(trim_view(row.cell("Type")), "INT"); }

// INT sizes are already bits; other types give bytes, so NumBits 4 on a FLOAT row gives 32, and a
// blank cell takes the default 1, giving 1 bit for INT and 8 otherwise.
Result<std::uint64_t> trap_size_bits(const RowSource& row, const FieldRule& rule) {
    const std::uint64_t bits = *number_or_default(row, rule);
    return trap_is_int(row) ? bits : bits * 8;
}

// Sets the options bit named by `argument`, bit 3 in both trap maps, for INT traps only.
Result<std::uint64_t> trap_int_bit(const RowSource& row, const FieldRule& rule) {
    return trap_is_int(row) ? std::uint64_t{1} << rule.argument : 0;
}

Result<std::uint64_t> trap_on_command(const RowSource& row, const FieldRule& rule) {
    // These product codes never get the on-command bit; for the others the cell counts even when
    // its column is unused.
    if (product_in(row.product_code, {20, 21, 35})) return 0;
    return file_cell(row, rule.attribute) == "Y" ? std::uint64_t{1} << rule.argument : 0;
}

// Returns the text's position in kCodes plus one, compared without case, so "float * 100" gives 3;
// unknown or empty text gives 0, as do product codes outside the list.
Result<std::uint64_t> trap_conversion(const RowSource& row, const FieldRule& rule) {
    if (!product_in(row.product_code, {17, 18, 19, 21, 30, 33, 35, 1018})) return 0;
    static constexpr std::string_view kCodes[] = {"FLOAT",        "FLOAT * 10",   "FLOAT * 100", "FLOAT / 10",
                                                  "FLOAT / 100",  "FLOAT * 1000", "FLOAT / 1000", "INT * 1000",
                                                  "INT * 100",    "INT * 10"};
    const std::string_view text = trim_view(file_cell(row, rule.attribute));
    for (std::size_t i = 0; i < std::size(kCodes); ++i)
        if (iequals_ascii(text, kCodes[i])) return i + 1;
    return 0;
}

// Four "."-separated octets; an octet that is missing or outside 0 ... 255 is 0.
Result<std::uint64_t> trap_ip_address(const RowSource& row, const FieldRule& rule) {
    // Lenient: "1.2.3" reads octets 1, 2 and 3, then an empty fourth, giving 0x01020300, and text
    // that is not a number never fails the row.
    const std::string_view text = trim_view(row.cell(rule.attribute));
    std::uint64_t value = 0;
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        // Once the dots run out, start passes the text's end, and the remaining octets read as
        // empty.
        const std::size_t end = start > text.size() ? text.size() : std::min(text.find('.', start), text.size());
        const std::string_view part = start > text.size() ? std::string_view{} : text.substr(start, end - start);
        const auto octet = parse_integer(trim_view(part));
        value = (value << 8) | ((octet && *octet >= 0 && *octet <= 255) ? static_cast<std::uint64_t>(*octet) : 0);
        start = end + 1;
    }
    return value;
}

// The read map adds timer_period and ip_address to the write map; the text fields take no
// conversion.
constexpr FieldRule kSnmpTrapReadFields[] = {
    {"position", "Position", number_or_default, 0},
    {"bit", "Bit", number_or_default, 0},
    {"size_bits", "NumBits", trap_size_bits, 1},
    {"conversion", "Conversion", trap_conversion},
    {"options", "On_Change", convert::yes_bit, 0},
    {"options", "On_Command", trap_on_command, 1},
    {"options", "On_Timer", convert::yes_bit, 2},
    {"options", "Type", trap_int_bit, 3},
    {"timer_period", "Time", number_or_default, 0},
    {"community", "Community_Name", nullptr},
    {"description", "Description", nullptr},
    {"ip_address", "IP_Address", trap_ip_address},
};

constexpr FieldRule kSnmpTrapWriteFields[] = {
    {"position", "Position", number_or_default, 0},
    {"bit", "Bit", number_or_default, 0},
    {"size_bits", "NumBits", trap_size_bits, 1},
    {"conversion", "Conversion", trap_conversion},
    {"options", "On_Change", convert::yes_bit, 0},
    {"options", "On_Command", trap_on_command, 1},
    {"options", "On_Timer", convert::yes_bit, 2},
    {"options", "Type", trap_int_bit, 3},
    {"community", "Community_Name", nullptr},
    {"description", "Description", nullptr},
};

// With used_in_any_case set, "y" enables a trap as well as "Y".
constexpr GridEntries kSnmpTrapReadGrids[] = {{"snmp-read", "Enable", false, kSnmpTrapReadFields, true}};
constexpr GridEntries kSnmpTrapWriteGrids[] = {{"snmp-write", "Enable", true, kSnmpTrapWriteFields, true}};

// 256 entries each, zero-padded; their counts are chosen by append_snmp_trap, and the file
// defaults replace the window's load defaults when the table is read.
const TableSection kSnmpTrapRead{SectionKind::snmp_trap, app::ProjectFile::SnmpTrap, tables::snmp_trap_table,
                                 snmp_trap_entry, kSnmpTrapReadGrids, 256, true, {}, false, {},
                                 tables::kSnmpTrapFileDefaults};
const TableSection kSnmpTrapWrite{SectionKind::snmp_trap, app::ProjectFile::SnmpTrap, tables::snmp_trap_table,
                                  snmp_trap_entry, kSnmpTrapWriteGrids, 256, true, {}, false, {},
                                  tables::kSnmpTrapFileDefaults};

// Count targets per product family, picked in append_snmp_trap.
constexpr Field kTrapMainRead[] = {main_record::snmp_read_count};
constexpr Field kTrapMainWrite[] = {main_record::snmp_write_count};
constexpr Field kTrapK64Read[] = {main_record::snmp_read_count, k64_record::snmp_read_count};
constexpr Field kTrapK64Write[] = {main_record::snmp_write_count, k64_record::snmp_write_count};
constexpr Field kTrapMbusRead[] = {mbus_second_record::snmp_read_count};

// Where the converter keeps the two trap tables in flash: main record, then
// K64 record (read table first).
void set_trap_table_addresses(BuildState& state) {
    // Code 21 sets none here and 35 sets only the K64 record; the others take the first pair of
    // main-record addresses unless their code picks another pair below.
    const int code = state.product_code;
    if (code == 21) return;  // the M-Bus records carry them
    if (code != 35) {
        std::uint32_t read = 0x68800, write = 0x6B800;
        if (product_in(code, {18, 19, 30, 1018})) read = 0x62000, write = 0x65000;
        if (code == 33) read = 0x68A00, write = 0x6BA00;
        state.records.set(main_record::snmp_read_table, read);
        state.records.set(main_record::snmp_write_table, write);
    }
    // K64 record addresses are set only for these codes; codes 18 and 1018 give both tables the
    // same address.
    if (product_in(code, {18, 1018})) {
        state.records.set(k64_record::snmp_read_table, 0x80000);
        state.records.set(k64_record::snmp_write_table, 0x80000);
    } else if (product_in(code, {17, 35})) {
        state.records.set(k64_record::snmp_read_table, 0x80000);
        state.records.set(k64_record::snmp_write_table, 0x83000);
    }
}

}  // namespace

const TableSection& snmp_trap_read_section() { return kSnmpTrapRead; }
const TableSection& snmp_trap_write_section() { return kSnmpTrapWrite; }

// Copies the constant sections so their counts can be chosen per product without touching the
// shared constants; the cache key does not include the counts.
Status append_snmp_trap(BuildState& state, ByteBuffer& image) {
    const int code = state.product_code;
    const bool k64 = product_in(code, {17, 18, 35});
    TableSection read = kSnmpTrapRead;
    TableSection write = kSnmpTrapWrite;
    using Counts = std::span<const Field>;
    // Code 21 records the read count in the M-Bus record, 17, 18 and 35 in both main and K64
    // records, the others in the main record only.
    read.counts = code == 21 ? Counts(kTrapMbusRead) : k64 ? Counts(kTrapK64Read) : Counts(kTrapMainRead);
    write.counts = k64 ? Counts(kTrapK64Write) : Counts(kTrapMainWrite);
    // The addresses are set on every call, even when both sections then come from the cache.
    set_trap_table_addresses(state);
    if (Status status = encode_table_section(read, state, image); !status) return status;
    if (code == 21) {  // the M-Bus agent sends no write traps
        // The same 256 zero entries a fixed-size write table would take, without any count.
        image.append_fill(256 * snmp_trap_entry().size, 0);
        return Status::success();
    }
    return encode_table_section(write, state, image);
}


}  // namespace braidor::compiler
