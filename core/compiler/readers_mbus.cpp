// Reader of the M-Bus group: the two M-Bus records and the values of the
// meter section's trailer.

#include <algorithm>

#include "common/text.h"
#include "compiler/parameter_readers.h"
#include "compiler/snmp_block.h"
#include "compiler/snmp_map.h"

namespace braidor::compiler {
namespace {

namespace mb = mbus_record;
namespace m2 = mbus_second_record;

// Code 21 is the M-Bus recipe row with an SNMP map rule and an SNMP image; code 10 is the other
// M-Bus row.
constexpr int kSnmpAgent = 21;
constexpr std::int64_t kMaxDataBytes = 1439;
constexpr std::uint16_t kMBusUdpPort = 34964;
constexpr std::uint16_t kModbusTcpPort = 502;

// Maps a meter baud index to bit/s, with 2400 as the value for unlisted indexes: index 3 gives
// 2400 and index 5 gives 9600.
const ValueMap kMeterBauds{{{0, 300}, {1, 600}, {2, 1200}, {4, 4800}, {5, 9600}, {6, 19200}, {7, 38400}}, 2400};
// SNMP_AUX_INT_DIM 1 gives 4 and 2 gives 8; the default 0 and any other index give 2.
const ValueMap kAuxIntegerSizes{{{1, 4}, {2, 8}}, 2};

// The meter line keys are required: the compile stops without them.
Result<std::int64_t> required_number(const ParameterSource& source, const char* key) {
    // A missing key reads as empty text, which fails to parse, so a missing key fails the same way
    // as a bad value. Spaces around the number are trimmed before parsing.
    const std::string text = source.text_or(key, "");
    if (const auto value = parse_integer(trim_view(text))) return *value;
    return Failure{-1, "'" + text + "' is not a valid integer value (" + key + " in ParGen.xml)"};
}

std::uint16_t data_bytes(const ParameterSource& source, int product_code) {
    // Code 21 always gets 1024. Otherwise PROFINET_NB_OUT is clamped to 1..1439: 0 gives 1, 2000
    // gives 1439, and a missing key gives 1439.
    if (product_code == kSnmpAgent) return 1024;
    const std::int64_t bytes = source.number_or("PROFINET_NB_OUT", kMaxDataBytes);
    return static_cast<std::uint16_t>(std::clamp<std::int64_t>(bytes, 1, kMaxDataBytes));
}

Status read_mbus(BuildState& state) {
    const ParameterSource& source = state.parameters;
    ParameterRecords& records = state.records;
    const bool snmp_agent = state.product_code == kSnmpAgent;
    // The SNMP table addresses are set before the source check, so code 21 gets them even when
    // there is no parameter source.
    if (snmp_agent) {
        records.set(m2::snmp_read_table, 0x80000);
        records.set(m2::snmp_write_table, 0x80000);
    }
    // Without a source the M-Bus trailer in the state stays unset and no other record field is
    // written.
    if (!source.exists()) return Status::success();

    // The three meter keys are checked in this order, and the first failure is returned before
    // anything is written.
    const auto baud = required_number(source, "Meter_Baud");
    if (!baud) return baud.failure();
    const auto parity = required_number(source, "Meter_Par");
    if (!parity) return parity.failure();
    const auto delay = required_number(source, "Meter_Req_Delay");
    if (!delay) return delay.failure();

    MBusTrailer trailer;
    const AddressValues address = read_address_octets(source, "PROFINET_", kPlantAddress);
    const std::int64_t gateway_enabled = source.number_or("PROFINET_EN_GAT", 0);
    trailer.ip = address.ip;
    trailer.mask = address.mask;
    trailer.gateway = address.gateway;
    trailer.gateway_enabled = static_cast<std::uint8_t>(gateway_enabled);
    trailer.data_bytes = data_bytes(source, state.product_code);
    trailer.meter_baud_index = static_cast<std::uint8_t>(*baud);
    trailer.meter_parity_index = static_cast<std::uint8_t>(*parity);
    trailer.request_delay = static_cast<std::uint32_t>(*delay);
    trailer.working_mode = snmp_agent ? 0 : static_cast<std::uint8_t>(source.number_or("Working_mode", 0));
    trailer.error_code = static_cast<std::uint8_t>(source.number_or("Meter_NS_Error_Code", 0));
    state.mbus_trailer = trailer;

    const Ipv4 record_gateway = gateway_enabled == 0 ? Ipv4{255, 255, 255, 255} : trailer.gateway;
    // Parity index 0 stays 0 and any other index moves up by one: 1 gives 2 and 2 gives 3.
    const std::int64_t parity_code = *parity != 0 ? *parity + 1 : 0;
    const std::int64_t bauds = kMeterBauds.apply(*baud);
    const std::string name = source.text_or("PROFINET_NAME_STA", "devicename1");
    records.set_address(mb::first_side, trailer.ip, trailer.mask, record_gateway);
    records.set_address(m2::first_side, trailer.ip, trailer.mask, record_gateway);
    records.set(mb::meter_baud, bauds);
    records.set(mb::meter_baud_copy, bauds);
    records.set(m2::meter_baud, bauds);
    records.set(mb::parity_code, parity_code);
    records.set(mb::parity_code_copy, parity_code);
    records.set(m2::parity_code, parity_code);
    // The first M-Bus record gets the M-Bus UDP port on both ports; the second record gets the
    // Modbus TCP port 502 on both.
    records.set(mb::second_port, kMBusUdpPort);
    records.set(mb::third_port, kMBusUdpPort);
    records.set(m2::second_port, kModbusTcpPort);
    records.set(m2::third_port, kModbusTcpPort);
    records.set(mb::bytes_in, 4);
    records.set(m2::bytes_in, 4);
    records.set(mb::bytes_out, trailer.data_bytes);
    records.set(m2::bytes_out, trailer.data_bytes);
    records.set_text(mb::station_name, name);
    records.set_text(m2::station_name, name);
    records.set(m2::snmp_map_type, snmp_map_variable(SnmpMapRule::map_text_key, source) ? 1 : 0);
    // The aux integer size and the SNMP block are written only for code 21, and the SNMP values go
    // into the second record.
    if (snmp_agent) {
        records.set(mb::aux_integer_size, kAuxIntegerSizes.apply(source.number_or("SNMP_AUX_INT_DIM", 0)));
        read_snmp_block(source,
                        {{m2::snmp_options}, {m2::snmp_user}, {m2::snmp_authority}, {m2::snmp_privacy},
                         {m2::snmp_contact}, {m2::snmp_location}},
                        records);
    }
    return Status::success();
}

}  // namespace

ReaderGroup mbus_group() {
    ReaderGroup group;
    group.spanning = read_mbus;
    return group;
}

}  // namespace braidor::compiler
