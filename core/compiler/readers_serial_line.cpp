// Readers of the groups with a serial line: the serial group, the Modbus
// master group and the Modbus slave group (with and without SNMP).

#include "compiler/parameter_readers.h"

namespace braidor::compiler {
namespace {

namespace m = main_record;
namespace k = k64_record;

// Baud rate index of the serial windows → bit/s; the three groups differ in
// the two highest entries.
ValueMap serial_bauds(std::int64_t index9, std::optional<std::int64_t> index10) {
    // Index 3 is not listed, so it gives 9600, like any other unlisted index and like index 10
    // when index10 is empty. Index 9 comes from the caller: 460800 for the serial and slave groups
    // and 500000 for the master group, whose index 10 gives 625000.
    ValueMap map{{{0, 1200}, {1, 2400}, {2, 4800}, {4, 19200}, {5, 38400}, {6, 57600}, {7, 115200},
                  {8, 230400}, {9, index9}},
                 9600};
    if (index10) map.entries.push_back({10, *index10});
    return map;
}

// No fallback is given, so only index 1 has a listed value.
const ValueMap kStopBits{{{1, 2}}, std::nullopt};  // 1 stop bit index means two stop bits

// Each serial setting goes to the main field, its copy and the three k64 channel fields.
const std::vector<Target> kSerialBaudTargets = {m::serial_baud, m::serial_baud_copy, k::serial_baud_1,
                                                k::serial_baud_2, k::serial_baud_3};
const std::vector<Target> kParityTargets = {m::parity, m::parity_copy, k::parity_1, k::parity_2, k::parity_3};
const std::vector<Target> kStopBitTargets = {m::stop_bits, m::stop_bits_copy, k::stop_bits_1, k::stop_bits_2,
                                             k::stop_bits_3};

// Product codes of the Modbus master and slave variants. The codes in kMasterSnmp and kSlaveSnmp
// are exactly those whose recipe rows read SNMP trap files.
const std::vector<int> kMaster = {4, 25, 2004};
const std::vector<int> kMasterSnmp = {18, 30, 1018};
const std::vector<int> kSlave = {5, 26};
const std::vector<int> kSlaveSnmp = {16, 37};

}  // namespace

// Builds the reader for codes 9 and 36. The head copies the main application port into the k64
// record and writes 8 to interface_2, the same value as the last argument of the SERIAL_SERIAL
// entry that targets that field. No stop-bit key is read: the k64 channels are fixed at 1 and the
// main stop-bit fields are not written. Baud index 7, the default, gives 115200; data-bit index 1
// gives 7 bits and any other index gives 8.
ReaderGroup serial_group() {
    ReaderGroup group;
    group.head = {
        fixed(0, {m::options, m::mode_bits, m::interface_3, k::interface_3}),
        fixed(2, {m::interface_1, k::interface_1}),
        fixed(8, {m::interface_2, k::interface_2}),
        copy(m::app_port, {k::app_port}),
    };
    group.keys = {
        profinet_address({m::first_side, k::first_side}),
        station_name({m::station_name, k::station_name}),
        number("PROFINET_NB_IN", 500, {m::bytes_in, k::bytes_in}),
        number("PROFINET_NB_OUT", 500, {m::bytes_out, k::bytes_out}),
        select_zero("SERIAL_SERIAL", 9, 8, {m::interface_2, k::interface_2}),
        mapped("SERIAL_BAUDRATE", 7, serial_bauds(460800, 921600), kSerialBaudTargets),
        number("SERIAL_PARITY", 0, kParityTargets),
        fixed(1, {k::stop_bits_1, k::stop_bits_2, k::stop_bits_3}),
        mapped("SERIAL_DATABITS", 0, ValueMap{{{1, 7}}, 8},
               {m::data_bits, m::data_bits_copy, k::data_bits_1, k::data_bits_2, k::data_bits_3}),
    };
    return group;
}

// Builds the reader for codes 4, 25 and 2004 and their SNMP variants 18, 30 and 1018. Code 18
// shares the 10000 head values with 30 and 1018 but has its own head list, because its final flag
// is true. Tunnel port, stop bits, byte-count keys, the three options and both enabled addresses
// apply to kMaster only. The SNMP codes instead get fixed 1024 byte counts and an SNMP block
// written into both records.
ReaderGroup modbus_master_group() {
    ReaderGroup group;
    group.head = concat({head_values(kMaster, {5000, 2, 16, 0, 0}, true),
                         head_values({18}, {10000, 0, 0, 0, 0}, true),
                         head_values({30, 1018}, {10000, 0, 0, 0, 0}, false)});
    group.keys = {
        profinet_address({m::first_side, k::first_side}),
        station_name({m::station_name, k::station_name}).for_codes(kMaster),
        station_name({m::snmp_name, k::snmp_name}).for_codes(kMasterSnmp),
        tunnel_port("PROFINET_PORT", 10001, {m::tunnel_port, k::tunnel_port}).for_codes(kMaster),
        select_zero("MODBUS_MASTER_SERIAL", 1, 0, {m::interface_2, k::master_options}),
        mapped("MODBUS_MASTER_BAUDRATE", 7, serial_bauds(500000, 625000), kSerialBaudTargets),
        number("MODBUS_MASTER_PARITY", 0, kParityTargets),
        mapped("MODBUS_MASTER_STOPBITS", 0, kStopBits, kStopBitTargets).for_codes(kMaster),
        number("MODBUS_MASTER_TIMEOUT", 1000, {m::master_timeout, k::master_timeout}),
        number("MODBUS_MASTER_CYCLICDELAY", 100, {m::master_poll_delay, k::master_poll_delay}),
        number("MODBUS_MASTER_NB_IN", 512, {m::bytes_in, k::bytes_in}).for_codes(kMaster),
        number("MODBUS_MASTER_NB_OUT", 512, {m::bytes_out, k::bytes_out}).for_codes(kMaster),
        fixed(1024, {m::bytes_in, k::bytes_in, m::bytes_out, k::bytes_out}).for_codes(kMasterSnmp),
        option("MODBUS_MASTER_ENABLE_POLL", {bit_of(m::options, 3), bit_of(k::interface_2, 7)}).for_codes(kMaster),
        option("MODBUS_MASTER_CLEAR_DATA", {bit_of(m::options, 10), bit_of(k::master_options, 5)})
            .for_codes(kMaster),
        option("MODBUS_MASTER_ENABLE_MODE", {bit_of(m::mode_bits, 6), bit_of(k::mode_bits, 6)}).for_codes(kMaster),
        enabled_address("PROFINET_ENABLE_DIAGNOSTIC", "PROFINET_DIAGNOSTIC_ADDRESS",
                        {m::diagnostic_address, k::diagnostic_address})
            .for_codes(kMaster),
        enabled_address("PROFINET_ENABLE_MODBUS_POLLS", "PROFINET_MODBUS_POLLS_ADDRESS",
                        {m::command_address, k::command_address})
            .for_codes(kMaster),
        snmp_block({{m::snmp_options, k::snmp_options},
                    {m::snmp_user, k::snmp_user},
                    {m::snmp_authority, k::snmp_authority},
                    {m::snmp_privacy, k::snmp_privacy},
                    {m::snmp_contact, k::snmp_contact},
                    {m::snmp_location, k::snmp_location}})
            .for_codes(kMasterSnmp),
    };
    return group;
}

// Builds the reader for codes 5 and 26 and their SNMP variants 16 and 37, writing the main record
// only. The baud map has no index 10, so that index falls to 9600. The device id defaults to 1.
// Stop bits and the 512-default byte counts are read for kSlave only, and byte swapping only for
// kSlaveSnmp.
ReaderGroup modbus_slave_group() {
    ReaderGroup group;
    group.head = concat({head_values(kSlave, {5000, 2, 64, 0, 0}, false),
                         head_values(kSlaveSnmp, {10000, 0, 0, 0, 0}, false)});
    group.keys = {
        profinet_address({m::first_side}),
        station_name({m::station_name}).for_codes(kSlave),
        station_name({m::snmp_name}).for_codes(kSlaveSnmp),
        select_zero("MODBUS_SLAVE_SERIAL", 65, 64, {m::interface_2}),
        mapped("MODBUS_SLAVE_BAUDRATE", 7, serial_bauds(460800, std::nullopt), {m::serial_baud, m::serial_baud_copy}),
        number("MODBUS_SLAVE_PARITY", 0, {m::parity, m::parity_copy}),
        number("MODBUS_SLAVE_IDDEVICE", 1, {m::modbus_slave_id}),
        mapped("MODBUS_SLAVE_STOPBITS", 0, kStopBits, {m::stop_bits, m::stop_bits_copy}).for_codes(kSlave),
        option("MODBUS_SLAVE_READ_INPUT_REG", {bit_of(m::options, 0)}),
        option("MODBUS_SLAVE_SWAPBYTES", {bit_of(m::interface_2, 3)}).for_codes(kSlaveSnmp),
        number("MODBUS_SLAVE_NB_IN", 512, {m::bytes_in}).for_codes(kSlave),
        number("MODBUS_SLAVE_NB_OUT", 512, {m::bytes_out}).for_codes(kSlave),
        fixed(1024, {m::bytes_in, m::bytes_out}).for_codes(kSlaveSnmp),
        snmp_block({{m::snmp_options}, {m::snmp_user}, {m::snmp_authority}, {m::snmp_privacy},
                    {m::snmp_contact}, {m::snmp_location}})
            .for_codes(kSlaveSnmp),
    };
    return group;
}

}  // namespace braidor::compiler
