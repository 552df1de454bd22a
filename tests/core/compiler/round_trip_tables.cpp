/*
 * Describes, as data, how each project table's attributes map to fields of its compiled entries,
 * and gives sample rows with the field values they must produce. Each Column ties one attribute to
 * one field and a way of reading it back: a number, text, IP address, one bit of a flag field, or
 * a place in a code list, plus the text that stands in for a missing attribute. A Grid gathers one
 * table's columns with the section and part it lands in, its enable attribute and value, fixed
 * field values and a closing list of further fields. A GridRows pairs a grid with rows that give
 * attributes and, where a value is worked out from several attributes, the expected field values.
 * all_table_rows and count_fields hand out the row tables and the grid-to-count-field map.
 */
#include "core/compiler/round_trip_tables.h"

namespace braidor::compiler::test {
namespace {

// absent is the text used when a row lacks the attribute, so Port with "502" makes a row without
// Port read back as 502.
Column number(sv attribute, sv field, sv absent = {}) { return {attribute, field, Back::number, absent}; }
// A text column stands a quoted empty string in for a missing attribute.
Column text(sv attribute, sv field) { return {attribute, field, Back::text, "\"\""}; }
// An IP address column treats a missing address as 0.0.0.0.
Column ip(sv attribute, sv field) { return {attribute, field, Back::ip, "0.0.0.0"}; }
// Several flags may name the same field with different bits, such as Swap as bit 2 and Swap_Word
// as bit 3 of options. The bit is set when the attribute reads on, which is "Y" unless another
// text is given.
Column flag(sv attribute, sv field, int bit, sv on = "Y") { return {attribute, field, Back::flag, {}, bit, on}; }
// The value is the place of the attribute's text in choices; a missing attribute gives 0, the
// first entry.
Column choice(sv attribute, sv field, std::span<const sv> choices) {
    return {attribute, field, Back::choice, "0", 0, "Y", choices};
}
// Returns a copy of column tied to the given project file; the CAN columns use it to take their
// byte positions from CanRecInfo or CanSendInfo.
Column in_file(app::ProjectFile file, Column column) {
    column.file = file;
    return column;
}
// Returns a copy of column assigned to the named part; the meter variable grid puts VIF_ASCII in
// the "texts" part this way.
Column in_part(sv part, Column column) {
    column.part = part;
    return column;
}

// The entry codes of list texts, by place.
constexpr sv kFormatCodes[] = {"BYTE",
                               "INT 1 BYTE",
                               "INT 2 BYTES",
                               "INT 4 BYTES",
                               "INT 8 BYTES",
                               "OCTET STRING",
                               "FLOAT TO INT 1 BYTE",
                               "FLOAT TO INT 2 BYTES",
                               "FLOAT TO INT 4 BYTES",
                               "FLOAT TO INT 8 BYTES"};
// Conversion codes are listed by place, so "Float / 1000" is 7 and "Int * 10" is 10. The rows
// spell codes in mixed case, as in "Float to Int 4 bytes", place 8 of the format codes.
constexpr sv kConversionCodes[] = {"NONE",        "FLOAT",        "FLOAT * 10",   "FLOAT * 100",
                                   "FLOAT / 10",  "FLOAT / 100",  "FLOAT * 1000", "FLOAT / 1000",
                                   "INT * 1000",  "INT * 100",    "INT * 10"};

// Columns shared by the serial and TCP Modbus grids, where the three flags share options at bits
// 0, 2 and 3. TCP grids add Port, absent "502", and IP_Address.
std::vector<Column> modbus_columns(bool tcp) {
    std::vector<Column> columns = {
        number("Position", "position"),    number("Bit", "bit"),           number("PollTime", "poll_time"),
        number("Slave_ID", "slave_id"),    number("Address", "start_address"), number("NPoint", "points"),
        number("MaxError", "max_errors"),  choice("Format_SNMP", "snmp_format", kFormatCodes),
        flag("OnChange", "options", 0),    flag("Swap", "options", 2),     flag("Swap_Word", "options", 3),
    };
    if (tcp) {
        columns.push_back(number("Port", "port", "502"));
        columns.push_back(ip("IP_Address", "ip_address"));
    }
    return columns;
}

// In the SNMP columns, Position and Bit read 0 when missing and Type sets bit 3 of options when it
// reads "INT". Read rows add On_Change, On_Command and On_Timer at bits 0 to 2 of the same field,
// plus Time and IP_Address.
std::vector<Column> snmp_columns(bool read) {
    std::vector<Column> columns = {
        number("Position", "position", "0"), number("Bit", "bit", "0"),
        choice("Conversion", "conversion", kConversionCodes), flag("Type", "options", 3, "INT"),
        text("Community_Name", "community"), text("Description", "description"),
    };
    if (read) {
        for (const Column& column : {flag("On_Change", "options", 0), flag("On_Command", "options", 1),
                                     flag("On_Timer", "options", 2), number("Time", "timer_period", "0"),
                                     ip("IP_Address", "ip_address")})
            columns.push_back(column);
    }
    return columns;
}

// A CAN frame has an identifier, data bytes, and a send period or a time-out, and send frames add
// RTR as bit 4 of send_flags. The eight byte positions B1 to B8 come from the info file passed in
// and read 65535 when missing.
std::vector<Column> can_columns(app::ProjectFile info, bool send) {
    std::vector<Column> columns = {number("Cob_Id", "identifier"), number("Dimension", "data_bytes"),
                                   send ? number("Timer_Send", "send_period") : number("TimeOut", "time_out")};
    if (send) columns.push_back(flag("RTR", "send_flags", 4));
    const sv bytes[] = {"B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8"};
    const sv fields[] = {"byte_1_position", "byte_2_position", "byte_3_position", "byte_4_position",
                         "byte_5_position", "byte_6_position", "byte_7_position", "byte_8_position"};
    for (std::size_t k = 0; k < 8; ++k) columns.push_back(in_file(info, number(bytes[k], fields[k], "65535")));
    return columns;
}

// In the SDO columns the four byte addresses read 0 when missing; client rows add Device_ID,
// Poll_Time and On_Change as bit 1 of kind.
std::vector<Column> sdo_columns(bool client) {
    std::vector<Column> columns = {number("Index", "index"),         number("SubIndex", "subindex"),
                                   number("NByte", "byte_count"),     number("Address_B1", "address_b1", "0"),
                                   number("Address_B2", "address_b2", "0"), number("Address_B3", "address_b3", "0"),
                                   number("Address_B4", "address_b4", "0")};
    if (client) {
        columns.push_back(number("Device_ID", "device_id"));
        columns.push_back(number("Poll_Time", "poll_time"));
        columns.push_back(flag("On_Change", "kind", 1));  // client write: 3 on change
    }
    return columns;
}

// In the PDO columns, ADD_ID is bit 2 of kind and one time field takes Send_Time on transmit and
// TimeOut on receive. Transmit adds On_Change as bit 1 of kind, and the eight addresses read 0
// when missing.
std::vector<Column> pdo_columns(bool transmit) {
    std::vector<Column> columns = {number("COB-ID", "cob_id"), number("Dimension", "data_bytes"),
                                   flag("ADD_ID", "kind", 2),
                                   transmit ? number("Send_Time", "time") : number("TimeOut", "time")};
    const sv addresses[] = {"Address_B1", "Address_B2", "Address_B3", "Address_B4",
                            "Address_B5", "Address_B6", "Address_B7", "Address_B8"};
    const sv fields[] = {"address_b1", "address_b2", "address_b3", "address_b4",
                         "address_b5", "address_b6", "address_b7", "address_b8"};
    for (std::size_t k = 0; k < 8; ++k) columns.push_back(number(addresses[k], fields[k], "0"));
    if (transmit) columns.push_back(flag("On_Change", "kind", 1));
    return columns;
}

// The grids ------------------------------------------------------------------

const sv kModbusSection = "Modbus access section";
const sv kSnmpSection = "SNMP trap section";
const sv kCanopenSection = "CANopen section";

// The serial Modbus grids use the enable attribute Enable with value "Y" and set the trailing
// flag. Their rows show that a row without Enable still counts as used, while the SNMP grids,
// which leave the flag off, drop such a row.
const Grid kModbusRead{"modbus-read", kModbusSection, "entries", modbus_columns(false), "Enable", "Y", true};
const Grid kModbusWrite{"modbus-write", kModbusSection, "entries", modbus_columns(false), "Enable", "Y", true};
const Grid kModbusTcpRead{"modbus-tcp-read", "Modbus TCP access section", "entries", modbus_columns(true)};
const Grid kModbusTcpWrite{"modbus-tcp-write", "Modbus TCP access section", "entries", modbus_columns(true)};
const Grid kSnmpRead{"snmp-read", kSnmpSection, "read entries", snmp_columns(true), "Enable"};
const Grid kSnmpWrite{"snmp-write", kSnmpSection, "write entries", snmp_columns(false), "Enable"};
// Each row of this one-column grid is a channel whose Default_Value reads 0 when missing.
const Grid kDmx{"dmx-default-values", "DMX default section", "channels", {number("Default_Value", "default_value", "0")}};
const Grid kCanReceive{"can-receive", "CAN frame section", "frames", can_columns(app::ProjectFile::CanRecInfo, false)};
// Send frames start from send_flags 1, to which RTR adds bit 4.
const Grid kCanSend{"can-send", "CAN frame section", "frames", can_columns(app::ProjectFile::CanSendInfo, true),
                    {}, "Y", false, {{"send_flags", "1"}}};
// In J1939 receive, TP_Start and OnReq_Time read 0 when missing. TP is bit 0 of multi_packet, and
// OnRequest is bit 7 of options, the 0x80 seen in the frame section.
const Grid kJ1939Receive{"j1939-receive",
                         "J1939 frame section",
                         "receive",
                         {number("TP_Start", "first_byte", "0"), number("TP_NByte", "data_bytes"),
                          number("OnReq_Time", "request_period", "0"), flag("TP", "multi_packet", 0),
                          flag("OnRequest", "options", 7)},
                         {}, "Y", false, {}, {"position"}};
// Every J1939 send entry starts from time_out 4294967295, that is 0xFFFFFFFF, and options 1.
// On_Timer, On_Data_Change and On_Request add bits 4, 5 and 6, and a missing TP_NByte gives 8 data
// bytes.
const Grid kJ1939Send{"j1939-transmit",
                      "J1939 frame section",
                      "send",
                      {number("TP_NByte", "data_bytes", "8"), number("SendTimer", "send_period"),
                       flag("On_Timer", "options", 4), flag("On_Data_Change", "options", 5),
                       flag("On_Request", "options", 6)},
                      {}, "Y", false, {{"time_out", "4294967295"}, {"options", "1"}}, {"position"}};
// In NMEA 2000 receive, TP and FP are bits 1 and 2 of options rather than bits of multi_packet.
const Grid kNmeaReceive{"nmea-receive",
                        "NMEA 2000 frame section",
                        "receive",
                        {number("TP_Start", "first_byte", "0"), number("TP_NByte", "data_bytes"),
                         flag("TP", "options", 1), flag("FP", "options", 2)},
                        {}, "Y", false, {}, {"position"}};
// NMEA 2000 send matches J1939 send, with FP added as bit 2 of options.
const Grid kNmeaSend{"nmea-transmit",
                     "NMEA 2000 frame section",
                     "send",
                     {number("TP_NByte", "data_bytes", "8"), number("SendTimer", "send_period"),
                      flag("FP", "options", 2), flag("On_Timer", "options", 4), flag("On_Data_Change", "options", 5),
                      flag("On_Request", "options", 6)},
                     {}, "Y", false, {{"time_out", "4294967295"}, {"options", "1"}}, {"position"}};
// The four SDO grids and the two PDO grids share the CANopen section, each in its own part; the
// write and transmit grids start from kind 1.
const Grid kSdoServerRead{"sdo-server-read", kCanopenSection, "SDO server read", sdo_columns(false)};
const Grid kSdoServerWrite{"sdo-server-write", kCanopenSection, "SDO server write", sdo_columns(false),
                           {}, "Y", false, {{"kind", "1"}}};
const Grid kSdoClientRead{"sdo-client-read", kCanopenSection, "SDO client read", sdo_columns(true)};
const Grid kSdoClientWrite{"sdo-client-write", kCanopenSection, "SDO client write", sdo_columns(true),
                           {}, "Y", false, {{"kind", "1"}}};
const Grid kPdoReceive{"pdo-receive", kCanopenSection, "receive PDO", pdo_columns(false)};
const Grid kPdoTransmit{"pdo-transmit", kCanopenSection, "transmit PDO", pdo_columns(true),
                        {}, "Y", false, {{"kind", "1"}}};
// All three node guarding columns read 0 when missing.
const Grid kNodeGuard{"node-guard",
                      "node guarding section",
                      "entries",
                      {number("NodeID", "node_id", "0"), number("GuardTime", "guard_time_ms", "0"),
                       number("LifeTimeFactor", "life_time_factor", "0")}};
// This grid has no part and lands in the parameter block. Its only column is its enable attribute,
// with Enable_ReStart setting bit 0 of canopen_restart.
const Grid kRestart{"restart", "parameter block", {}, {flag("Enable_ReStart", "canopen_restart", 0)}, "Enable_ReStart"};
// Reset_DeviceNet and Reset_PROFINET share reset_bits at bits 0 and 1; the closing list names
// in_position and out_position.
const Grid kDeviceNet{"devicenet-network",
                      "DeviceNet section",
                      "nodes",
                      {number("ID", "id"), number("NB_IN", "bytes_in"), number("NB_OUT", "bytes_out"),
                       flag("Reset_DeviceNet", "reset_bits", 0), flag("Reset_PROFINET", "reset_bits", 1)},
                      {}, "Y", false, {}, {"in_position", "out_position"}};
// ID_Primary and ID_Secondary both write address. The enable attribute is Enable_Node with value
// "1", and the trailing flag is set as in the serial Modbus grids.
const Grid kMeterNodes{kMeterNodesGrid,
                       kMeterSection,
                       "nodes",
                       {number("Node_ID_Type", "id_type", "0"), number("ID_Primary", "address"),
                        number("ID_Secondary", "address"), number("Send_SND_NKE", "send_snd_nke", "0"),
                        number("Reset_App", "reset_app", "0"), number("Node_State", "node_state", "0"),
                        number("Ident_Num", "ident_num", "0"), number("BCDtoINT_IN", "bcd_to_int_in", "0"),
                        number("Swap_IN", "swap_in", "0"), number("Var_List_Type", "var_list_type", "0")},
                       "Enable_Node", "1", true, {},
                       {"first_variable", "node_state_position", "ident_position"}};
// Meter variable flags are on at "1" rather than "Y". Scale has its own field while the other five
// flags share options at bits 0 to 4. Position reads 1 when missing, and VIF_ASCII lands in the
// texts part.
const Grid kMeterVariables{kMeterVariablesGrid,
                           kMeterSection,
                           "variables",
                           {number("Type", "type"), number("Unit", "unit", "0"),
                            number("StoNumber", "storage_number", "0"), number("Tariff", "tariff", "0"),
                            number("VIFE", "vife", "0"), number("Position", "position", "1"),
                            number("Post_Operation", "post_operation", "0"), number("Length", "length", "0"),
                            flag("Scale", "scale", 0, "1"), flag("BCDtoINT", "options", 0, "1"),
                            flag("SWAP", "options", 1, "1"), flag("TP_Mod_Regs", "options", 2, "1"),
                            flag("ForceInteger32", "options", 3, "1"), flag("Conv_Float", "options", 4, "1"),
                            in_part("texts", text("VIF_ASCII", "vif_ascii"))},
                           "Enable", "1", false, {},
                           {"value_position", "scale_position", "text_position"}};

}  // namespace

// The rows ---------------------------------------------------------------------

const GridRows kModbusReadRows{
    kModbusRead,
    {{{{"Enable", "Y"}, {"Slave_ID", "247"}, {"Type", "Holding Register"}, {"Address", "65535"}, {"NPoint", "125"},
       {"PollTime", "100000000"}, {"MaxError", "100000000"}, {"Position", "1023"}, {"Bit", "0"}, {"Swap", "Y"},
       {"Swap_Word", "Y"}, {"Format_SNMP", "Float to Int 4 bytes"}, {"Mnemonic", "level"}},
      {{"function_code", "3"}, {"data_bytes", "250"}}},
     // No Enable: used. No Swap, Swap_Word or Format_SNMP.
     {{{"Slave_ID", "1"}, {"Type", "Coil Status"}, {"Address", "0"}, {"NPoint", "2000"}, {"PollTime", "1"},
       {"MaxError", "0"}, {"Position", "0"}, {"Bit", "7"}},
      {{"function_code", "1"}, {"data_bytes", "250"}}},
     {{{"Enable", "N"}, {"Slave_ID", "9"}, {"Type", "Input Status"}, {"Address", "9"}, {"NPoint", "9"},
       {"PollTime", "9"}, {"MaxError", "9"}, {"Position", "9"}, {"Bit", "1"}}},
     {{{"Enable", "Y"}, {"Slave_ID", "0x10"}, {"Type", "Input Register"}, {"Address", "$1F"}, {"NPoint", "1"},
       {"PollTime", "500"}, {"MaxError", "3"}, {"Position", "10"}, {"Bit", "0"}, {"Format_SNMP", "Int 2 bytes"}},
      {{"function_code", "4"}, {"data_bytes", "2"}}}}};
// 123 holding registers give 246 data bytes, 123 × 2, with function code 16. One register gives
// function code 6 and 2 bytes, and the single coil with Force_F16 gives function code 15 and 1
// byte.
const GridRows kModbusWriteRows{
    kModbusWrite,
    {{{{"Enable", "Y"}, {"Slave_ID", "0"}, {"Type", "Coil Status"}, {"Address", "65535"}, {"NPoint", "1"},
       {"PollTime", "0"}, {"OnChange", "Y"}, {"MaxError", "100000000"}, {"Position", "1023"}, {"Bit", "7"},
       {"Swap", "N"}, {"Swap_Word", "Y"}, {"Force_F16", "Y"}},
      {{"function_code", "15"}, {"data_bytes", "1"}}},
     {{{"Enable", "Y"}, {"Slave_ID", "247"}, {"Type", "Holding Register"}, {"Address", "100"}, {"NPoint", "123"},
       {"PollTime", "100000000"}, {"MaxError", "5"}, {"Position", "0"}, {"Bit", "0"}},
      {{"function_code", "16"}, {"data_bytes", "246"}}},
     {{{"Enable", "Y"}, {"Slave_ID", "2"}, {"Type", "Holding Register"}, {"Address", "1"}, {"NPoint", "1"},
       {"PollTime", "10"}, {"MaxError", "1"}, {"Position", "5"}, {"Bit", "0"}, {"Swap", "Y"}},
      {{"function_code", "6"}, {"data_bytes", "2"}}}}};

// 2000 input statuses fill 250 data bytes, 2000 / 8, with function code 2, and one holding
// register gives 2 bytes with code 3.
const GridRows kModbusTcpReadRows{
    kModbusTcpRead,
    {{{{"IP_Address", "255.255.255.254"}, {"Port", "65535"}, {"Slave_ID", "255"}, {"Type", "Input Status"},
       {"Address", "65535"}, {"NPoint", "2000"}, {"PollTime", "100000000"}, {"MaxError", "100000000"},
       {"Position", "1023"}, {"Bit", "7"}, {"Swap_Word", "Y"}},
      {{"function_code", "2"}, {"data_bytes", "250"}}},
     // No Port: 502.
     {{{"IP_Address", "10.0.0.1"}, {"Slave_ID", "0"}, {"Type", "Holding Register"}, {"Address", "0"}, {"NPoint", "1"},
       {"PollTime", "1"}, {"MaxError", "0"}, {"Position", "0"}, {"Bit", "0"}, {"Swap", "Y"}},
      {{"function_code", "3"}, {"data_bytes", "2"}}}}};
// 16 coils fill 2 data bytes, 16 / 8, with function code 15.
const GridRows kModbusTcpWriteRows{
    kModbusTcpWrite,
    {{{{"IP_Address", "192.168.100.200"}, {"Port", "1502"}, {"Slave_ID", "17"}, {"Type", "Coil Status"},
       {"Address", "7"}, {"NPoint", "16"}, {"PollTime", "0"}, {"OnChange", "Y"}, {"MaxError", "2"},
       {"Position", "30"}, {"Bit", "0"}},
      {{"function_code", "15"}, {"data_bytes", "2"}}}}};

// size_bits keeps NumBits for Int rows (64, 16) but multiplies it by 8 for String rows, so NumBits
// 2 gives 16. The lower-case "y" in the last row still enables it.
const GridRows kSnmpReadRows{
    kSnmpRead,
    {{{{"Enable", "Y"}, {"Community_Name", "Public"}, {"Type", "Int"}, {"On_Change", "Y"}, {"On_Command", "Y"},
       {"On_Timer", "Y"}, {"Time", "86400000"}, {"Position", "1023"}, {"Bit", "7"}, {"NumBits", "64"},
       {"Description", "abcdefghijklmnop"}, {"IP_Address", "255.255.255.255"}, {"Conversion", "Float / 1000"}},
      {{"size_bits", "64"}}},
     // Nothing but what a used row needs.
     {{{"Enable", "Y"}, {"Community_Name", "Private"}, {"Type", "String"}, {"NumBits", "2"}, {"Description", "b"}},
      {{"size_bits", "16"}}},
     // No Enable: not used.
     {{{"Community_Name", "Public"}, {"Type", "Int"}, {"Position", "5"}, {"NumBits", "8"}, {"Description", "c"}}},
     {{{"Enable", "N"}, {"Community_Name", "Public"}, {"Type", "Int"}, {"Position", "6"}, {"NumBits", "8"},
       {"Description", "d"}}},
     {{{"Enable", "y"}, {"Community_Name", "Public"}, {"Type", "Int"}, {"Position", "7"}, {"NumBits", "16"},
       {"Description", "e"}, {"IP_Address", "10.1.2.3"}, {"Conversion", "Float"}},
      {{"size_bits", "16"}}}}};
// An Int row of 32 bits stays 32, and a String row with NumBits 1 gives 8.
const GridRows kSnmpWriteRows{
    kSnmpWrite,
    {{{{"Enable", "Y"}, {"Community_Name", "Private"}, {"Type", "Int"}, {"Position", "1023"}, {"Bit", "7"},
       {"NumBits", "32"}, {"Description", "w"}, {"Conversion", "Int * 10"}},
      {{"size_bits", "32"}}},
     {{{"Enable", "Y"}, {"Community_Name", "Public"}, {"Type", "String"}, {"Position", "3"}, {"NumBits", "1"},
       {"Description", "x"}},
      {{"size_bits", "8"}}}}};
// A write SNMP table with no rows; kAllTables does not list it.
const GridRows kNoSnmpWriteRows{kSnmpWrite, {}};

// Default_Value accepts hex such as "0x7F", and the empty row reads 0.
const GridRows kDmxRows{kDmx,
                        {{{{"Default_Value", "255"}}},
                         {{}},  // no value: 0
                         {{{"Default_Value", "0x7F"}}},
                         {{{"Default_Value", "0"}}},
                         {{{"Default_Value", "1"}}}}};

// The 29-bit type sets the top bit of the identifier: 0x1FFFFFFF, which is 536870911, plus
// 2147483648 gives 2684354559.
const GridRows kCanReceiveRows{
    kCanReceive,
    {{{{"Cob_Id", "2047"}, {"Type", "2.0A (11 bits)"}, {"Dimension", "8"}, {"TimeOut", "10000000"}, {"B1", "0"},
       {"B2", "1"}, {"B3", "2"}, {"B4", "3"}, {"B5", "4"}, {"B6", "5"}, {"B7", "6"}, {"B8", "1438"}}},
     {{{"Cob_Id", "0x1FFFFFFF"}, {"Type", "2.0B (29 bits)"}, {"Dimension", "2"}, {"TimeOut", "0"}, {"B1", "100"},
       {"B2", "101"}},
      {{"identifier", "2684354559"}}}}};
// Send frames follow the same identifier rule, and On Data Change gives send period 0 even though
// Timer_Send is 100.
const GridRows kCanSendRows{
    kCanSend,
    {{{{"Cob_Id", "0"}, {"Type", "2.0A (11 bits)"}, {"Dimension", "8"}, {"RTR", "Y"}, {"Send_Type", "On Timer"},
       {"Timer_Send", "10000000"}, {"B1", "1000"}, {"B2", "1001"}, {"B3", "1002"}, {"B4", "1003"}, {"B5", "1004"},
       {"B6", "1005"}, {"B7", "1006"}, {"B8", "1007"}}},
     {{{"Cob_Id", "536870911"}, {"Type", "2.0B (29 bits)"}, {"Dimension", "1"}, {"Send_Type", "On Data Change"},
       {"Timer_Send", "100"}, {"B1", "7"}},
      {{"identifier", "2684354559"}, {"send_period", "0"}}}}};

// A receive row without TP_Start and TP_NByte gets 8 data bytes, the whole frame.
const GridRows kJ1939ReceiveRows{
    kJ1939Receive,
    {{{{"DP", "1"}, {"PGN", "65535"}, {"SA", "255"}, {"TP", "Y"}, {"TP_Start", "0"}, {"TP_NByte", "1785"},
       {"Delete", "Y"}, {"OnRequest", "Y"}, {"OnReq_Time", "65535"}},
      {{"identifier", "33554431"}, {"time_out", "5000"}}},
     // No data page, no request period.
     {{{"PGN", "61444"}, {"SA", "0"}, {"TP_Start", "2"}, {"TP_NByte", "4"}}, {{"identifier", "15729664"}}},
     // No start byte and byte count: the whole frame.
     {{{"DP", "0"}, {"PGN", "65265"}, {"SA", "3"}, {"OnReq_Time", "0"}},
      {{"identifier", "16707843"}, {"data_bytes", "8"}}}}};
// 1785 data bytes need multi_packet 1; a row without TP_NByte takes 8 bytes.
const GridRows kJ1939SendRows{
    kJ1939Send,
    {{{{"Priority", "7"}, {"DP", "1"}, {"PGN", "131071"}, {"SA", "255"}, {"TP_NByte", "1785"}, {"On_Request", "Y"},
       {"On_Data_Change", "Y"}, {"On_Timer", "Y"}, {"SendTimer", "65535"}},
      {{"identifier", "520093695"}, {"multi_packet", "1"}}},
     // No byte count: a whole frame.
     {{{"Priority", "6"}, {"DP", "0"}, {"PGN", "65262"}, {"SA", "3"}}, {{"identifier", "419360259"}}}}};

// Setting either FP or TP gives multi_packet 1, and a row without TP_Start and TP_NByte covers the
// whole 8-byte frame.
const GridRows kNmeaReceiveRows{
    kNmeaReceive,
    {{{{"PGN", "131071"}, {"SA", "255"}, {"TP", "N"}, {"FP", "Y"}, {"TP_Start", "0"}, {"TP_NByte", "223"},
       {"Delete", "Y"}},
      {{"identifier", "33554431"}, {"time_out", "3000"}, {"multi_packet", "1"}}},
     {{{"PGN", "59904"}, {"SA", "0"}, {"TP", "Y"}, {"TP_Start", "1"}, {"TP_NByte", "9"}},
      {{"identifier", "15335424"}, {"multi_packet", "1"}}},
     // No start byte and byte count: the whole frame.
     {{{"PGN", "127250"}, {"SA", "5"}}, {{"identifier", "32576005"}, {"data_bytes", "8"}}}}};
// A fast-packet row of 223 bytes takes multi_packet 1.
const GridRows kNmeaSendRows{
    kNmeaSend,
    {{{{"Priority", "7"}, {"PGN", "131071"}, {"SA", "255"}, {"FP", "Y"}, {"TP_NByte", "223"}, {"On_Timer", "Y"},
       {"SendTimer", "65535"}},
      {{"identifier", "503316479"}, {"multi_packet", "1"}}},
     // More than a frame without fast packets: the transport protocol.
     {{{"Priority", "3"}, {"PGN", "130306"}, {"SA", "1"}, {"TP_NByte", "12"}},
      {{"identifier", "234684929"}, {"multi_packet", "1"}, {"options", "3"}}},
     {{{"Priority", "2"}, {"PGN", "126992"}, {"SA", "0"}, {"On_Data_Change", "Y"}}, {{"identifier", "166727680"}}}}};

// Index values mix hex and decimal, and addresses not given read 0 through the columns' absent
// value.
const GridRows kSdoServerReadRows{
    kSdoServerRead,
    {{{{"Index", "0x7FFF"}, {"SubIndex", "255"}, {"NByte", "4"}, {"Address_B1", "1436"}, {"Address_B2", "1437"},
       {"Address_B3", "1438"}, {"Address_B4", "1439"}}},
     {{{"Index", "0x2000"}, {"SubIndex", "0"}, {"NByte", "1"}, {"Address_B1", "0"}}}}};
const GridRows kSdoServerWriteRows{
    kSdoServerWrite,
    {{{{"Index", "0x2001"}, {"SubIndex", "1"}, {"NByte", "2"}, {"Address_B1", "10"}, {"Address_B2", "11"}}}}};
const GridRows kSdoClientReadRows{
    kSdoClientRead,
    {{{{"Device_ID", "127"}, {"Index", "0xFFFF"}, {"SubIndex", "255"}, {"NByte", "4"}, {"Poll_Time", "100000000"},
       {"Address_B1", "0"}, {"Address_B2", "1"}, {"Address_B3", "2"}, {"Address_B4", "1439"}}},
     {{{"Device_ID", "1"}, {"Index", "0x1000"}, {"SubIndex", "0"}, {"NByte", "1"}, {"Poll_Time", "1"},
       {"Address_B1", "5"}}}}};
const GridRows kSdoClientWriteRows{
    kSdoClientWrite,
    {{{{"Device_ID", "127"}, {"Index", "0x1400"}, {"SubIndex", "1"}, {"NByte", "2"}, {"Poll_Time", "0"},
       {"On_Change", "Y"}, {"Address_B1", "20"}, {"Address_B2", "21"}}},
     {{{"Device_ID", "3"}, {"Index", "0x6000"}, {"SubIndex", "2"}, {"NByte", "1"}, {"Poll_Time", "100"},
       {"Address_B1", "22"}}}}};
// ADD_ID "Y" sets bit 2 of kind.
const GridRows kPdoReceiveRows{
    kPdoReceive,
    {{{{"COB-ID", "2047"}, {"ADD_ID", "Y"}, {"Dimension", "8"}, {"Address_B1", "0"}, {"Address_B2", "1"},
       {"Address_B3", "2"}, {"Address_B4", "3"}, {"Address_B5", "4"}, {"Address_B6", "5"}, {"Address_B7", "6"},
       {"Address_B8", "1439"}, {"TimeOut", "100000000"}}},
     {{{"COB-ID", "0x181"}, {"Dimension", "1"}, {"Address_B1", "100"}, {"TimeOut", "0"}}}}};
// With EnableSync "Y", the time field holds 240, the NumSync value, instead of the Send_Time of
// 1000.
const GridRows kPdoTransmitRows{
    kPdoTransmit,
    {{{{"COB-ID", "0x201"}, {"ADD_ID", "Y"}, {"Dimension", "8"}, {"Address_B1", "200"}, {"Address_B2", "201"},
       {"Address_B3", "202"}, {"Address_B4", "203"}, {"Address_B5", "204"}, {"Address_B6", "205"},
       {"Address_B7", "206"}, {"Address_B8", "207"}, {"Send_Time", "1000"}, {"On_Change", "Y"},
       {"EnableSync", "Y"}, {"NumSync", "240"}},
      {{"time", "240"}, {"kind", "13"}}},
     {{{"COB-ID", "2047"}, {"Dimension", "2"}, {"Address_B1", "300"}, {"Address_B2", "301"},
       {"Send_Time", "100000000"}, {"On_Change", "Y"}}},
     {{{"COB-ID", "0x202"}, {"Dimension", "1"}, {"Address_B1", "5"}, {"Send_Time", "50"}}}}};
// The second row lacks LifeTimeFactor, which reads 0.
const GridRows kNodeGuardRows{kNodeGuard,
                              {{{{"NodeID", "127"}, {"GuardTime", "65535"}, {"LifeTimeFactor", "255"}}},
                               {{{"NodeID", "1"}, {"GuardTime", "1"}}}}};
// Ten rows of the restart flag, one of them empty.
const GridRows kRestartRows{kRestart,
                            {{{{"Enable_ReStart", "Y"}}},
                             {{{"Enable_ReStart", "N"}}},
                             {{{"Enable_ReStart", "Y"}}},
                             {{}},
                             {{{"Enable_ReStart", "N"}}},
                             {{{"Enable_ReStart", "N"}}},
                             {{{"Enable_ReStart", "N"}}},
                             {{{"Enable_ReStart", "N"}}},
                             {{{"Enable_ReStart", "N"}}},
                             {{{"Enable_ReStart", "Y"}}}}};

// NB_IN and NB_OUT swap between 65535 and the small counts across the two rows.
const GridRows kDeviceNetRows{
    kDeviceNet,
    {{{{"ID", "63"}, {"NB_IN", "65535"}, {"NB_OUT", "1"}, {"Reset_DeviceNet", "Y"}, {"Reset_PROFINET", "Y"}}},
     {{{"ID", "0"}, {"NB_IN", "0"}, {"NB_OUT", "65535"}}}}};

// Cut_After 4 gives 5 frames, and a missing Cut_After gives 250. The variable rows below end in 0,
// 0, 0, 1 and 2. Matched to these nodes by that number, node 0 has two enabled variables (flow,
// time) and node 1 has one (energy), in line with variable_count 2 and 1.
const GridRows kMeterNodeRows{
    kMeterNodes,
    {{{{"ID_Primary", "250"}, {"Node_ID_Type", "0"}, {"Send_SND_NKE", "1"}, {"Reset_App", "1"}, {"Node_State", "1"},
       {"Ident_Num", "1"}, {"BCDtoINT_IN", "1"}, {"Swap_IN", "1"}, {"Var_List_Type", "1"}, {"Cut_After", "4"}},
      {{"variable_count", "2"}, {"frames", "5"}}},
     // No Cut_After: the most frames.
     {{{"Enable_Node", "1"}, {"Node_ID_Type", "1"}, {"ID_Secondary", "99999999"}},
      {{"variable_count", "1"}, {"frames", "250"}}},
     {{{"Enable_Node", "0"}, {"ID_Primary", "7"}, {"Node_State", "1"}}}}};
// text_length is the length of VIF_ASCII, so "m3/h" gives 4 and "kWh" gives 3.
const GridRows kMeterVariableRows{
    kMeterVariables,
    {{{{"Enable", "1"}, {"Desc", "flow"}, {"Type", "21"}, {"Fun_Field", "1"}, {"Dim", "7"}, {"Length", "255"},
       {"VIF_ASCII", "m3/h"}, {"Scale", "1"}, {"Unit", "255"}, {"StoNumber", "4294967295"}, {"Tariff", "255"},
       {"VIFE", "255"}, {"BCDtoINT", "1"}, {"SWAP", "1"}, {"TP_Mod_Regs", "1"}, {"ForceInteger32", "1"},
       {"Conv_Float", "1"}, {"Position", "255"}, {"Post_Operation", "4"}},
      {{"function_field", "2"}, {"data_field", "13"}, {"text_length", "4"}},
      0},
     {{{"Enable", "0"}, {"Desc", "off"}, {"Type", "0"}, {"Fun_Field", "0"}, {"Dim", "2"}}, {}, 0},
     {{{"Enable", "1"}, {"Desc", "time"}, {"Type", "20"}, {"Fun_Field", "2"}, {"Dim", "5"}, {"Tariff", "12"}},
      {{"function_field", "1"}, {"data_field", "6"}},
      0},
     {{{"Enable", "1"}, {"Desc", "energy"}, {"Type", "21"}, {"Fun_Field", "3"}, {"Dim", "0"}, {"VIF_ASCII", "kWh"},
       {"Unit", "3"}, {"Position", "2"}},
      {{"function_field", "3"}, {"data_field", "1"}, {"text_length", "3"}},
      1},
     {{{"Enable", "1"}, {"Desc", "idle"}, {"Type", "0"}, {"Fun_Field", "0"}, {"Dim", "1"}}, {}, 2}}};

namespace {

// Maps each grid name to the record field holding its row count. Modbus read and write, serial or
// TCP, share modbus_access_count, and CAN receive and send share can_frame_count. J1939 and NMEA
// 2000 share the two frame counts, and the DMX, restart and meter grids have no entry.
const std::pair<sv, sv> kCountFields[] = {
    {"modbus-read", "modbus_access_count"},
    {"modbus-write", "modbus_access_count"},
    {"modbus-tcp-read", "modbus_access_count"},
    {"modbus-tcp-write", "modbus_access_count"},
    {"snmp-read", "snmp_read_count"},
    {"snmp-write", "snmp_write_count"},
    {"can-receive", "can_frame_count"},
    {"can-send", "can_frame_count"},
    {"j1939-receive", "frame_receive_count"},
    {"j1939-transmit", "frame_send_count"},
    {"nmea-receive", "frame_receive_count"},
    {"nmea-transmit", "frame_send_count"},
    {"sdo-server-read", "canopen_counts.sdo_server_read"},
    {"sdo-server-write", "canopen_counts.sdo_server_write"},
    {"sdo-client-read", "canopen_counts.sdo_client_read"},
    {"sdo-client-write", "canopen_counts.sdo_client_write"},
    {"pdo-receive", "canopen_counts.receive_pdo"},
    {"pdo-transmit", "canopen_counts.transmit_pdo"},
    {"node-guard", "node_guard_count"},
    {"devicenet-network", "devicenet_node_count"},
};

// Lists every GridRows defined above except kNoSnmpWriteRows, 24 in all.
const GridRows* const kAllTables[] = {
    &kModbusReadRows,   &kModbusWriteRows,   &kModbusTcpReadRows, &kModbusTcpWriteRows, &kSnmpReadRows,
    &kSnmpWriteRows,    &kDmxRows,           &kCanReceiveRows,    &kCanSendRows,        &kJ1939ReceiveRows,
    &kJ1939SendRows,    &kNmeaReceiveRows,   &kNmeaSendRows,      &kSdoServerReadRows, &kSdoServerWriteRows, &kSdoClientReadRows, &kSdoClientWriteRows,
    &kPdoReceiveRows,   &kPdoTransmitRows,   &kNodeGuardRows,     &kRestartRows,        &kDeviceNetRows,
    &kMeterNodeRows,    &kMeterVariableRows,
};

}  // namespace

// Both functions return spans over this file's static arrays, so the spans stay valid for the
// whole run and copy nothing.
std::span<const GridRows* const> all_table_rows() { return kAllTables; }
std::span<const std::pair<sv, sv>> count_fields() { return kCountFields; }

}  // namespace braidor::compiler::test
