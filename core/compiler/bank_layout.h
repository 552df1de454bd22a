#pragma once
// Named fields of everything a bank file holds: the parameter records (the
// names of record_layout.h) and the entries of the table sections. The table
// encoders write entries by field name and the bank dump reads them back by
// the same tables, so one layout serves both directions.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "compiler/record_layout.h"

namespace braidor::compiler {

enum class FieldType : std::uint8_t {
    number,        // little-endian unsigned number of 1, 2 or 4 bytes
    number_msb_first,  // unsigned number of 1, 2 or 4 bytes, most significant byte first
    ipv4,          // four octets in reading order
    ipv4_reversed, // u32 whose most significant byte is the first octet
    text,          // one byte per character, zero-filled
    bytes,         // raw bytes
    zero,          // reserved, always zero
};

struct NamedField {
    std::string_view name;
    std::uint16_t offset = 0;
    std::uint16_t width = 0;
    FieldType type = FieldType::number;
};

// One entry of a table section: its size and its fields.
struct EntryLayout {
    std::string_view name;
    std::uint16_t size = 0;
    std::span<const NamedField> fields;

    // The field called name; nullptr when the layout has none.
    const NamedField* find(std::string_view field) const;
};

// The fields of a parameter record, in offset order of record_layout.h.
std::span<const NamedField> record_fields(RecordId id);
// "main parameter block", "K64 parameter block", ...
std::string_view block_name(RecordId id);

// Entry layouts of the table sections.
const EntryLayout& modbus_access_entry();
const EntryLayout& modbus_tcp_access_entry();
const EntryLayout& dmx_default_entry();
const EntryLayout& snmp_trap_entry();

// A field of bytes as text: numbers in decimal, addresses dotted, texts up
// to their first zero byte, quoted, raw bytes in hexadecimal.
std::string field_text(const NamedField& field, std::span<const std::uint8_t> entry);
// The number a field of width 1, 2 or 4 holds.
std::uint64_t field_number(const NamedField& field, std::span<const std::uint8_t> entry);

}  // namespace braidor::compiler
