// Table files of a few rows each (the largest values, optional attributes
// left out, rows that are not used) are compiled and the bank files read
// back through the bank dump: every field of every used row must come back
// with the value written into the table file. The expected entries are made
// from the written rows by one checker over a table of grids, each grid
// saying which attribute comes back in which field.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "app/variant.h"
#include "common/text.h"
#include "compiler/bank_dump.h"
#include "compiler/recipes.h"
#include "compiler/sections.h"
#include "core/compiler/compiler_test_support.h"
#include "tables/table_registry.h"

namespace braidor::compiler {
namespace {

using sv = std::string_view;
using Pairs = std::vector<std::pair<sv, sv>>;
using Fields = std::map<std::string, std::string, std::less<>>;

// How a written attribute shows in its entry.
enum class Back {
    number,  // the whole number written (decimal, "$" or "0x"), shown in decimal
    text,    // the text, quoted
    ip,      // the dotted address as written
    flag,    // bit `bit` of the field when the value, upper-cased, is `on`
    choice,  // the place of the value, upper-cased, among `choices`
};

struct Column {
    sv attribute;
    sv field;
    Back back = Back::number;
    sv absent = {};  // the field when the row lacks the attribute; empty: nothing expected from it
    int bit = 0;
    sv on = "Y";
    std::span<const sv> choices = {};
    sv part = {};  // the value goes to the entry of the same number in this part
    std::optional<app::ProjectFile> file = {};  // written row for row into this file
};

Column number(sv attribute, sv field, sv absent = {}) { return {attribute, field, Back::number, absent}; }
Column text(sv attribute, sv field) { return {attribute, field, Back::text, "\"\""}; }
Column ip(sv attribute, sv field) { return {attribute, field, Back::ip, "0.0.0.0"}; }
Column flag(sv attribute, sv field, int bit, sv on = "Y") { return {attribute, field, Back::flag, {}, bit, on}; }
Column choice(sv attribute, sv field, std::span<const sv> choices) {
    return {attribute, field, Back::choice, "0", 0, "Y", choices};
}
Column in_file(app::ProjectFile file, Column column) {
    column.file = file;
    return column;
}
Column in_part(sv part, Column column) {
    column.part = part;
    return column;
}

// One grid and where its rows land in the bank files.
struct Grid {
    sv name;     // grid of the table registry; "mbus-nodes" and "mbus-variables" for the network
    sv section;  // section of the bank dump
    sv part;     // part of the section; empty: each row is one bit of the field of the first column
    std::vector<Column> columns;
    sv enable = {};  // a row is used when this attribute is `enable_on`
    sv enable_on = "Y";
    bool used_without_enable = false;
    Pairs constant = {};          // what every entry of the grid holds
    std::vector<sv> computed = {};  // data-area and image positions the compile works out
};

struct Row {
    Pairs written;
    Pairs derived = {};  // fields that combine several cells or follow a rule of the layout
    int node = -1;       // a meter variable: the index of its node row
};

struct GridRows {
    const Grid& grid;
    std::vector<Row> rows;
};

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
constexpr sv kConversionCodes[] = {"NONE",        "FLOAT",        "FLOAT * 10",   "FLOAT * 100",
                                   "FLOAT / 10",  "FLOAT / 100",  "FLOAT * 1000", "FLOAT / 1000",
                                   "INT * 1000",  "INT * 100",    "INT * 10"};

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
const sv kMeterSection = "M-Bus meter section";

const Grid kModbusRead{"modbus-read", kModbusSection, "entries", modbus_columns(false), "Enable", "Y", true};
const Grid kModbusWrite{"modbus-write", kModbusSection, "entries", modbus_columns(false), "Enable", "Y", true};
const Grid kModbusTcpRead{"modbus-tcp-read", "Modbus TCP access section", "entries", modbus_columns(true)};
const Grid kModbusTcpWrite{"modbus-tcp-write", "Modbus TCP access section", "entries", modbus_columns(true)};
const Grid kSnmpRead{"snmp-read", kSnmpSection, "read entries", snmp_columns(true), "Enable"};
const Grid kSnmpWrite{"snmp-write", kSnmpSection, "write entries", snmp_columns(false), "Enable"};
const Grid kDmx{"dmx-default-values", "DMX default section", "channels", {number("Default_Value", "default_value", "0")}};
const Grid kCanReceive{"can-receive", "CAN frame section", "frames", can_columns(app::ProjectFile::CanRecInfo, false)};
const Grid kCanSend{"can-send", "CAN frame section", "frames", can_columns(app::ProjectFile::CanSendInfo, true),
                    {}, "Y", false, {{"send_flags", "1"}}};
const Grid kJ1939Receive{"j1939-receive",
                         "J1939 frame section",
                         "receive",
                         {number("TP_Start", "first_byte", "0"), number("TP_NByte", "data_bytes"),
                          number("OnReq_Time", "request_period", "0"), flag("TP", "multi_packet", 0),
                          flag("OnRequest", "options", 7)},
                         {}, "Y", false, {}, {"position"}};
const Grid kJ1939Send{"j1939-transmit",
                      "J1939 frame section",
                      "send",
                      {number("TP_NByte", "data_bytes", "8"), number("SendTimer", "send_period"),
                       flag("On_Timer", "options", 4), flag("On_Data_Change", "options", 5),
                       flag("On_Request", "options", 6)},
                      {}, "Y", false, {{"time_out", "4294967295"}, {"options", "1"}}, {"position"}};
const Grid kNmeaReceive{"nmea-receive",
                        "NMEA 2000 frame section",
                        "receive",
                        {number("TP_Start", "first_byte", "0"), number("TP_NByte", "data_bytes"),
                         flag("TP", "options", 1), flag("FP", "options", 2)},
                        {}, "Y", false, {}, {"position"}};
const Grid kNmeaSend{"nmea-transmit",
                     "NMEA 2000 frame section",
                     "send",
                     {number("TP_NByte", "data_bytes", "8"), number("SendTimer", "send_period"),
                      flag("FP", "options", 2), flag("On_Timer", "options", 4), flag("On_Data_Change", "options", 5),
                      flag("On_Request", "options", 6)},
                     {}, "Y", false, {{"time_out", "4294967295"}, {"options", "1"}}, {"position"}};
const Grid kSdoServerRead{"sdo-server-read", kCanopenSection, "SDO server read", sdo_columns(false)};
const Grid kSdoServerWrite{"sdo-server-write", kCanopenSection, "SDO server write", sdo_columns(false),
                           {}, "Y", false, {{"kind", "1"}}};
const Grid kSdoClientRead{"sdo-client-read", kCanopenSection, "SDO client read", sdo_columns(true)};
const Grid kSdoClientWrite{"sdo-client-write", kCanopenSection, "SDO client write", sdo_columns(true),
                           {}, "Y", false, {{"kind", "1"}}};
const Grid kPdoReceive{"pdo-receive", kCanopenSection, "receive PDO", pdo_columns(false)};
const Grid kPdoTransmit{"pdo-transmit", kCanopenSection, "transmit PDO", pdo_columns(true),
                        {}, "Y", false, {{"kind", "1"}}};
const Grid kNodeGuard{"node-guard",
                      "node guarding section",
                      "entries",
                      {number("NodeID", "node_id", "0"), number("GuardTime", "guard_time_ms", "0"),
                       number("LifeTimeFactor", "life_time_factor", "0")}};
const Grid kRestart{"restart", "parameter block", {}, {flag("Enable_ReStart", "canopen_restart", 0)}, "Enable_ReStart"};
const Grid kDeviceNet{"devicenet-network",
                      "DeviceNet section",
                      "nodes",
                      {number("ID", "id"), number("NB_IN", "bytes_in"), number("NB_OUT", "bytes_out"),
                       flag("Reset_DeviceNet", "reset_bits", 0), flag("Reset_PROFINET", "reset_bits", 1)},
                      {}, "Y", false, {}, {"in_position", "out_position"}};
const Grid kMeterNodes{"mbus-nodes",
                       kMeterSection,
                       "nodes",
                       {number("Node_ID_Type", "id_type", "0"), number("ID_Primary", "address"),
                        number("ID_Secondary", "address"), number("Send_SND_NKE", "send_snd_nke", "0"),
                        number("Reset_App", "reset_app", "0"), number("Node_State", "node_state", "0"),
                        number("Ident_Num", "ident_num", "0"), number("BCDtoINT_IN", "bcd_to_int_in", "0"),
                        number("Swap_IN", "swap_in", "0"), number("Var_List_Type", "var_list_type", "0")},
                       "Enable_Node", "1", true, {},
                       {"first_variable", "node_state_position", "ident_position"}};
const Grid kMeterVariables{"mbus-variables",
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
const GridRows kModbusTcpWriteRows{
    kModbusTcpWrite,
    {{{{"IP_Address", "192.168.100.200"}, {"Port", "1502"}, {"Slave_ID", "17"}, {"Type", "Coil Status"},
       {"Address", "7"}, {"NPoint", "16"}, {"PollTime", "0"}, {"OnChange", "Y"}, {"MaxError", "2"},
       {"Position", "30"}, {"Bit", "0"}},
      {{"function_code", "15"}, {"data_bytes", "2"}}}}};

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
     {{{"Enable", "Y"}, {"Community_Name", "Public"}, {"Type", "Int"}, {"Position", "7"}, {"NumBits", "16"},
       {"Description", "e"}, {"IP_Address", "10.1.2.3"}, {"Conversion", "Float"}},
      {{"size_bits", "16"}}}}};
const GridRows kSnmpWriteRows{
    kSnmpWrite,
    {{{{"Enable", "Y"}, {"Community_Name", "Private"}, {"Type", "Int"}, {"Position", "1023"}, {"Bit", "7"},
       {"NumBits", "32"}, {"Description", "w"}, {"Conversion", "Int * 10"}},
      {{"size_bits", "32"}}},
     {{{"Enable", "Y"}, {"Community_Name", "Public"}, {"Type", "String"}, {"Position", "3"}, {"NumBits", "1"},
       {"Description", "x"}},
      {{"size_bits", "8"}}}}};
const GridRows kNoSnmpWriteRows{kSnmpWrite, {}};

const GridRows kDmxRows{kDmx,
                        {{{{"Default_Value", "255"}}},
                         {{}},  // no value: 0
                         {{{"Default_Value", "0x7F"}}},
                         {{{"Default_Value", "0"}}},
                         {{{"Default_Value", "1"}}}}};

const GridRows kCanReceiveRows{
    kCanReceive,
    {{{{"Cob_Id", "2047"}, {"Type", "2.0A (11 bits)"}, {"Dimension", "8"}, {"TimeOut", "10000000"}, {"B1", "0"},
       {"B2", "1"}, {"B3", "2"}, {"B4", "3"}, {"B5", "4"}, {"B6", "5"}, {"B7", "6"}, {"B8", "1438"}}},
     {{{"Cob_Id", "0x1FFFFFFF"}, {"Type", "2.0B (29 bits)"}, {"Dimension", "2"}, {"TimeOut", "0"}, {"B1", "100"},
       {"B2", "101"}},
      {{"identifier", "2684354559"}}}}};
const GridRows kCanSendRows{
    kCanSend,
    {{{{"Cob_Id", "0"}, {"Type", "2.0A (11 bits)"}, {"Dimension", "8"}, {"RTR", "Y"}, {"Send_Type", "On Timer"},
       {"Timer_Send", "10000000"}, {"B1", "1000"}, {"B2", "1001"}, {"B3", "1002"}, {"B4", "1003"}, {"B5", "1004"},
       {"B6", "1005"}, {"B7", "1006"}, {"B8", "1007"}}},
     {{{"Cob_Id", "536870911"}, {"Type", "2.0B (29 bits)"}, {"Dimension", "1"}, {"Send_Type", "On Data Change"},
       {"Timer_Send", "100"}, {"B1", "7"}},
      {{"identifier", "2684354559"}, {"send_period", "0"}}}}};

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
const GridRows kJ1939SendRows{
    kJ1939Send,
    {{{{"Priority", "7"}, {"DP", "1"}, {"PGN", "131071"}, {"SA", "255"}, {"TP_NByte", "1785"}, {"On_Request", "Y"},
       {"On_Data_Change", "Y"}, {"On_Timer", "Y"}, {"SendTimer", "65535"}},
      {{"identifier", "520093695"}, {"multi_packet", "1"}}},
     // No byte count: a whole frame.
     {{{"Priority", "6"}, {"DP", "0"}, {"PGN", "65262"}, {"SA", "3"}}, {{"identifier", "419360259"}}}}};

const GridRows kNmeaReceiveRows{
    kNmeaReceive,
    {{{{"PGN", "131071"}, {"SA", "255"}, {"TP", "N"}, {"FP", "Y"}, {"TP_Start", "0"}, {"TP_NByte", "223"},
       {"Delete", "Y"}},
      {{"identifier", "33554431"}, {"time_out", "3000"}, {"multi_packet", "1"}}},
     {{{"PGN", "59904"}, {"SA", "0"}, {"TP", "Y"}, {"TP_Start", "1"}, {"TP_NByte", "9"}},
      {{"identifier", "15335424"}, {"multi_packet", "1"}}},
     // No start byte and byte count: the whole frame.
     {{{"PGN", "127250"}, {"SA", "5"}}, {{"identifier", "32576005"}, {"data_bytes", "8"}}}}};
const GridRows kNmeaSendRows{
    kNmeaSend,
    {{{{"Priority", "7"}, {"PGN", "131071"}, {"SA", "255"}, {"FP", "Y"}, {"TP_NByte", "223"}, {"On_Timer", "Y"},
       {"SendTimer", "65535"}},
      {{"identifier", "503316479"}, {"multi_packet", "1"}}},
     // More than a frame without fast packets: the transport protocol.
     {{{"Priority", "3"}, {"PGN", "130306"}, {"SA", "1"}, {"TP_NByte", "12"}},
      {{"identifier", "234684929"}, {"multi_packet", "1"}, {"options", "3"}}},
     {{{"Priority", "2"}, {"PGN", "126992"}, {"SA", "0"}, {"On_Data_Change", "Y"}}, {{"identifier", "166727680"}}}}};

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
const GridRows kPdoReceiveRows{
    kPdoReceive,
    {{{{"COB-ID", "2047"}, {"ADD_ID", "Y"}, {"Dimension", "8"}, {"Address_B1", "0"}, {"Address_B2", "1"},
       {"Address_B3", "2"}, {"Address_B4", "3"}, {"Address_B5", "4"}, {"Address_B6", "5"}, {"Address_B7", "6"},
       {"Address_B8", "1439"}, {"TimeOut", "100000000"}}},
     {{{"COB-ID", "0x181"}, {"Dimension", "1"}, {"Address_B1", "100"}, {"TimeOut", "0"}}}}};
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
const GridRows kNodeGuardRows{kNodeGuard,
                              {{{{"NodeID", "127"}, {"GuardTime", "65535"}, {"LifeTimeFactor", "255"}}},
                               {{{"NodeID", "1"}, {"GuardTime", "1"}}}}};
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

const GridRows kDeviceNetRows{
    kDeviceNet,
    {{{{"ID", "63"}, {"NB_IN", "65535"}, {"NB_OUT", "1"}, {"Reset_DeviceNet", "Y"}, {"Reset_PROFINET", "Y"}}},
     {{{"ID", "0"}, {"NB_IN", "0"}, {"NB_OUT", "65535"}}}}};

const GridRows kMeterNodeRows{
    kMeterNodes,
    {{{{"ID_Primary", "250"}, {"Node_ID_Type", "0"}, {"Send_SND_NKE", "1"}, {"Reset_App", "1"}, {"Node_State", "1"},
       {"Ident_Num", "1"}, {"BCDtoINT_IN", "1"}, {"Swap_IN", "1"}, {"Var_List_Type", "1"}, {"Cut_After", "4"}},
      {{"variable_count", "2"}, {"frames", "5"}}},
     // No Cut_After: the most frames.
     {{{"Enable_Node", "1"}, {"Node_ID_Type", "1"}, {"ID_Secondary", "99999999"}},
      {{"variable_count", "1"}, {"frames", "250"}}},
     {{{"Enable_Node", "0"}, {"ID_Primary", "7"}, {"Node_State", "1"}}}}};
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

// The record field that counts the used rows of a grid: a field of the main
// parameter block (of the M-Bus second block for the M-Bus agent).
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

// Every table of the fixtures, for the compile of every product code.
const GridRows* const kAllTables[] = {
    &kModbusReadRows,   &kModbusWriteRows,   &kModbusTcpReadRows, &kModbusTcpWriteRows, &kSnmpReadRows,
    &kSnmpWriteRows,    &kDmxRows,           &kCanReceiveRows,    &kCanSendRows,        &kJ1939ReceiveRows,
    &kJ1939SendRows,    &kNmeaReceiveRows,   &kNmeaSendRows,      &kSdoServerReadRows, &kSdoServerWriteRows, &kSdoClientReadRows, &kSdoClientWriteRows,
    &kPdoReceiveRows,   &kPdoTransmitRows,   &kNodeGuardRows,     &kRestartRows,        &kDeviceNetRows,
    &kMeterNodeRows,    &kMeterVariableRows,
};

// Writing the files -----------------------------------------------------------

const test::Keys kMeterKeys = {{"Meter_Baud", "6"}, {"Meter_Par", "2"}, {"Meter_Req_Delay", "250"}};

struct TableOf {
    const tables::TableEntry* table = nullptr;
    const tables::GridDescriptor* grid = nullptr;
};

TableOf table_of(sv grid_name) {
    for (const tables::TableEntry& table : tables::all_tables())
        for (const tables::GridDescriptor& grid : table.descriptor->grids)
            if (grid.name == grid_name) return {&table, &grid};
    return {};
}

app::ProjectFile file_of(const Grid& grid) {
    if (grid.name == kMeterNodes.name || grid.name == kMeterVariables.name) return app::ProjectFile::MBus;
    const TableOf found = table_of(grid.name);
    EXPECT_NE(found.table, nullptr) << grid.name;
    return found.table != nullptr ? found.table->file : app::ProjectFile::ParGen;
}

std::optional<sv> value_of(const Row& row, sv attribute) {
    for (const auto& [name, value] : row.written)
        if (name == attribute) return value;
    return std::nullopt;
}

// The attributes of the row that go into `file`.
void put_attributes(pugi::xml_node element, const Grid& grid, const Row& row, std::optional<app::ProjectFile> file) {
    for (const auto& [name, value] : row.written) {
        const auto column = std::find_if(grid.columns.begin(), grid.columns.end(),
                                         [&](const Column& c) { return c.attribute == name; });
        const std::optional<app::ProjectFile> own = column == grid.columns.end() ? std::nullopt : column->file;
        if (own == file) element.append_attribute(std::string(name).c_str()) = std::string(value).c_str();
    }
}

std::string text_of(const pugi::xml_document& document) {
    std::ostringstream out;
    document.save(out);
    return out.str();
}

// The files of the tables: each grid's rows under its section of the table's
// document; the frame info rows in their own files; the meter variables
// inside their nodes.
void write_tables(const test::Project& project, const std::vector<const GridRows*>& tables) {
    std::map<app::ProjectFile, pugi::xml_document> documents;
    const auto document = [&](app::ProjectFile file, sv root) -> pugi::xml_node {
        pugi::xml_document& doc = documents[file];
        if (!doc.document_element()) doc.append_child(std::string(root).c_str());
        return doc.document_element();
    };
    std::vector<pugi::xml_node> meter_nodes;
    for (const GridRows* rows : tables) {
        const Grid& grid = rows->grid;
        if (grid.name == kMeterNodes.name || grid.name == kMeterVariables.name) {
            pugi::xml_node root = document(app::ProjectFile::MBus, "M-Bus_Network");
            for (const Row& row : rows->rows) {
                pugi::xml_node element = row.node < 0 ? meter_nodes.emplace_back(root.append_child("Nodo"))
                                                      : meter_nodes.at(static_cast<std::size_t>(row.node))
                                                            .append_child("Variabile");
                put_attributes(element, grid, row, std::nullopt);
            }
            continue;
        }
        const TableOf found = table_of(grid.name);
        ASSERT_NE(found.table, nullptr) << grid.name;
        pugi::xml_node parent = document(found.table->file, found.table->descriptor->root);
        if (!found.grid->section.empty()) parent = parent.append_child(std::string(found.grid->section).c_str());
        const std::string row_element(found.table->descriptor->row_element);
        for (const Row& row : rows->rows) put_attributes(parent.append_child(row_element.c_str()), grid, row, std::nullopt);
        // Columns kept in a file of their own, one row element per row.
        std::set<app::ProjectFile> others;
        for (const Column& column : grid.columns)
            if (column.file) others.insert(*column.file);
        for (app::ProjectFile other : others) {
            const sv root = other == app::ProjectFile::CanRecInfo ? "Receive_Frames_Info" : "Send_Frames_Info";
            pugi::xml_node info = document(other, root);
            for (const Row& row : rows->rows) put_attributes(info.append_child("row"), grid, row, other);
        }
    }
    for (const auto& [file, doc] : documents)
        project.write(std::string(app::project_file_info(file).name), text_of(doc));
}

// The expected entries ---------------------------------------------------------

struct PartKey {
    std::string section;
    std::string part;
    auto operator<=>(const PartKey&) const = default;
};

struct ExpectedPart {
    std::map<std::size_t, Fields> entries;  // by entry number
    std::set<std::string, std::less<>> computed;
};

struct Expected {
    std::map<PartKey, ExpectedPart> parts;
    std::map<std::string, std::string> block_fields;  // field of every parameter block that has it
    std::map<std::string, std::size_t> counts;        // count field of the main block: used rows
};

bool row_used(const Grid& grid, const Row& row) {
    if (grid.enable.empty()) return true;
    const auto value = value_of(row, grid.enable);
    if (!value) return grid.used_without_enable;
    return to_upper_ascii(trim_view(*value)) == grid.enable_on;
}

void or_bit(std::string& field, int bit) {
    const std::uint64_t value = field.empty() ? 0 : std::stoull(field);
    field = std::to_string(value | (std::uint64_t{1} << bit));
}

// The value a column gives its field; nothing when the row lacks the attribute
// and the column names no value for that.
std::optional<std::string> shown(const Column& column, std::optional<sv> value) {
    if (!value) return column.absent.empty() ? std::nullopt : std::optional<std::string>(column.absent);
    switch (column.back) {
    case Back::number: {
        const auto parsed = parse_integer(trim_view(*value));
        EXPECT_TRUE(parsed.has_value()) << column.attribute << " " << *value;
        return std::to_string(parsed.value_or(-1));
    }
    case Back::text:
        return "\"" + std::string(*value) + "\"";
    case Back::ip:
        return std::string(*value);
    case Back::flag:
    case Back::choice:
        break;
    }
    const std::string upper = to_upper_ascii(trim_view(*value));
    const auto found = std::find(column.choices.begin(), column.choices.end(), upper);
    return std::to_string(found == column.choices.end() ? 0 : found - column.choices.begin());
}

Expected expected_entries(const std::vector<const GridRows*>& tables, const std::vector<sv>& not_read) {
    Expected expected;
    std::map<PartKey, std::size_t> numbers;
    std::vector<bool> nodes_used;
    for (const GridRows* rows : tables) {
        const Grid& grid = rows->grid;
        for (const auto& [name, count] : kCountFields)
            if (name == grid.name) expected.counts.try_emplace(std::string(count), 0);
        const PartKey key{std::string(grid.section), std::string(grid.part)};
        ExpectedPart& part = expected.parts[key];
        part.computed.insert(grid.computed.begin(), grid.computed.end());
        std::vector<std::uint8_t> bitmap(16, 0);
        for (std::size_t r = 0; r < rows->rows.size(); ++r) {
            const Row& row = rows->rows[r];
            bool used = row_used(grid, row);
            if (grid.name == kMeterNodes.name) nodes_used.push_back(used);
            if (row.node >= 0) used = used && nodes_used.at(static_cast<std::size_t>(row.node));
            if (grid.part.empty()) {
                if (used) bitmap[r / 8] |= static_cast<std::uint8_t>(1u << (r % 8));
                continue;
            }
            if (!used) continue;
            for (const auto& [name, count] : kCountFields)
                if (name == grid.name) ++expected.counts[std::string(count)];
            const std::size_t number = ++numbers[key];
            Fields& fields = part.entries[number];
            for (const auto& [name, value] : grid.constant) fields[std::string(name)] = value;
            for (const Column& column : grid.columns) {
                if (std::find(not_read.begin(), not_read.end(), column.attribute) != not_read.end()) continue;
                const auto value = value_of(row, column.attribute);
                Fields& target = column.part.empty()
                                     ? fields
                                     : expected.parts[{std::string(grid.section), std::string(column.part)}].entries[number];
                if (column.back == Back::flag) {
                    std::string& field = target[std::string(column.field)];
                    if (field.empty()) field = "0";
                    if (value && to_upper_ascii(trim_view(*value)) == column.on) or_bit(field, column.bit);
                    continue;
                }
                if (const auto text = shown(column, value)) target[std::string(column.field)] = *text;
            }
            for (const auto& [name, value] : row.derived) fields[std::string(name)] = value;
        }
        if (grid.part.empty()) {
            expected.parts.erase(key);
            std::string hex;
            for (std::uint8_t byte : bitmap) {
                static const char* const digits = "0123456789ABCDEF";
                hex += std::string(hex.empty() ? "" : " ") + digits[byte >> 4] + digits[byte & 15];
            }
            expected.block_fields[std::string(grid.columns.at(0).field)] = hex;
        }
    }
    return expected;
}

bool is_zero(const std::string& text) { return text == "0" || text == "0.0.0.0" || text == "\"\""; }

std::string entry_text(const Fields& fields) {
    std::string text;
    for (const auto& [name, value] : fields) text += " " + name + "=" + value;
    return text;
}

// Compares the dumped entries of one part with the expected ones: every
// field of every used row as written, every other field zero, no entry more.
void expect_part(const DumpedPart& dumped, const ExpectedPart& expected, const std::string& where) {
    std::set<std::size_t> seen;
    for (const DumpedEntry& entry : dumped.entries) {
        seen.insert(entry.number);
        const auto found = expected.entries.find(entry.number);
        const Fields dumped_fields(entry.fields.begin(), entry.fields.end());
        if (found == expected.entries.end()) {
            ADD_FAILURE() << where << ": entry " << entry.number << " comes from no row:" << entry_text(dumped_fields);
            continue;
        }
        const Fields& want = found->second;
        for (const auto& [name, value] : dumped_fields) {
            if (expected.computed.contains(name)) continue;
            const auto field = want.find(name);
            if (field == want.end())
                EXPECT_TRUE(is_zero(value)) << where << " entry " << entry.number << ": " << name << "=" << value
                                            << " where no cell of the row goes";
            else
                EXPECT_EQ(value, field->second) << where << " entry " << entry.number << ": " << name;
        }
        for (const auto& [name, value] : want)
            EXPECT_TRUE(dumped_fields.contains(name) || is_zero(value))
                << where << " entry " << entry.number << ": no field " << name << " (" << value << ")";
    }
    for (const auto& [number, want] : expected.entries) {
        if (seen.contains(number)) continue;
        // An entry that holds nothing but zeros is an empty table's entry.
        EXPECT_TRUE(std::all_of(want.begin(), want.end(), [](const auto& f) { return is_zero(f.second); }))
            << where << ": entry " << number << " is missing:" << entry_text(want);
    }
}

// Writes the project, compiles it and dumps every bank file.
std::vector<BankDump> compile_and_dump(int code, bool variable_map, const test::Keys& parameters,
                                       const std::vector<const GridRows*>& tables) {
    test::Project project;
    project.write_parameters(parameters);
    write_tables(project, tables);
    std::vector<BankDump> dumps;
    for (const BankFile& file : project.build(code)) {
        auto dump = dump_bank_file(code, variable_map, file.name, file.bytes);
        EXPECT_TRUE(dump.ok()) << file.name;
        if (!dump.ok()) continue;
        EXPECT_EQ(dump->problem, "") << file.name;
        for (const DumpedSection& section : dump->sections)
            EXPECT_EQ(section.note.find("not decoded"), std::string::npos) << file.name << " " << section.name;
        dumps.push_back(std::move(*dump));
    }
    return dumps;
}

std::optional<std::string> field_of(const DumpedFields& fields, sv name) {
    for (const auto& [n, v] : fields)
        if (n == name) return v;
    return std::nullopt;
}

// Checks every expected part and block field in the dumps.
void expect_round_trip(const std::vector<BankDump>& dumps, const Expected& expected) {
    std::set<PartKey> parts_found;
    std::size_t blocks_with_fields = 0;
    std::size_t count_blocks = 0;
    for (const BankDump& dump : dumps) {
        for (const DumpedSection& section : dump.sections) {
            const std::string where = dump.file + " " + section.name;
            if (section.name == "main parameter block" || section.name == "M-Bus second parameter block") {
                ++count_blocks;
                for (const auto& [name, count] : expected.counts)
                    EXPECT_EQ(field_of(section.fields, name).value_or("(none)"), std::to_string(count))
                        << where << ": " << name;
            }
            if (section.name.ends_with("parameter block")) {
                bool has_all = !expected.block_fields.empty();
                for (const auto& [name, value] : expected.block_fields) {
                    const auto field = field_of(section.fields, name);
                    has_all = has_all && field.has_value();
                    if (field) {
                        EXPECT_EQ(*field, value) << where << ": " << name;
                    }
                }
                blocks_with_fields += has_all ? 1 : 0;
                continue;
            }
            for (const DumpedPart& part : section.parts) {
                const PartKey key{section.name, part.name};
                const auto found = expected.parts.find(key);
                if (found == expected.parts.end()) continue;
                parts_found.insert(key);
                if (section.name == kMeterSection) {
                    EXPECT_EQ(section.note, "") << where;
                }
                expect_part(part, found->second, where + " / " + part.name);
            }
        }
    }
    for (const auto& [key, part] : expected.parts)
        EXPECT_TRUE(parts_found.contains(key)) << "no " << key.section << " / " << key.part << " in any bank file";
    if (!expected.block_fields.empty()) {
        EXPECT_GT(blocks_with_fields, 0u);
    }
    if (!expected.counts.empty()) {
        EXPECT_GT(count_blocks, 0u);
    }
}

// One product code: its parameters and the tables written for it.
struct Case {
    int code;
    bool variable_map;
    test::Keys parameters;
    std::vector<const GridRows*> tables;
    std::vector<sv> not_read = {};  // attributes the product code leaves out of its bank files
};

const std::vector<const GridRows*> kCanTables = {&kCanReceiveRows, &kCanSendRows};
const std::vector<const GridRows*> kModbusTables = {&kModbusReadRows, &kModbusWriteRows};
const std::vector<const GridRows*> kSnmpTables = {&kSnmpReadRows, &kSnmpWriteRows};
const std::vector<const GridRows*> kCanopenTables = {&kSdoServerReadRows, &kSdoServerWriteRows, &kSdoClientReadRows,
                                                     &kSdoClientWriteRows, &kPdoReceiveRows,    &kPdoTransmitRows,
                                                     &kNodeGuardRows,      &kRestartRows};

std::vector<const GridRows*> joined(std::vector<const GridRows*> a, const std::vector<const GridRows*>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(CompileDumpRoundTrip, EveryFieldOfEveryUsedRowComesBackAsWritten) {
    test::Keys meter_variable = kMeterKeys;
    meter_variable.emplace_back("SNMP_MAP", "Variable");
    const Case cases[] = {
        {0, false, {}, kCanTables},
        {1, false, {}, {&kDeviceNetRows}},
        {4, false, {}, kModbusTables, {"Format_SNMP"}},
        {6, false, {{"J1939_TIMEOUT", "5"}}, {&kJ1939ReceiveRows, &kJ1939SendRows}},
        {7, false, {{"NMEA2000_TIMEOUT", "3"}}, {&kNmeaReceiveRows, &kNmeaSendRows}},
        {8, false, {}, kCanopenTables},
        {10, false, kMeterKeys, {&kMeterNodeRows, &kMeterVariableRows}, {"Post_Operation", "Conv_Float"}},
        {11, false, {}, {&kModbusTcpReadRows, &kModbusTcpWriteRows}, {"Format_SNMP"}},
        {12, false, {}, {}},
        {16, true, {{"SNMP_MapType", "1"}}, kSnmpTables, {"Conversion"}},
        {18, false, {{"SNMP_MapType", "0"}}, kModbusTables},
        {20, true, {}, kSnmpTables, {"Conversion", "On_Command"}},
        {21, true, meter_variable, {&kMeterNodeRows, &kMeterVariableRows, &kSnmpReadRows, &kNoSnmpWriteRows},
         {"Scale", "On_Command"}},
        {22, false, {}, {&kDmxRows}},
        {29, false, {}, {&kDmxRows}},
        {31, false, {}, {}},
        {33, true, {}, joined(kCanopenTables, kSnmpTables)},
        {35, true, {}, kSnmpTables, {"On_Command"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("product code " + std::to_string(c.code));
        // Every table the product code's windows edit has rows here (the
        // trap tables are read with a variable SNMP map only).
        for (const tables::TableEntry* table : tables::tables_of(c.code))
            if (c.variable_map || table->file != app::ProjectFile::SnmpTrap) {
                EXPECT_TRUE(std::any_of(c.tables.begin(), c.tables.end(),
                                        [&](const GridRows* rows) { return file_of(rows->grid) == table->file; }))
                    << app::project_file_info(table->file).name;
            }
        expect_round_trip(compile_and_dump(c.code, c.variable_map, c.parameters, c.tables),
                          expected_entries(c.tables, c.not_read));
    }
}

// Every product code compiles completely -------------------------------------

TEST(CompileDumpRoundTrip, EverySectionSlotOfEveryRecipeHasItsEncoder) {
    for (const Recipe& recipe : recipes()) {
        std::vector<SectionKind> kinds(recipe.record_sections.begin(), recipe.record_sections.end());
        for (const auto& image : recipe.images)
            for (const ImagePart& part : image)
                if (part.kind == ImagePart::Kind::section) kinds.push_back(part.section);
        for (SectionKind kind : kinds)
            EXPECT_NE(section_slot(kind).encode, section_slot(kind).reset)
                << section_slot(kind).name << " of product code " << recipe.product_codes.front();
    }
}

TEST(CompileDumpRoundTrip, EveryProductCodeWithItsTablesFilledShowsEveryTableSection) {
    test::Keys parameters = kMeterKeys;
    parameters.insert(parameters.end(), {{"SNMP_MAP", "Variable"}, {"SNMP_MapType", "1"}, {"J1939_TIMEOUT", "2"}, {"NMEA2000_TIMEOUT", "2"}});
    for (const int code : app::product_codes()) {
        SCOPED_TRACE("product code " + std::to_string(code));
        const Recipe* recipe = recipe_for(code);
        ASSERT_NE(recipe, nullptr);
        // The files the compile reads and the tables the windows edit.
        std::set<app::ProjectFile> files;
        for (const TableRead& read : recipe->tables) files.insert(read.file);
        for (const tables::TableEntry* table : tables::tables_of(code)) {
            EXPECT_TRUE(files.contains(table->file))
                << "the compile leaves out " << app::project_file_info(table->file).name;
            files.insert(table->file);
        }
        std::vector<const GridRows*> tables;
        for (const GridRows* rows : kAllTables)
            if (files.contains(file_of(rows->grid))) tables.push_back(rows);
        const bool variable_map = recipe->snmp_map != SnmpMapRule::none;
        const std::vector<BankDump> dumps = compile_and_dump(code, variable_map, parameters, tables);

        // Each table section of the recipe holds entries of the rows.
        std::set<std::string> filled;
        for (const BankDump& dump : dumps)
            for (const DumpedSection& section : dump.sections)
                if (std::any_of(section.parts.begin(), section.parts.end(),
                                [](const DumpedPart& part) { return !part.entries.empty(); }))
                    filled.insert(section.name);
        for (const auto& image : recipe->images)
            for (const ImagePart& part : image)
                if (part.kind == ImagePart::Kind::section &&
                    (part.when == SnmpCondition::always || (part.when == SnmpCondition::variable_map) == variable_map)) {
                    EXPECT_TRUE(filled.contains(std::string(section_slot(part.section).name)))
                        << section_slot(part.section).name << " is empty";
                }
        // A section inside the parameter blocks: a field of the blocks.
        for (SectionKind kind : recipe->record_sections) {
            ASSERT_EQ(kind, SectionKind::canopen_restart);
            bool set = false;
            for (const BankDump& dump : dumps)
                for (const DumpedSection& section : dump.sections)
                    if (const auto field = field_of(section.fields, "canopen_restart"))
                        set = set || field->find_first_not_of("0 ") != std::string::npos;
            EXPECT_TRUE(set) << section_slot(kind).name << " is empty";
        }
    }
}

}  // namespace
}  // namespace braidor::compiler
