// Readers of the groups whose second side is Ethernet or that fill a record
// of their own: Modbus TCP master and slave, EtherNet/IP, PROFINET / SNMP,
// PROFIBUS / SNMP, DMX, PROFIBUS and Ethernet.

#include "compiler/parameter_readers.h"

namespace braidor::compiler {
namespace {

namespace m = main_record;
namespace k = k64_record;
namespace p = profibus_record;
namespace e = ethernet_record;

// Pairs each SNMP field of the main record with the same k64 field, in the order options, user,
// authority, privacy, contact, location, which is also the order of the one-target snmp_block
// lists in the other groups; code 17 of modbus_tcp_slave_group uses it to send SNMP values to both
// records.
SnmpTargets main_and_k64_snmp_targets() {
    return {{m::snmp_options, k::snmp_options}, {m::snmp_user, k::snmp_user},
            {m::snmp_authority, k::snmp_authority}, {m::snmp_privacy, k::snmp_privacy},
            {m::snmp_contact, k::snmp_contact}, {m::snmp_location, k::snmp_location}};
}

// DMX_TYPE chooses the data direction: a receiving device (type not 0) takes
// its input bytes from PROFINET_NB_IN and has one output byte, a sending
// device the other way round.
Status read_dmx_direction(BuildState& state) {
    namespace k = k64_record;
    const ParameterSource& source = state.parameters;
    // Without a parameter source nothing is written, and the head of dmx_group sets none of the
    // byte counts, so they keep whatever values they held before this reader ran.
    if (!source.exists()) return Status::success();
    ParameterRecords& records = state.records;
    // An absent DMX_TYPE reads as 1, so the receiving branch is the default. Example: DMX_TYPE 0
    // with PROFINET_NB_OUT 24 gives bytes_out 24, dmx_bytes_out 24 and bytes_in 1; with no keys at
    // all the result is bytes_in 512, dmx_bytes_in 512 and bytes_out 1.
    if (source.number_or("DMX_TYPE", 1) != 0) {
        const std::int64_t bytes_in = source.number_or("PROFINET_NB_IN", 512);
        records.set(k::bytes_in, static_cast<std::uint64_t>(bytes_in));
        records.set(k::dmx_bytes_in, static_cast<std::uint64_t>(bytes_in));
        records.set(k::bytes_out, 1);
    } else {
        const std::int64_t bytes_out = source.number_or("PROFINET_NB_OUT", 1);
        records.set(k::bytes_out, static_cast<std::uint64_t>(bytes_out));
        records.set(k::dmx_bytes_out, static_cast<std::uint64_t>(bytes_out));
        records.set(k::bytes_in, 1);
    }
    return Status::success();
}

}  // namespace

// Builds the reader for product codes 11 and 19, the two recipe rows that name this group, with
// for_codes tags splitting the entries between them. Code 11 reads byte counts with a 512 default
// and the diagnostic address. Code 19 fixes all four byte counts at 1024, puts the station name
// into the SNMP name field and reads the SNMP block into the main record only.
ReaderGroup modbus_tcp_master_group() {
    ReaderGroup group;
    group.head = concat({head_values({11}, {5000, 0, 0, 0, 0}, true), head_values({19}, {10000, 3, 0, 0, 0}, true)});
    // The main table field and its copy get 0x58000 for code 11 and 0x68800 for code 19. The
    // untagged k64 value 0x80000 reaches an image only under code 11, because only that recipe
    // places the k64 block in an image.
    group.head.push_back(fixed(0x58000, {m::tcp_master_table, m::tcp_master_table_copy}).for_codes({11}));
    group.head.push_back(fixed(0x68800, {m::tcp_master_table, m::tcp_master_table_copy}).for_codes({19}));
    group.head.push_back(fixed(0x80000, {k::tcp_master_table, k::tcp_master_table_copy}));
    group.keys = {
        profinet_address({m::first_side, k::first_side}),
        station_name({m::station_name, k::station_name}).for_codes({11}),
        station_name({m::snmp_name}).for_codes({19}),
        number("Modbus_TCP_Master_TimeOut", 1000, {m::master_timeout, k::master_timeout}),
        number("Modbus_TCP_Master_Cyclic", 100, {m::master_poll_delay, k::master_poll_delay}),
        number("MODBUS_TCP_MASTER_NB_IN", 512, {m::bytes_in, k::bytes_in}).for_codes({11}),
        number("MODBUS_TCP_MASTER_NB_OUT", 512, {m::bytes_out, k::bytes_out}).for_codes({11}),
        fixed(1024, {m::bytes_in, k::bytes_in, m::bytes_out, k::bytes_out}).for_codes({19}),
        address("Modbus_TCP_Master_", kPlantAddress, {m::second_side, k::second_side}),
        enabled_address("PROFINET_ENABLE_DIAGNOSTIC", "PROFINET_DIAGNOSTIC_ADDRESS",
                        {m::diagnostic_address, k::diagnostic_address})
            .for_codes({11}),
        fixed(0, {m::tunnel_port}),
        snmp_block({{m::snmp_options}, {m::snmp_user}, {m::snmp_authority}, {m::snmp_privacy},
                    {m::snmp_contact}, {m::snmp_location}})
            .for_codes({19}),
    };
    return group;
}

// Builds the reader for codes 12 and 17; code 17 adds byte swapping, SNMP values in both records
// and fixed byte counts of 1024. The fixed entry that sets bit 6 of the k64 interface_2 field
// stands before the READ_INPUT_REG option, which names the same bit as one to clear.
ReaderGroup modbus_tcp_slave_group() {
    ReaderGroup group;
    group.head = concat({head_values({12}, {5000, 66, 0, 0, 0}, true), head_values({17}, {10000, 0, 0, 0, 0}, true)});
    group.keys = {
        profinet_address({m::first_side, k::first_side}),
        station_name({m::station_name, k::station_name}).for_codes({12}),
        station_name({m::snmp_name, k::short_station_name}).for_codes({17}),
        number("MODBUS_TCP_Slave_NB_IN", 512, {m::bytes_in, k::bytes_in}).for_codes({12}),
        number("MODBUS_TCP_Slave_NB_OUT", 512, {m::bytes_out, k::bytes_out}).for_codes({12}),
        fixed(1024, {m::bytes_in, k::bytes_in, m::bytes_out, k::bytes_out}).for_codes({17}),
        address("Modbus_TCP_Slave_", kPlantAddress, {m::second_side, k::second_side}),
        number("Modbus_TCP_Slave_Port", 502, {m::second_port, k::second_port}),
        fixed(1, {bit_of(k::interface_2, 6)}),
        option("Modbus_TCP_Slave_READ_INPUT_REG", {bit_of(m::options, 0), cleared_bit_of(k::interface_2, 6)}),
        option("Modbus_TCP_Slave_SWAPBYTES", {bit_of(m::interface_2, 3), bit_of(k::interface_2, 3)}).for_codes({17}),
        snmp_block(main_and_k64_snmp_targets()).for_codes({17}),
    };
    return group;
}

// Builds the reader for codes 13 and 35. The byte counts are read twice: first from the
// PROFINET_NB keys, then from number_if_present EtherNetIP_Num_Byte keys aimed at the same fields
// with the same 496 default. Code 35 takes the SNMP contact and location as plain text and has no
// snmp_block entry.
ReaderGroup ethernet_ip_group() {
    ReaderGroup group;
    group.head = concat({head_values({13}, {5000, 0, 0, 0, 0}, true), head_values({35}, {10000, 0, 0, 0, 0}, true)});
    group.head.push_back(fixed(0, {m::second_port, m::third_port, k::second_port, k::third_port}));
    group.keys = {
        profinet_address({m::first_side, k::first_side}),
        station_name({m::station_name, k::station_name}).for_codes({13}),
        station_name({k::snmp_name}).for_codes({35}),
        // The field names count from the converter's side: the fieldbus
        // master's input bytes are the converter's output bytes.
        number("PROFINET_NB_IN", 496, {m::bytes_out, k::bytes_out}),
        number("PROFINET_NB_OUT", 496, {m::bytes_in, k::bytes_in}),
        address("EtherNetIP_", kSecondSideAddress, {m::second_side, k::second_side}),
        number_if_present("EtherNetIP_Num_Byte_In", 496, {m::bytes_out, k::bytes_out}),
        number_if_present("EtherNetIP_Num_Byte_Out", 496, {m::bytes_in, k::bytes_in}),
        text("SNMP_Contact", "", {m::snmp_contact, k::snmp_contact}).for_codes({35}),
        text("SNMP_Location", "", {m::snmp_location, k::snmp_location}).for_codes({35}),
    };
    return group;
}

// Builds the reader for code 20, which writes the main record only. The second and third ports are
// fixed at 44818, the second-side address is read under the SNMP_ prefix and the SNMP name comes
// from its own key; head_values gets an empty code list.
ReaderGroup profinet_snmp_group() {
    ReaderGroup group;
    group.head = head_values({}, {5000, 0, 0, 0, 0}, false);
    group.head.push_back(fixed(44818, {m::second_port, m::third_port}));
    group.keys = {
        profinet_address({m::first_side}),
        station_name({m::station_name}),
        number("PROFINET_NB_IN", 496, {m::bytes_out}),
        number("PROFINET_NB_OUT", 496, {m::bytes_in}),
        address("SNMP_", kSecondSideAddress, {m::second_side}),
        text("SNMP_Name_of_Station", "", {m::snmp_name}),
        snmp_block({{m::snmp_options}, {m::snmp_user}, {m::snmp_authority}, {m::snmp_privacy},
                    {m::snmp_contact}, {m::snmp_location}}),
    };
    return group;
}

// Builds the reader for code 23. It sets application port 10000, reads the slave id with a default
// of 10, and stores the byte counts swapped with a 244 default; no SNMP key is read.
ReaderGroup profibus_snmp_group() {
    ReaderGroup group;
    group.head = {fixed(10000, {m::app_port})};
    group.keys = {
        profinet_address({m::first_side}),
        station_name({m::short_station_name}),
        number("PROFIBUS_SLAVE_ID_DEV", 10, {m::profibus_address}),
        number("PROFIBUS_SLAVE_NB_IN", 244, {m::bytes_out}),
        number("PROFIBUS_SLAVE_NB_OUT", 244, {m::bytes_in}),
    };
    return group;
}

// Builds the reader for codes 22 and 29, which write the k64 record only. The head zeroes eight
// fields and sets the DMX table to 0x68800, and the byte counts come from read_dmx_direction,
// installed as the spanning reader.
ReaderGroup dmx_group() {
    ReaderGroup group;
    group.head = {
        fixed(5000, {k::app_port}),
        fixed(0, {k::interface_1, k::interface_2, k::mode_bits, k::interface_3, k::dmx_word_1, k::dmx_word_2,
                  k::dmx_word_3, k::tunnel_port}),
        fixed(0x68800, {k::dmx_table}),
    };
    group.keys = {
        profinet_address({k::first_side}),
        station_name({k::station_name}),
    };
    group.spanning = read_dmx_direction;
    return group;
}

// Builds the reader for code 3, which fills the PROFIBUS record only. Unlike profibus_snmp_group,
// which reads the same keys, the counts are not swapped, and each number defaults to 0.
ReaderGroup profibus_group() {
    ReaderGroup group;
    group.keys = {
        profinet_address({p::first_side}),
        station_name({p::station_name}),
        number("PROFIBUS_SLAVE_ID_DEV", 0, {p::slave_address}),
        number("PROFIBUS_SLAVE_NB_IN", 0, {p::bytes_in}),
        number("PROFIBUS_SLAVE_NB_OUT", 0, {p::bytes_out}),
        option("PROFIBUS_SLAVE_RESET_DATA", {bit_of(p::options, 6)}),
    };
    return group;
}

// Builds the reader for code 31, which fills the Ethernet record only. The byte counts are stored
// swapped with a 1438 default, and the TCP and UDP ports are separate keys that both default to
// 10001.
ReaderGroup ethernet_group() {
    ReaderGroup group;
    group.keys = {
        profinet_address({e::first_side}),
        station_name({e::station_name}),
        number("PROFINET_NB_IN", 1438, {e::bytes_out}),
        number("PROFINET_NB_OUT", 1438, {e::bytes_in}),
        address("Ethernet_", kSecondSideAddress, {e::second_side}),
        number("Ethernet_TCP_Port", 10001, {e::tcp_port}),
        number("Ethernet_UDP_Port", 10001, {e::udp_port}),
    };
    return group;
}

}  // namespace braidor::compiler
