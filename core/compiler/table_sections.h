#pragma once
// Table sections built from the table models. A section is described as
// data: the table file and its descriptor, the grids in the order their
// entries follow each other, which rows are used, the entry layout and a
// field map from entry fields to the cells of a row with their conversion.
// One encoder writes every section described this way; a new table is a new
// description, not a new encoder.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/project_files.h"
#include "common/result.h"
#include "compiler/bank_layout.h"
#include "compiler/build_state.h"
#include "compiler/byte_buffer.h"
#include "compiler/sections.h"
#include "tables/descriptor_with_defaults.h"
#include "tables/table_view.h"

namespace braidor::compiler {

// The columns of one grid by attribute, looked up once per attribute text.
// The field maps name attributes by literals: the same text is mostly the
// same pointer, which finds its column in a small table at once.
class ColumnLookup {
public:
    ColumnLookup(const tables::TableView& table, int grid) : table_(table), grid_(grid) {}
    // The column of the attribute, or -1 when the grid has no used column of
    // that name.
    int column(std::string_view attribute) const;

private:
    struct Slot {
        const char* data = nullptr;
        std::size_t size = 0;
        int column = -1;
    };
    static constexpr std::size_t kSlots = 64;  // a power of two, more than any grid's attributes
    const tables::TableView& table_;
    int grid_;
    mutable std::array<Slot, kSlots> slots_{};
    mutable std::size_t used_ = 0;
};

struct RowSource;
struct FieldRule;
// The value of one entry field, or why the row cannot be encoded.
using Conversion = Result<std::uint64_t> (*)(const RowSource& row, const FieldRule& rule);

// One row of a grid as a field-map conversion sees it.
struct RowSource {
    const tables::TableView& table;
    const ColumnLookup& columns;
    int grid;
    int row;                 // 1 ... the grid's row limit
    std::span<const char* const> cells;  // the row's cells, column by column
    bool write_rows;         // the grid holds write requests
    int product_code;
    bool snmp_map_variable;
    const BuildState* state = nullptr;  // the compile the row belongs to

    // The cell of the column with this attribute; empty when the table has
    // no such column.
    std::string_view cell(std::string_view attribute) const;

    // The value of a conversion that several fields of the row read (the
    // function code of a request), converted at its first use in the row.
    Result<std::uint64_t> once(Conversion convert, const FieldRule& rule) const;
    mutable Conversion converted = nullptr;
    mutable std::optional<Result<std::uint64_t>> converted_value;
};

// Entry field <- column attribute through a conversion. Several rules on one
// field are combined bit by bit (option bits).
struct FieldRule {
    std::string_view field;
    std::string_view attribute;
    Conversion convert;
    std::int64_t argument = 0;  // a default value or a bit number, as the conversion reads it
};

// One grid of the table and how its rows become entries.
struct GridEntries {
    std::string_view grid;       // grid name of the table descriptor
    std::string_view used_when;  // a row is used when this cell is exactly "Y"; empty: every row
    bool write_rows = false;
    std::span<const FieldRule> fields;
    bool used_in_any_case = false;  // "y" marks a used row too
};

// What the compile reads for a row that lacks the attribute, where the bank
// layout and the window's load default part ways (the window shows a row
// without Enable ticked; the converter's table leaves it out).
using FileDefault = tables::AttributeDefault;

struct TableSection {
    SectionKind kind;
    app::ProjectFile file;
    const tables::TableDescriptor& (*table)();
    const EntryLayout& (*layout)();
    std::span<const GridEntries> grids;
    std::size_t capacity = 0;       // entries the converter's table takes
    bool fixed_size = false;        // padded with zero entries up to the capacity
    std::span<const Field> counts;  // record fields that receive the number of entries
    bool extra_rows_ignored = false;  // rows beyond the capacity are left out instead of refused
    std::span<const std::uint8_t> padding = {};  // a padding entry's bytes; empty: zeros
    std::span<const FileDefault> file_defaults = {};  // in place of the window's load defaults
};

// Conversions of the field maps.
namespace convert {
// A whole number (decimal, "$" or "0x" hexadecimal) that fits the field.
Result<std::uint64_t> whole_number(const RowSource& row, const FieldRule& rule);
// Bit `argument` set when the cell is "Y".
Result<std::uint64_t> yes_bit(const RowSource& row, const FieldRule& rule);
// A whole number as whole_number does; `argument` when the cell is missing.
Result<std::uint64_t> whole_number_or_default(const RowSource& row, const FieldRule& rule);
// Four decimal octets separated by "." as a number whose most significant
// byte is the first octet.
Result<std::uint64_t> ip_address(const RowSource& row, const FieldRule& rule);
// The low byte of a whole number; `argument` when the cell is missing or not a number.
Result<std::uint64_t> low_byte_or_default(const RowSource& row, const FieldRule& rule);
}  // namespace convert

// Appends the section to image and sets its counts; a row that cannot be
// encoded, or more rows than the converter's table takes, stops with a
// message naming the table file, the grid, the row and the reason.
Status encode_table_section(const TableSection& section, BuildState& state, ByteBuffer& image);

// The described sections.
const TableSection& modbus_access_section();
Status append_modbus_access(BuildState& state, ByteBuffer& image);
const TableSection& modbus_tcp_access_section();
Status append_modbus_tcp_access(BuildState& state, ByteBuffer& image);
const TableSection& dmx_defaults_section();
Status append_dmx_defaults(BuildState& state, ByteBuffer& image);
const TableSection& snmp_trap_read_section();
const TableSection& snmp_trap_write_section();
Status append_snmp_trap(BuildState& state, ByteBuffer& image);

}  // namespace braidor::compiler
