/*
 * Defines the named-field tables for every parameter record and table-section entry, and the two
 * readers that turn a field's bytes back into a number or display text. Record tables take each
 * field's offset and width from record_layout.h through macros that also turn the member's
 * identifier into its name, so a dumped name matches the member it was read through. Entry layouts
 * are fixed tables of offset, width and type, handed out by reference through accessors.
 * field_text dispatches on the field type and calls field_number for the numeric kinds; both read
 * from the entry span at the field's own offset.
 */
#include "compiler/bank_layout.h"

#include <cstdio>

namespace braidor::compiler {
namespace {



// Copies only offset and width from the record layout field and adds the name and display type.
constexpr NamedField named(std::string_view name, Field field, FieldType type) {
    return {name, field.offset, field.width, type};
}

// #f turns the member identifier into the field name, so N(main_record, bit_rate) yields a number
// field called "bit_rate" at main_record::bit_rate's offset and width.
#define N(ns, f) named(#f, ns::f, FieldType::number)
#define T(ns, f) named(#f, ns::f, FieldType::text)
#define B(ns, f) named(#f, ns::f, FieldType::bytes)
// Addresses nest one level, so the name joins both identifiers: A(main_record, first_side, ip) is
// named "first_side.ip".
#define A(ns, side, part) named(#side "." #part, ns::side.part, FieldType::ipv4)
// The entry counts of the six CANopen arrays, one u32 each.
constexpr Field count_word(Field counts, int i) {
    // Keeps the block's record and steps 4 bytes per array: with counts at offset 100, i = 2 gives
    // a 4-byte field at 108.
    return {counts.record, static_cast<std::uint16_t>(counts.offset + 4 * i), 4};
}
// Expands to six fields for indices 0 to 5, in the order the counts lie in the block, so one line
// in each record table covers the whole count block.
#define CANOPEN_COUNTS(ns)                                                                              \
    named("canopen_counts.sdo_server_read", count_word(ns::canopen_counts, 0), FieldType::number),      \
        named("canopen_counts.sdo_server_write", count_word(ns::canopen_counts, 1), FieldType::number), \
        named("canopen_counts.sdo_client_read", count_word(ns::canopen_counts, 2), FieldType::number),  \
        named("canopen_counts.sdo_client_write", count_word(ns::canopen_counts, 3), FieldType::number), \
        named("canopen_counts.receive_pdo", count_word(ns::canopen_counts, 4), FieldType::number),      \
        named("canopen_counts.transmit_pdo", count_word(ns::canopen_counts, 5), FieldType::number)

// Field order is the dump's display order; record_fields(RecordId::main) returns this table.
constexpr NamedField kMainRecordFields[] = {
    N(main_record, bit_rate),
    N(main_record, serial_baud),
    N(main_record, data_bits),
    N(main_record, parity),
    N(main_record, stop_bits),
    N(main_record, modbus_slave_id),
    N(main_record, node_id),
    N(main_record, master_timeout),
    N(main_record, master_poll_delay),
    A(main_record, first_side, ip),
    A(main_record, first_side, mask),
    A(main_record, first_side, gateway),
    N(main_record, app_port),
    N(main_record, second_port),
    N(main_record, third_port),
    N(main_record, options),
    N(main_record, serial_baud_copy),
    N(main_record, data_bits_copy),
    N(main_record, parity_copy),
    N(main_record, stop_bits_copy),
    N(main_record, modbus_access_count),
    N(main_record, tcp_master_table),
    T(main_record, short_station_name),
    N(main_record, interface_1),
    N(main_record, interface_2),
    N(main_record, mode_bits),
    N(main_record, interface_3),
    N(main_record, tunnel_port),
    N(main_record, can_frame_count),
    N(main_record, bytes_in),
    N(main_record, bytes_out),
    N(main_record, devicenet_node_count),
    N(main_record, devicenet_master_id),
    N(main_record, profibus_address),
    N(main_record, missing_node_value),
    N(main_record, devicenet_in_words),
    N(main_record, devicenet_out_words),
    N(main_record, frame_receive_count),
    N(main_record, frame_send_count),
    N(main_record, peer_to_peer),
    N(main_record, canopen_node_id),
    N(main_record, canopen_options),
    N(main_record, canopen_start_delay),
    N(main_record, canopen_sdo_timeout),
    CANOPEN_COUNTS(main_record),
    N(main_record, tcp_master_table_copy),
    B(main_record, j1939_tables),
    N(main_record, devicenet_table_1),
    N(main_record, devicenet_table_2),
    N(main_record, devicenet_table_3),
    B(main_record, canopen_tables),
    N(main_record, diagnostic_address),
    N(main_record, canopen_status_byte),
    A(main_record, second_side, ip),
    A(main_record, second_side, mask),
    A(main_record, second_side, gateway),
    N(main_record, canopen_sync_timeout),
    N(main_record, canopen_sync_time),
    N(main_record, snmp_read_count),
    N(main_record, snmp_write_count),
    N(main_record, snmp_read_table),
    N(main_record, snmp_write_table),
    N(main_record, snmp_options),
    N(main_record, command_address),
    T(main_record, snmp_name),
    T(main_record, snmp_contact),
    T(main_record, snmp_location),
    T(main_record, snmp_user),
    T(main_record, snmp_authority),
    T(main_record, snmp_privacy),
    B(main_record, canopen_restart),
    N(main_record, node_guard_count),
    N(main_record, canopen_table),
    N(main_record, triggered_sdo_in),
    N(main_record, triggered_sdo_out),
    N(main_record, heartbeat_time),
    N(main_record, modbus_polls_command),
    N(main_record, canopen_id_baud_command),
    T(main_record, station_name),
};

// Returned for RecordId::k64; the same member names as the main record appear at K64 positions,
// with per-port serial settings and DMX fields added.
constexpr NamedField kK64RecordFields[] = {
    N(k64_record, bit_rate),
    N(k64_record, bit_rate_copy),
    N(k64_record, serial_baud),
    N(k64_record, node_id),
    N(k64_record, master_timeout),
    N(k64_record, master_poll_delay),
    A(k64_record, first_side, ip),
    A(k64_record, first_side, mask),
    A(k64_record, first_side, gateway),
    N(k64_record, app_port),
    N(k64_record, second_port),
    N(k64_record, third_port),
    N(k64_record, modbus_access_count),
    N(k64_record, tcp_master_table),
    T(k64_record, short_station_name),
    N(k64_record, interface_1),
    N(k64_record, interface_2),
    N(k64_record, mode_bits),
    N(k64_record, interface_3),
    N(k64_record, tunnel_port),
    N(k64_record, can_frame_count),
    N(k64_record, bytes_in),
    N(k64_record, bytes_out),
    N(k64_record, frame_receive_count),
    N(k64_record, frame_send_count),
    N(k64_record, peer_to_peer),
    N(k64_record, canopen_node_id),
    N(k64_record, canopen_options),
    N(k64_record, canopen_start_delay),
    N(k64_record, canopen_sdo_timeout),
    CANOPEN_COUNTS(k64_record),
    N(k64_record, tcp_master_table_copy),
    N(k64_record, canopen_sync_timeout),
    N(k64_record, diagnostic_address),
    N(k64_record, canopen_status_byte),
    A(k64_record, second_side, ip),
    A(k64_record, second_side, mask),
    A(k64_record, second_side, gateway),
    N(k64_record, serial_baud_1),
    N(k64_record, serial_baud_2),
    N(k64_record, serial_baud_3),
    N(k64_record, parity_1),
    N(k64_record, parity_2),
    N(k64_record, parity_3),
    N(k64_record, stop_bits_1),
    N(k64_record, stop_bits_2),
    N(k64_record, stop_bits_3),
    B(k64_record, data_bits_area),
    N(k64_record, data_bits_1),
    N(k64_record, data_bits_2),
    N(k64_record, data_bits_3),
    N(k64_record, dmx_word_1),
    N(k64_record, dmx_word_2),
    N(k64_record, dmx_word_3),
    N(k64_record, dmx_bytes_out),
    N(k64_record, dmx_bytes_in),
    N(k64_record, dmx_table),
    T(k64_record, station_name),
    T(k64_record, snmp_name),
    N(k64_record, snmp_read_count),
    N(k64_record, snmp_write_count),
    N(k64_record, snmp_read_table),
    N(k64_record, snmp_write_table),
    N(k64_record, snmp_options),
    T(k64_record, snmp_user),
    T(k64_record, snmp_authority),
    T(k64_record, snmp_privacy),
    N(k64_record, master_options),
    N(k64_record, command_address),
    N(k64_record, canopen_sync_time),
    N(k64_record, triggered_sdo_in),
    N(k64_record, triggered_sdo_out),
    B(k64_record, canopen_restart),
    N(k64_record, node_guard_count),
    N(k64_record, canopen_table),
    N(k64_record, modbus_polls_command),
    N(k64_record, canopen_id_baud_command),
    N(k64_record, missing_node_value),
    N(k64_record, heartbeat_time),
    T(k64_record, snmp_contact),
    T(k64_record, snmp_location),
};

// The remaining four tables serve the PROFIBUS, Ethernet, M-Bus and second M-Bus records, in the
// same way as the two above.
constexpr NamedField kProfibusRecordFields[] = {
    N(profibus_record, bit_rate),
    N(profibus_record, bit_rate_copy),
    N(profibus_record, serial_baud),
    A(profibus_record, first_side, ip),
    A(profibus_record, first_side, mask),
    A(profibus_record, first_side, gateway),
    N(profibus_record, app_port),
    N(profibus_record, second_port),
    N(profibus_record, third_port),
    N(profibus_record, slave_address),
    N(profibus_record, interface_code),
    N(profibus_record, serial_baud_copy),
    N(profibus_record, data_bits),
    N(profibus_record, options),
    N(profibus_record, bytes_in),
    N(profibus_record, bytes_out),
    T(profibus_record, station_name),
};

constexpr NamedField kEthernetRecordFields[] = {
    N(ethernet_record, bit_rate),
    N(ethernet_record, serial_baud),
    A(ethernet_record, first_side, ip),
    A(ethernet_record, first_side, mask),
    A(ethernet_record, first_side, gateway),
    N(ethernet_record, app_port),
    N(ethernet_record, tcp_port),
    N(ethernet_record, third_port),
    N(ethernet_record, serial_baud_copy),
    T(ethernet_record, station_name),
    N(ethernet_record, udp_port),
    N(ethernet_record, bytes_in),
    N(ethernet_record, bytes_out),
    A(ethernet_record, second_side, ip),
    A(ethernet_record, second_side, mask),
    A(ethernet_record, second_side, gateway),
};

constexpr NamedField kMbusRecordFields[] = {
    N(mbus_record, bit_rate),
    N(mbus_record, meter_baud),
    N(mbus_record, data_bits),
    N(mbus_record, parity_code),
    A(mbus_record, first_side, ip),
    A(mbus_record, first_side, mask),
    A(mbus_record, first_side, gateway),
    N(mbus_record, app_port),
    N(mbus_record, second_port),
    N(mbus_record, third_port),
    N(mbus_record, interface_code),
    N(mbus_record, meter_baud_copy),
    N(mbus_record, data_bits_copy),
    N(mbus_record, parity_code_copy),
    T(mbus_record, station_name),
    N(mbus_record, interface_code_copy),
    N(mbus_record, bytes_in),
    N(mbus_record, bytes_out),
    N(mbus_record, aux_integer_size),
};

constexpr NamedField kMbusSecondRecordFields[] = {
    N(mbus_second_record, bit_rate),
    N(mbus_second_record, bit_rate_copy),
    N(mbus_second_record, serial_baud),
    A(mbus_second_record, first_side, ip),
    A(mbus_second_record, first_side, mask),
    A(mbus_second_record, first_side, gateway),
    N(mbus_second_record, app_port),
    N(mbus_second_record, second_port),
    N(mbus_second_record, third_port),
    N(mbus_second_record, interface_code),
    N(mbus_second_record, serial_baud_copy),
    N(mbus_second_record, fixed_address),
    T(mbus_second_record, station_name),
    N(mbus_second_record, bytes_in),
    N(mbus_second_record, bytes_out),
    N(mbus_second_record, meter_baud),
    N(mbus_second_record, parity_code),
    N(mbus_second_record, serial_setting_1),
    N(mbus_second_record, serial_setting_2),
    N(mbus_second_record, serial_setting_3),
    N(mbus_second_record, serial_setting_4),
    N(mbus_second_record, fixed_570),
    N(mbus_second_record, fixed_590),
    N(mbus_second_record, flash_address),
    N(mbus_second_record, fixed_600),
    N(mbus_second_record, snmp_read_count),
    N(mbus_second_record, snmp_write_count),
    N(mbus_second_record, snmp_read_table),
    N(mbus_second_record, snmp_write_table),
    N(mbus_second_record, snmp_options),
    T(mbus_second_record, snmp_user),
    T(mbus_second_record, snmp_authority),
    T(mbus_second_record, snmp_privacy),
    T(mbus_second_record, snmp_contact),
    T(mbus_second_record, snmp_location),
    N(mbus_second_record, snmp_map_type),
};
#undef N
#undef T
#undef B
#undef A
#undef CANOPEN_COUNTS

// Modbus master access entry: one enabled row of the read or write grid.
constexpr NamedField kModbusAccessFields[] = {
    {"position", 0, 2},
    {"bit", 2, 2},
    {"poll_time", 4, 4},
    {"slave_id", 8, 1},
    {"function_code", 9, 1},
    {"start_address", 10, 2},
    {"points", 12, 2},
    {"reserved_14", 14, 10, FieldType::zero},
    {"max_errors", 24, 4},
    {"snmp_format", 28, 1},
    {"reserved_29", 29, 1, FieldType::zero},
    {"data_bytes", 30, 1},
    {"options", 31, 1},
};
// The fields fill bytes 0 to 31 without gap or overlap, matching the declared size of 32; fields
// without a type default to little-endian numbers.
constexpr EntryLayout kModbusAccessEntry{"Modbus access entry", 32, kModbusAccessFields};

// Modbus TCP access entry: the Modbus access entry with the server's port
// and address in place of part of the reserved bytes.
constexpr NamedField kModbusTcpAccessFields[] = {
    {"position", 0, 2},
    {"bit", 2, 2},
    {"poll_time", 4, 4},
    {"slave_id", 8, 1},
    {"function_code", 9, 1},
    {"start_address", 10, 2},
    {"points", 12, 2},
    {"port", 14, 2},
    {"ip_address", 16, 4, FieldType::ipv4_reversed},
    {"reserved_20", 20, 4, FieldType::zero},
    {"max_errors", 24, 4},
    {"snmp_format", 28, 1},
    {"reserved_29", 29, 1, FieldType::zero},
    {"data_bytes", 30, 1},
    {"options", 31, 1},
};
// Same 32-byte size and the same offsets outside bytes 14 to 23, so the two layouts differ only in
// the port, the address and the shorter reserved run.
constexpr EntryLayout kModbusTcpAccessEntry{"Modbus TCP access entry", 32, kModbusTcpAccessFields};

constexpr NamedField kDmxDefaultFields[] = {{"default_value", 0, 1}};
// One byte per DMX channel, so the entry count of a section with this layout equals its byte
// length.
constexpr EntryLayout kDmxDefaultEntry{"DMX channel", 1, kDmxDefaultFields};

// SNMP trap entry: one row of the trap read or write table.
constexpr NamedField kSnmpTrapFields[] = {
    {"position", 0, 2},
    {"bit", 2, 2},
    {"size_bits", 4, 2},
    {"conversion", 6, 1},
    {"options", 7, 1},
    {"timer_period", 8, 4},
    {"community", 12, 16, FieldType::text},
    {"description", 28, 16, FieldType::text},
    {"ip_address", 44, 4, FieldType::ipv4_reversed},
};
// The fields fill bytes 0 to 47; community and description are 16-byte zero-filled texts, and the
// address sits in the last four bytes.
constexpr EntryLayout kSnmpTrapEntry{"SNMP trap entry", 48, kSnmpTrapFields};

}  // namespace

// Linear search over the layout's fields; with duplicate names the first one wins.
const NamedField* EntryLayout::find(std::string_view field) const {
    for (const NamedField& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

// Each case returns a namespace-scope array, so the span stays valid for the whole program.
std::span<const NamedField> record_fields(RecordId id) {
    switch (id) {
    case RecordId::main: return kMainRecordFields;
    case RecordId::k64: return kK64RecordFields;
    case RecordId::profibus: return kProfibusRecordFields;
    case RecordId::ethernet: return kEthernetRecordFields;
    case RecordId::mbus: return kMbusRecordFields;
    case RecordId::mbus_second: return kMbusSecondRecordFields;
    }
    // Reached only for a value outside the six enumerators; callers then get an empty span and
    // list no fields.
    return {};
}

std::string_view block_name(RecordId id) {
    switch (id) {
    case RecordId::main: return "main parameter block";
    case RecordId::k64: return "K64 parameter block";
    case RecordId::profibus: return "PROFIBUS parameter block";
    case RecordId::ethernet: return "Ethernet parameter block";
    case RecordId::mbus: return "M-Bus parameter block";
    case RecordId::mbus_second: return "M-Bus second parameter block";
    }
    // Generic name for a value outside the six enumerators.
    return "parameter block";
}

// References to namespace-scope constants, valid for the whole program.
const EntryLayout& modbus_access_entry() { return kModbusAccessEntry; }
const EntryLayout& modbus_tcp_access_entry() { return kModbusTcpAccessEntry; }
const EntryLayout& dmx_default_entry() { return kDmxDefaultEntry; }
const EntryLayout& snmp_trap_entry() { return kSnmpTrapEntry; }

// The entry span must cover offset through offset + min(width, 8) - 1, since bytes are indexed
// without a bounds check here.
std::uint64_t field_number(const NamedField& field, std::span<const std::uint8_t> entry) {
    std::uint64_t value = 0;
    // Only eight bytes fit a u64, so a wider field contributes only its first eight bytes.
    const std::size_t width = field.width > 8 ? 8 : field.width;
    // Bytes 34 12 read first-byte-high give 0x3412 = 13330.
    if (field.type == FieldType::number_msb_first) {
        for (std::size_t i = 0; i < width; ++i) value = (value << 8) | entry[field.offset + i];
        return value;
    }
    // Walks from the last byte down so the first byte ends lowest: bytes 34 12 give 0x1234 = 4660.
    for (std::size_t i = width; i-- > 0;) value = (value << 8) | entry[field.offset + i];
    return value;
}

// The span must hold offset + width bytes, because subspan requires the field to lie inside it.
std::string field_text(const NamedField& field, std::span<const std::uint8_t> entry) {
    const auto bytes = entry.subspan(field.offset, field.width);
    switch (field.type) {
    case FieldType::number:
    case FieldType::number_msb_first:
    case FieldType::zero:
        // Numbers of any width print in decimal; a reserved field prints as a number only up to 4
        // bytes, so the 10-byte reserved_14 falls through to hexadecimal as ten "00" pairs.
        if (field.width <= 4 || field.type != FieldType::zero) return std::to_string(field_number(field, entry));
        break;
    case FieldType::ipv4:
        return std::to_string(bytes[0]) + "." + std::to_string(bytes[1]) + "." + std::to_string(bytes[2]) + "." +
               std::to_string(bytes[3]);
    case FieldType::ipv4_reversed:
        return std::to_string(bytes[3]) + "." + std::to_string(bytes[2]) + "." + std::to_string(bytes[1]) + "." +
               std::to_string(bytes[0]);
    // Stops at the first zero byte, so the zero fill of a shorter text never shows.
    case FieldType::text: {
        std::string text = "\"";
        for (std::uint8_t b : bytes) {
            if (b == 0) break;
            // Printable ASCII is copied except the quote and the backslash, which would make the
            // quoted text ambiguous; those and every other byte print as \xHH, so 0xE9 becomes
            // \xE9 and '"' becomes \x22.
            if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\') {
                text += static_cast<char>(b);
            } else {
                // "\xHH" plus its terminator needs 5 bytes, so 8 leaves room.
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02X", b);
                text += escaped;
            }
        }
        return text + "\"";
    }
    case FieldType::bytes:
        break;
    }
    // Shared by raw bytes and wide reserved fields: bytes 0A FF print as "0A FF", one space
    // between pairs.
    std::string hex;
    for (std::uint8_t b : bytes) {
        char two[4];
        std::snprintf(two, sizeof two, "%02X", b);
        if (!hex.empty()) hex += ' ';
        hex += two;
    }
    return hex;
}

}  // namespace braidor::compiler
