/*
 * Holds one byte buffer per parameter record and gives access to fields by record, offset and
 * width. reset() zero-fills every record to the block content size, writes the listed reset
 * values, then the M-Bus interface code that depends on the product code. Readers then overwrite
 * fields through set, set_bit, set_text, set_bytes and set_address, while get, bit and address
 * read them back.
 */
#include "compiler/parameter_records.h"

#include <cassert>
#include <vector>

namespace braidor::compiler {
namespace {

// A value after the reset. Numbers fill fields of width 1, 2 or 4; a wider
// field gets the value in each of its bytes.
struct ResetValue {
    Field field;
    std::uint32_t value;
};

namespace m = main_record;
namespace k = k64_record;
namespace p = profibus_record;
namespace e = ethernet_record;
namespace mb = mbus_record;
namespace m2 = mbus_second_record;

// Applied in list order, so a field listed twice keeps its last value.
const std::vector<ResetValue> kResetValues = {
    // main parameter record
    {m::bit_rate, 125000}, {m::serial_baud, 9600}, {m::data_bits, 8}, {m::app_port, 10000},
    {m::second_port, 10001}, {m::third_port, 10001}, {m::serial_baud_copy, 9600},
    {m::data_bits_copy, 8}, {m::missing_node_value, 255},
    // K64 record
    {k::bit_rate, 250000}, {k::bit_rate_copy, 250000}, {k::serial_baud, 9600},
    {k::first_side.ip, ip_word(192, 168, 2, 205)}, {k::first_side.mask, ip_word(255, 255, 255, 0)},
    {k::first_side.gateway, ip_word(255, 255, 255, 255)}, {k::app_port, 10000},
    {k::second_port, 10001}, {k::third_port, 10001}, {k::data_bits_area, 8},
    // PROFIBUS record
    {p::bit_rate, 125000}, {p::bit_rate_copy, 125000}, {p::serial_baud, 9600}, {p::app_port, 10000},
    {p::second_port, 10001}, {p::third_port, 10001}, {p::interface_code, 192},
    {p::serial_baud_copy, 9600}, {p::data_bits, 2}, {p::options, 32},
    // Ethernet record
    {e::bit_rate, 250000}, {e::serial_baud, 9600}, {e::first_side.ip, ip_word(192, 168, 2, 205)},
    {e::first_side.mask, ip_word(255, 255, 255, 0)}, {e::first_side.gateway, ip_word(255, 255, 255, 255)},
    {e::app_port, 5000}, {e::tcp_port, 10001}, {e::third_port, 10001}, {e::serial_baud_copy, 9600},
    // M-Bus parameter record (interface codes below)
    {mb::bit_rate, 125000}, {mb::meter_baud, 9600}, {mb::data_bits, 8},
    {mb::first_side.ip, ip_word(192, 168, 2, 205)}, {mb::first_side.mask, ip_word(255, 255, 255, 0)},
    {mb::first_side.gateway, ip_word(255, 255, 255, 255)}, {mb::app_port, 10000},
    {mb::second_port, 10001}, {mb::third_port, 10001}, {mb::meter_baud_copy, 2400},
    {mb::data_bits_copy, 8}, {mb::parity_code_copy, 2},
    // M-Bus second record
    {m2::bit_rate, 250000}, {m2::bit_rate_copy, 250000}, {m2::serial_baud, 9600},
    {m2::first_side.ip, ip_word(192, 168, 0, 5)}, {m2::first_side.mask, ip_word(255, 255, 255, 0)},
    {m2::first_side.gateway, ip_word(255, 255, 255, 255)}, {m2::app_port, 10000},
    {m2::serial_baud_copy, 9600}, {m2::fixed_address, ip_word(192, 168, 0, 10)},
    {m2::serial_setting_1, 1}, {m2::serial_setting_2, 1}, {m2::serial_setting_3, 8},
    {m2::serial_setting_4, 8}, {m2::fixed_570, 191}, {m2::fixed_590, 1},
    {m2::flash_address, 0x68800}, {m2::fixed_600, 120000},
};

// The M-Bus interface code: 224 for the M-Bus master / SNMP agent, else 192.
std::uint32_t mbus_interface_code(int product_code) { return product_code == 21 ? 224 : 192; }

}  // namespace

void ParameterRecords::reset(int product_code) {
    // Clearing and then filling makes each record exactly kBlockContentSize zero bytes, whatever
    // it held before, so any field not listed in kResetValues reads 0.
    for (ByteBuffer& record : records_) {
        record.clear();
        record.fill(0, kBlockContentSize, 0);
    }
    for (const ResetValue& reset : kResetValues) {
        // A field wider than four bytes cannot go through set(), which asserts a width of at most
        // 4, so every one of its bytes takes the low byte of the value.
        if (reset.field.width > 4)
            buffer(reset.field.record).fill(reset.field.offset, reset.field.width, static_cast<std::uint8_t>(reset.value));
        else
            set(reset.field, reset.value);
    }
    // Written after the table so the product-dependent code is the last value stored: product code
    // 21 gives 224 and any other code 192, in three fields.
    const std::uint32_t code = mbus_interface_code(product_code);
    set(mb::interface_code, code);
    set(mb::interface_code_copy, code);
    set(m2::interface_code, code);
}

void ParameterRecords::set(Field field, std::uint64_t value) {
    // Only widths up to 4; wider fields go through set_text or set_bytes. The low width bytes of
    // value are stored, so 70000 in a 2-byte field keeps 70000 − 65536 = 4464.
    assert(field.width <= 4);
    buffer(field.record).put_uint(field.offset, field.width, value);
}

std::uint64_t ParameterRecords::get(Field field) const {
    return record(field.record).get_uint(field.offset, field.width);
}

void ParameterRecords::set_bit(Field field, int bit, bool on) {
    // Setting bit 3 of a field holding 0x01 stores 0x09; a bit at or above 8 × width is lost when
    // set() writes only the field's low bytes, and bit must stay below 64 for the shift.
    const std::uint64_t mask = std::uint64_t{1} << bit;
    const std::uint64_t value = get(field);
    set(field, on ? (value | mask) : (value & ~mask));
}

bool ParameterRecords::bit(Field field, int bit) const { return ((get(field) >> bit) & 1U) != 0; }

void ParameterRecords::set_text(Field field, std::string_view utf8_text) {
    buffer(field.record).put_text(field.offset, field.width, utf8_text);
}

void ParameterRecords::set_bytes(Field field, std::span<const std::uint8_t> bytes) {
    // The copy is zero-padded or cut to the field width, so exactly width bytes are written and
    // nothing past the field; two bytes into a 4-byte field become b0 b1 0 0.
    std::vector<std::uint8_t> sized(bytes.begin(), bytes.end());
    sized.resize(field.width, 0);
    buffer(field.record).put_bytes(field.offset, sized);
}

void ParameterRecords::set_address(const AddressFields& side, const Ipv4& ip, const Ipv4& mask,
                                   const Ipv4& gateway) {
    // Each address goes through set_bytes, so it is padded or cut to its own field's width.
    set_bytes(side.ip, ip);
    set_bytes(side.mask, mask);
    set_bytes(side.gateway, gateway);
}

Ipv4 ParameterRecords::address(Field field) const {
    const ByteBuffer& bytes = record(field.record);
    // Reads the four bytes at the field's offset in order, whatever the field's declared width.
    return {bytes[field.offset], bytes[field.offset + 1u], bytes[field.offset + 2u], bytes[field.offset + 3u]};
}

}  // namespace braidor::compiler
