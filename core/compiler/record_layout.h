/*
 * Names the byte position of every parameter field as a record, offset and width, grouped in one
 * namespace per RecordId, so code that reads, resets or tests a record uses a field by name
 * instead of a number. Each namespace's R ties its fields to one record. The same name can stand
 * at a different offset or width in another record, so a field has to be taken from the namespace
 * of the record being written. AddressFields groups the three address words of one Ethernet side,
 * and ip_word builds the value stored in one of them.
 */
#pragma once
// The byte maps of the parameter records. Every offset and width of a record
// field is named here once; readers, resets and tests refer to the names.
// Each record is the 2044-byte content of one parameter block; bytes that no
// field names are reserved and stay zero.

#include <cstddef>
#include <cstdint>

namespace braidor::compiler {

// The enumerators are numbered 0 to 5 in declaration order; their count has to stay in step with
// kRecordCount.
enum class RecordId : std::uint8_t {
    main,         // main parameter record (712 bytes used)
    k64,          // record of the converter's second processor
    profibus,     // PROFIBUS converter
    ethernet,     // Ethernet converter
    mbus,         // M-Bus parameter record (348 bytes used)
    mbus_second,  // M-Bus second record (880 bytes used)
};
// Equals the number of RecordId enumerators, so adding a record means changing both.
inline constexpr std::size_t kRecordCount = 6;

// 2048 − 2044 leaves four bytes after the content of each block for the checksum.
inline constexpr std::size_t kBlockSize = 2048;
inline constexpr std::size_t kBlockContentSize = 2044;  // followed by the checksum

// One field: record, offset and width in bytes. Numbers of width 1, 2 or 4
// are little-endian; wider fields hold bytes or text.
struct Field {
    RecordId record;
    // Counts from the first content byte of the record's block; every offset below plus its width
    // stays within the 2044 content bytes, and the furthest field end is 1888.
    std::uint16_t offset;
    // 1, 2 or 4 for numbers; 8, 16, 20, 24 or 32 for grouped words and text.
    std::uint16_t width;
};

// IP address, subnet mask and gateway of one Ethernet side: twelve bytes.
struct AddressFields {
    // In every record below the three words are consecutive with ip first, so a side takes the 12
    // bytes from ip.offset onward.
    Field ip;
    Field mask;
    Field gateway;
};

// The IPv4 address a.b.c.d as the u32 whose little-endian bytes are a b c d.
constexpr std::uint32_t ip_word(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
    // Byte a goes to bits 0-7, so the little-endian store writes a first: ip_word(192, 168, 0, 1)
    // is 0x0100A8C0, stored as C0 A8 00 01; being constexpr, it can be used in constant
    // expressions.
    return static_cast<std::uint32_t>(a) | (static_cast<std::uint32_t>(b) << 8) |
           (static_cast<std::uint32_t>(c) << 16) | (static_cast<std::uint32_t>(d) << 24);
}

namespace main_record {
// R is the record that every Field in this namespace names; the other record namespaces follow the
// same pattern with their own R.
constexpr RecordId R = RecordId::main;
inline constexpr Field bit_rate{R, 0, 4};
// The serial settings at 12-23 (baud u32, data bits u16, parity u16, stop bits u32) appear again
// with the same widths at 60-71 as the _copy fields; they are separate bytes, so setting one group
// leaves the other as it was.
inline constexpr Field serial_baud{R, 12, 4};
inline constexpr Field data_bits{R, 16, 2};
inline constexpr Field parity{R, 18, 2};
inline constexpr Field stop_bits{R, 20, 4};
inline constexpr Field modbus_slave_id{R, 24, 4};
inline constexpr Field node_id{R, 28, 4};
inline constexpr Field master_timeout{R, 32, 4};
inline constexpr Field master_poll_delay{R, 36, 4};
// The first side's words sit at 40-51 in all six records.
inline constexpr AddressFields first_side{{R, 40, 4}, {R, 44, 4}, {R, 48, 4}};
inline constexpr Field app_port{R, 52, 2};
inline constexpr Field second_port{R, 54, 2};
inline constexpr Field third_port{R, 56, 2};
// A two-byte word at 58-59; profibus_record puts two single bytes there instead.
inline constexpr Field options{R, 58, 2};
inline constexpr Field serial_baud_copy{R, 60, 4};
inline constexpr Field data_bits_copy{R, 64, 2};
inline constexpr Field parity_copy{R, 66, 2};
inline constexpr Field stop_bits_copy{R, 68, 4};
inline constexpr Field modbus_access_count{R, 72, 4};
inline constexpr Field tcp_master_table{R, 76, 4};
// A 16-byte text at 80-95, separate from the 32-byte station_name at 680.
inline constexpr Field short_station_name{R, 80, 16};
// Four single bytes at 96-99, with mode_bits between interface_2 and interface_3.
inline constexpr Field interface_1{R, 96, 1};
inline constexpr Field interface_2{R, 97, 1};
inline constexpr Field mode_bits{R, 98, 1};
inline constexpr Field interface_3{R, 99, 1};
inline constexpr Field tunnel_port{R, 104, 2};
inline constexpr Field can_frame_count{R, 112, 4};
inline constexpr Field bytes_in{R, 116, 4};
inline constexpr Field bytes_out{R, 120, 4};
inline constexpr Field devicenet_node_count{R, 124, 4};
// Single bytes at 128, 129 and 131; byte 130 and bytes 132-135 belong to no field.
inline constexpr Field devicenet_master_id{R, 128, 1};
inline constexpr Field profibus_address{R, 129, 1};
inline constexpr Field missing_node_value{R, 131, 1};
inline constexpr Field devicenet_in_words{R, 136, 4};
inline constexpr Field devicenet_out_words{R, 140, 4};
inline constexpr Field frame_receive_count{R, 144, 4};
inline constexpr Field frame_send_count{R, 148, 4};
inline constexpr Field peer_to_peer{R, 152, 4};
inline constexpr Field canopen_node_id{R, 156, 4};
inline constexpr Field canopen_options{R, 160, 4};
inline constexpr Field canopen_start_delay{R, 164, 4};
inline constexpr Field canopen_sdo_timeout{R, 168, 4};
inline constexpr Field canopen_counts{R, 172, 24};  // 6 × u32
inline constexpr Field tcp_master_table_copy{R, 196, 4};
// Eight bytes at 204-211, after the unnamed word at 200-203.
inline constexpr Field j1939_tables{R, 204, 8};      // 2 × u32
inline constexpr Field devicenet_table_1{R, 212, 4};
inline constexpr Field devicenet_table_2{R, 216, 4};
inline constexpr Field devicenet_table_3{R, 220, 4};
// Bytes 224-247; the next field starts at 300, so bytes 248-299 belong to no field.
inline constexpr Field canopen_tables{R, 224, 24};   // 6 × u32
inline constexpr Field diagnostic_address{R, 300, 2};
inline constexpr Field canopen_status_byte{R, 302, 2};
// The second side sits at 304-315 here and in ethernet_record, but at 388-399 in k64_record.
inline constexpr AddressFields second_side{{R, 304, 4}, {R, 308, 4}, {R, 312, 4}};
inline constexpr Field canopen_sync_timeout{R, 356, 4};
inline constexpr Field canopen_sync_time{R, 360, 4};
inline constexpr Field snmp_read_count{R, 416, 4};
inline constexpr Field snmp_write_count{R, 420, 4};
inline constexpr Field snmp_read_table{R, 424, 4};
inline constexpr Field snmp_write_table{R, 428, 4};
inline constexpr Field snmp_options{R, 432, 4};
inline constexpr Field command_address{R, 436, 4};
// The SNMP texts run back to back from 440 to 539, and canopen_restart follows at 540-555;
// snmp_user is the only 20-byte text.
inline constexpr Field snmp_name{R, 440, 16};
inline constexpr Field snmp_contact{R, 456, 16};
inline constexpr Field snmp_location{R, 472, 16};
inline constexpr Field snmp_user{R, 488, 20};
inline constexpr Field snmp_authority{R, 508, 16};
inline constexpr Field snmp_privacy{R, 524, 16};
// Sixteen bytes, that is 128 bits, and not text.
inline constexpr Field canopen_restart{R, 540, 16};
inline constexpr Field node_guard_count{R, 556, 4};
inline constexpr Field canopen_table{R, 560, 4};
inline constexpr Field triggered_sdo_in{R, 580, 4};
inline constexpr Field triggered_sdo_out{R, 584, 4};
// A two-byte field at 668-669; bytes 670-671 belong to no field before the word at 672.
inline constexpr Field heartbeat_time{R, 668, 2};
inline constexpr Field modbus_polls_command{R, 672, 4};
inline constexpr Field canopen_id_baud_command{R, 676, 4};
// Ends at 680 + 32 = 712, the used length given for the main record.
inline constexpr Field station_name{R, 680, 32};
}  // namespace main_record

namespace k64_record {
// Up to byte 199, each field this record shares with the main record has the same offset and
// width; bit_rate gains a copy at 4, and the serial format fields move to 400-443.
constexpr RecordId R = RecordId::k64;
inline constexpr Field bit_rate{R, 0, 4};
inline constexpr Field bit_rate_copy{R, 4, 4};
inline constexpr Field serial_baud{R, 12, 4};
inline constexpr Field node_id{R, 28, 4};
inline constexpr Field master_timeout{R, 32, 4};
inline constexpr Field master_poll_delay{R, 36, 4};
inline constexpr AddressFields first_side{{R, 40, 4}, {R, 44, 4}, {R, 48, 4}};
inline constexpr Field app_port{R, 52, 2};
inline constexpr Field second_port{R, 54, 2};
inline constexpr Field third_port{R, 56, 2};
inline constexpr Field modbus_access_count{R, 72, 4};
inline constexpr Field tcp_master_table{R, 76, 4};
inline constexpr Field short_station_name{R, 80, 16};
inline constexpr Field interface_1{R, 96, 1};
inline constexpr Field interface_2{R, 97, 1};
inline constexpr Field mode_bits{R, 98, 1};
inline constexpr Field interface_3{R, 99, 1};
inline constexpr Field tunnel_port{R, 104, 2};
inline constexpr Field can_frame_count{R, 112, 4};
inline constexpr Field bytes_in{R, 116, 4};
inline constexpr Field bytes_out{R, 120, 4};
inline constexpr Field frame_receive_count{R, 144, 4};
inline constexpr Field frame_send_count{R, 148, 4};
inline constexpr Field peer_to_peer{R, 152, 4};
inline constexpr Field canopen_node_id{R, 156, 4};
inline constexpr Field canopen_options{R, 160, 4};
inline constexpr Field canopen_start_delay{R, 164, 4};
inline constexpr Field canopen_sdo_timeout{R, 168, 4};
inline constexpr Field canopen_counts{R, 172, 24};
inline constexpr Field tcp_master_table_copy{R, 196, 4};
// From here on, offsets differ from the main record: this is at 280 here and at 356 there, and
// diagnostic_address is at 384 instead of 300.
inline constexpr Field canopen_sync_timeout{R, 280, 4};
inline constexpr Field diagnostic_address{R, 384, 2};
inline constexpr Field canopen_status_byte{R, 386, 2};
inline constexpr AddressFields second_side{{R, 388, 4}, {R, 392, 4}, {R, 396, 4}};
// Three channels, each with its own baud, parity, stop bits and data bits: the bauds are at 400,
// 412 and 416, and the byte fields of each kind sit at base, base + 3 and base + 4, for example
// parity at 424, 427 and 428.
inline constexpr Field serial_baud_1{R, 400, 4};
inline constexpr Field serial_baud_2{R, 412, 4};
inline constexpr Field serial_baud_3{R, 416, 4};
inline constexpr Field parity_1{R, 424, 1};
inline constexpr Field parity_2{R, 427, 1};
inline constexpr Field parity_3{R, 428, 1};
inline constexpr Field stop_bits_1{R, 430, 1};
inline constexpr Field stop_bits_2{R, 433, 1};
inline constexpr Field stop_bits_3{R, 434, 1};
// Covers data_bits_1 to data_bits_3 (436, 439, 440), so writing the whole area overwrites them;
// per-channel values have to be written after it to stay.
inline constexpr Field data_bits_area{R, 436, 8};  // eight bytes, 8 after the reset
inline constexpr Field data_bits_1{R, 436, 1};
inline constexpr Field data_bits_2{R, 439, 1};
inline constexpr Field data_bits_3{R, 440, 1};
// DMX fields at 468-483: three u16 words, the byte counts at 476 and 478, and a u32 table word at
// 480; bytes 474-475 belong to no field.
inline constexpr Field dmx_word_1{R, 468, 2};
inline constexpr Field dmx_word_2{R, 470, 2};
inline constexpr Field dmx_word_3{R, 472, 2};
inline constexpr Field dmx_bytes_out{R, 476, 2};
inline constexpr Field dmx_bytes_in{R, 478, 2};
inline constexpr Field dmx_table{R, 480, 4};
// The station name is at 1012 here, not 680, and the SNMP texts are split: the name, user,
// authority and privacy sit between 1396 and 1507, while contact and location sit at 1856-1887.
inline constexpr Field station_name{R, 1012, 32};
inline constexpr Field snmp_name{R, 1396, 16};
inline constexpr Field snmp_read_count{R, 1436, 4};
inline constexpr Field snmp_write_count{R, 1440, 4};
inline constexpr Field snmp_read_table{R, 1444, 4};
inline constexpr Field snmp_write_table{R, 1448, 4};
inline constexpr Field snmp_options{R, 1452, 4};
inline constexpr Field snmp_user{R, 1456, 20};
inline constexpr Field snmp_authority{R, 1476, 16};
inline constexpr Field snmp_privacy{R, 1492, 16};
inline constexpr Field master_options{R, 1520, 4};
inline constexpr Field command_address{R, 1696, 4};
inline constexpr Field canopen_sync_time{R, 1708, 4};
inline constexpr Field triggered_sdo_in{R, 1712, 4};
inline constexpr Field triggered_sdo_out{R, 1716, 4};
inline constexpr Field canopen_restart{R, 1724, 16};
inline constexpr Field node_guard_count{R, 1740, 4};
inline constexpr Field canopen_table{R, 1744, 4};
inline constexpr Field modbus_polls_command{R, 1748, 4};
inline constexpr Field canopen_id_baud_command{R, 1752, 4};
inline constexpr Field missing_node_value{R, 1789, 1};
inline constexpr Field heartbeat_time{R, 1790, 2};
inline constexpr Field snmp_contact{R, 1856, 16};
// Ends at 1888, the furthest field end of the six records.
inline constexpr Field snmp_location{R, 1872, 16};
}  // namespace k64_record

namespace profibus_record {
// Unlike the main record, serial_baud is at 8, and bytes 58 and 59 are the single bytes
// slave_address and interface_code where main has its two-byte options word; options here is one
// byte at 80.
constexpr RecordId R = RecordId::profibus;
inline constexpr Field bit_rate{R, 0, 4};
inline constexpr Field bit_rate_copy{R, 4, 4};
inline constexpr Field serial_baud{R, 8, 4};
inline constexpr AddressFields first_side{{R, 40, 4}, {R, 44, 4}, {R, 48, 4}};
inline constexpr Field app_port{R, 52, 2};
inline constexpr Field second_port{R, 54, 2};
inline constexpr Field third_port{R, 56, 2};
inline constexpr Field slave_address{R, 58, 1};
inline constexpr Field interface_code{R, 59, 1};
inline constexpr Field serial_baud_copy{R, 60, 4};
inline constexpr Field data_bits{R, 64, 2};
inline constexpr Field options{R, 80, 1};
// Byte counters at 368 and 372, not at 116 and 120 as in the main, k64, ethernet and mbus records.
inline constexpr Field bytes_in{R, 368, 4};
inline constexpr Field bytes_out{R, 372, 4};
inline constexpr Field station_name{R, 976, 32};
}  // namespace profibus_record

namespace ethernet_record {
constexpr RecordId R = RecordId::ethernet;
inline constexpr Field bit_rate{R, 0, 4};
inline constexpr Field serial_baud{R, 12, 4};
inline constexpr AddressFields first_side{{R, 40, 4}, {R, 44, 4}, {R, 48, 4}};
inline constexpr Field app_port{R, 52, 2};
// Byte 54 holds the TCP port here; the UDP port sits at 104, where the main record has
// tunnel_port.
inline constexpr Field tcp_port{R, 54, 2};
inline constexpr Field third_port{R, 56, 2};
inline constexpr Field serial_baud_copy{R, 60, 4};
// A 16-byte name at 80, the place of short_station_name in the main record; this record has no
// 32-byte name.
inline constexpr Field station_name{R, 80, 16};
inline constexpr Field udp_port{R, 104, 2};
inline constexpr Field bytes_in{R, 116, 4};
inline constexpr Field bytes_out{R, 120, 4};
inline constexpr AddressFields second_side{{R, 304, 4}, {R, 308, 4}, {R, 312, 4}};
}  // namespace ethernet_record

namespace mbus_record {
constexpr RecordId R = RecordId::mbus;
inline constexpr Field bit_rate{R, 0, 4};
inline constexpr Field meter_baud{R, 12, 4};
inline constexpr Field data_bits{R, 16, 2};
inline constexpr Field parity_code{R, 18, 2};
inline constexpr AddressFields first_side{{R, 40, 4}, {R, 44, 4}, {R, 48, 4}};
inline constexpr Field app_port{R, 52, 2};
inline constexpr Field second_port{R, 54, 2};
inline constexpr Field third_port{R, 56, 2};
// Two bytes at 58, while its copy at 96 is one byte wide; meter_baud, data_bits and parity_code
// are repeated at 60-67 in the same way as the main record's serial copies.
inline constexpr Field interface_code{R, 58, 2};
inline constexpr Field meter_baud_copy{R, 60, 4};
inline constexpr Field data_bits_copy{R, 64, 2};
inline constexpr Field parity_code_copy{R, 66, 2};
inline constexpr Field station_name{R, 80, 16};
inline constexpr Field interface_code_copy{R, 96, 1};
inline constexpr Field bytes_in{R, 116, 4};
inline constexpr Field bytes_out{R, 120, 4};
inline constexpr Field aux_integer_size{R, 324, 4};
}  // namespace mbus_record

namespace mbus_second_record {
constexpr RecordId R = RecordId::mbus_second;
inline constexpr Field bit_rate{R, 0, 4};
inline constexpr Field bit_rate_copy{R, 4, 4};
inline constexpr Field serial_baud{R, 8, 4};
inline constexpr AddressFields first_side{{R, 40, 4}, {R, 44, 4}, {R, 48, 4}};
inline constexpr Field app_port{R, 52, 2};
inline constexpr Field second_port{R, 54, 2};
inline constexpr Field third_port{R, 56, 2};
// One byte at 59, as in profibus_record; byte 58 belongs to no field.
inline constexpr Field interface_code{R, 59, 1};
inline constexpr Field serial_baud_copy{R, 60, 4};
inline constexpr Field fixed_address{R, 72, 4};
inline constexpr Field station_name{R, 344, 16};
inline constexpr Field bytes_in{R, 360, 4};
inline constexpr Field bytes_out{R, 364, 4};
inline constexpr Field meter_baud{R, 508, 4};
// parity_code and the four serial_setting bytes sit three bytes apart, at 523, 526, 529, 532 and
// 535.
inline constexpr Field parity_code{R, 523, 1};
inline constexpr Field serial_setting_1{R, 526, 1};
inline constexpr Field serial_setting_2{R, 529, 1};
inline constexpr Field serial_setting_3{R, 532, 1};
inline constexpr Field serial_setting_4{R, 535, 1};
inline constexpr Field fixed_570{R, 570, 1};
inline constexpr Field fixed_590{R, 590, 1};
inline constexpr Field flash_address{R, 596, 4};
inline constexpr Field fixed_600{R, 600, 4};
// The SNMP block is contiguous from 760 to 863: five u32 words, then the 20-byte user and the
// 16-byte authority, privacy, contact and location.
inline constexpr Field snmp_read_count{R, 760, 4};
inline constexpr Field snmp_write_count{R, 764, 4};
inline constexpr Field snmp_read_table{R, 768, 4};
inline constexpr Field snmp_write_table{R, 772, 4};
inline constexpr Field snmp_options{R, 776, 4};
inline constexpr Field snmp_user{R, 780, 20};
inline constexpr Field snmp_authority{R, 800, 16};
inline constexpr Field snmp_privacy{R, 816, 16};
inline constexpr Field snmp_contact{R, 832, 16};
inline constexpr Field snmp_location{R, 848, 16};
inline constexpr Field snmp_map_type{R, 876, 1};
}  // namespace mbus_second_record

}  // namespace braidor::compiler
