/*
 * Holds the fixed table of GSDML variant rows, together with the structure presets and text
 * overrides the rows point to. Every preset and override array has static storage, so the pointers
 * and spans in the rows stay valid for the life of the program. gsdml_variant scans the rows in
 * order for a product code, and gsdml_variants exposes the whole table. The writer reads a row's
 * structure flags, texts and length rule; the value reader reads its keys, default length and
 * station fallback.
 */
#include "descriptors/gsdml_variants.h"

namespace braidor::descriptors {
namespace {

// All defaults: a UTF-8 declaration, no byte order mark, first subslot 0, one application relation
// and module ident 0x00000001.
constexpr GsdmlStructure kReference{};
// Presets name only the flags they change, and the designated initializers must follow the member
// order of GsdmlStructure.
constexpr GsdmlStructure kIsoBom{.iso_8859_1_declared = true, .byte_order_mark = true};
constexpr GsdmlStructure kIso{.iso_8859_1_declared = true};
// Group A switches the module reference to AllowedInSlots, shortens the reduction ratios and uses
// the IDT_Input/IDT_Output text ids.
constexpr GsdmlStructure kIsoGroupA{.iso_8859_1_declared = true, .module_group_a = true};
// Two application relations, first subslot 1 and module ident 0x00000002, with the byte order
// mark.
constexpr GsdmlStructure kTwoArBom{.iso_8859_1_declared = true,
                                   .byte_order_mark = true,
                                   .first_subslot = 1,
                                   .two_application_relations = true,
                                   .module_ident = "0x00000002"};
// Same as kTwoArBom but without the byte order mark.
constexpr GsdmlStructure kTwoAr{.iso_8859_1_declared = true,
                                .first_subslot = 1,
                                .two_application_relations = true,
                                .module_ident = "0x00000002"};
constexpr GsdmlStructure kTwoArBomGroupA{.iso_8859_1_declared = true,
                                         .byte_order_mark = true,
                                         .first_subslot = 1,
                                         .two_application_relations = true,
                                         .module_ident = "0x00000002",
                                         .module_group_a = true};
// Caps both lengths at 250 through gsdml_limits and writes IOConfigData without MaxDataLength.
constexpr GsdmlStructure kProfibusSlave{.iso_8859_1_declared = true,
                                        .byte_order_mark = true,
                                        .first_subslot = 1,
                                        .two_application_relations = true,
                                        .module_ident = "0x00000002",
                                        .profibus_io_config = true};
// The only preset with second_module. It does not set group A, so the _1 text ids used by the
// second module are the ones write_texts defines.
constexpr GsdmlStructure kTwoModules{.iso_8859_1_declared = true,
                                     .byte_order_mark = true,
                                     .first_subslot = 1,
                                     .two_application_relations = true,
                                     .module_ident = "0x00000002",
                                     .second_module = true};

using T = GsdmlText;
// An override replaces a derived text verbatim, spaces included; every text not listed is still
// built from the row's word.
constexpr GsdmlTextOverride kSerialTexts[] = {{T::NameMPb1, "SerialPort  Slave "}};
constexpr GsdmlTextOverride kCanTexts[] = {{T::NameMPb1, "CAN"}};
// Four MODBUS texts are fixed here and the rest come from the word; for example, IDT_NAME_S_PB1
// becomes "Module of a MODBUS master" for row 4.
constexpr GsdmlTextOverride kModbusTexts[] = {{T::InfoM1, "dispositivo MODBUS"},
                                              {T::NameFap, "FAP for MODBUS"},
                                              {T::InfoFap, "Description of FAP for MODBUS"},
                                              {T::NameMPb1, "PROFIBUS slave"}};
constexpr GsdmlTextOverride kJ1939Texts[] = {{T::NameMPb1, "J1939 Slave "}};
constexpr GsdmlTextOverride kNmea2000Texts[] = {{T::NameMPb1, "NMEA2000 Slave "}};
constexpr GsdmlTextOverride kNmeaSpacedTexts[] = {{T::NameMPb1, "NMEA 2000 Slave "}};
constexpr GsdmlTextOverride kEthernetTexts[] = {{T::NameMPb1, "ETHERNET Device "}};
// The only overrides of PbInput and PbInputBit0; they are shared by product codes 8 and 24.
constexpr GsdmlTextOverride kCanopenTexts[] = {{T::InfoM1, "CANOPEN Device"},
                                               {T::NameMPb1, "CANOPEN Master "},
                                               {T::InfoSPb1, "Description of module of a CANOPEN module"},
                                               {T::PbInput, "Digital input CANOPEN module"},
                                               {T::PbInputBit0, "Digital input bit CANOPEN module"}};
// NameMPb1 is not overridden here, so product code 10 gets the derived "MBUS master " with its
// trailing space.
constexpr GsdmlTextOverride kMBusTexts[] = {{T::InfoM1, "dispositivo MBUS"},
                                            {T::NameFap, "FAP for MBUS"},
                                            {T::InfoFap, "Description of FAP for MBUS"}};
constexpr GsdmlTextOverride kModbusTcpTexts[] = {{T::InfoM1, "Modbus TCP Device"},
                                                 {T::NameFap, "FAP for Modbus TCP"},
                                                 {T::InfoFap, "Description of FAP for Modbus TCP"},
                                                 {T::InfoMPb1, "Description of Modbus TCP"},
                                                 {T::NameSPb1, "Module of a Modbus TCP"}};
constexpr GsdmlTextOverride kEtherNetIpTexts[] = {{T::NameMPb1, "EtherNet/IP"}};

// The generic PROFINET byte-count keys; rows pass them in either order as their input and output
// keys.
constexpr const char* kNbIn = "PROFINET_NB_IN";
constexpr const char* kNbOut = "PROFINET_NB_OUT";
// As a station fallback, kSerial lets PROFINET_NAME_STA be read and uses "SERIAL" only when that
// key is blank or absent. kFixed, being empty, makes the reader skip the key and always use its
// fixed name.
constexpr std::string_view kSerial = "SERIAL";
constexpr std::string_view kFixed = {};

using L = LengthRule;
// Fields in order: product code, device id, product family, order number, structure, DAP name and
// info, word W, text overrides, length rule, input key, output key, default length and station
// fallback. The first key column feeds input_length, so row 0 reads PROFINET_NB_OUT as its input
// while row 1 reads PROFINET_NB_IN. The table rules and the M-Bus output leave their unused keys
// null. Product codes run 0 to 14, then 20, 22, 24 to 29, 31 and 36; any other code has no row.
constexpr GsdmlVariant kRows[] = {
    {0, "0x0071", "GW-3135", "GW-3135-R1", &kTwoAr, "CAN", "Profinet CAN Adapter", "CAN", kCanTexts,
     L::keys, kNbOut, kNbIn, 1438, kSerial},
    {1, "0x0073", "GW-3137", "GW-3137-R1", &kTwoArBom, "DEVICENET", "Profinet DEVICENET Master Adapter",
     "DEVICENET", {}, L::keys, kNbIn, kNbOut, 1438, kFixed},
    {2, "0x0074", "GW-3138", "GW-3138-R1", &kTwoArBom, "DEVICENET", "Profinet DEVICENET Slave Adapter",
     "DEVICENET", {}, L::keys, "DNETS_NB_OUT", "DNETS_NB_IN", 455, kFixed},
    {3, "0x0076", "GW-3134", "GW-3134-R1", &kProfibusSlave, "PROFIBUSslave", "PROFIBUS Adapter",
     "PROFIBUSSlave", {}, L::keys, "PROFIBUS_SLAVE_NB_OUT", "PROFIBUS_SLAVE_NB_IN", 0, kFixed},
    {4, "0x0078", "GW-3131", "GW-3131-R1", &kTwoArBomGroupA, "Serial", "Profinet MODBUS Master Adapter",
     "MODBUS master", kModbusTexts, L::keys, "MODBUS_MASTER_NB_OUT", "MODBUS_MASTER_NB_IN", 512, kSerial},
    {5, "0x0079", "GW-3132", "GW-3132-R1", &kIsoGroupA, "Serial", "Profinet MODBUS Slave Adapter",
     "MODBUS Slave", kModbusTexts, L::keys, "MODBUS_SLAVE_NB_OUT", "MODBUS_SLAVE_NB_IN", 512, "gw-3132"},
    {6, "0x007A", "GW-3139", "GW-3139", &kIsoBom, "J1939Device", "Profinet J1939 Adapter", "J1939",
     kJ1939Texts, L::j1939_tables, nullptr, nullptr, 1, kSerial},
    {7, "0x007B", "GW-3129", "GW-3129", &kIsoBom, "NMEA2000Device", "Profinet NMEA2000 Adapter", "NMEA2000",
     kNmea2000Texts, L::nmea_tables, nullptr, nullptr, 1, kSerial},
    {8, "0x007F", "GW-3136", "GW-3136", &kTwoArBom, "CANOPEN", "Profinet CANOPEN Adapter", "CANOPEN",
     kCanopenTexts, L::keys, kNbOut, kNbIn, 1440, kFixed},
    {9, "0x0080", "GW-3130", "GW-3130", &kReference, "Serial", "Profinet SerialPort  Adapter", "SerialPort ",
     kSerialTexts, L::keys, kNbIn, kNbOut, 500, kSerial},
    {10, "0x0081", "GW-3102", "GW-3102-R2", &kTwoArBom, "MBmaster", "Profinet MBUS master Adapter",
     "MBUS master", kMBusTexts, L::m_bus, kNbOut, nullptr, 1439, "devicefl"},
    {11, "0x00D5", "GW-3140", "GW-3140", &kTwoModules, "TCPmaster", "Modbus TCP Master Adapter",
     "Modbus TCP Master", kModbusTcpTexts, L::keys, "MODBUS_TCP_MASTER_NB_OUT", "MODBUS_TCP_MASTER_NB_IN", 512,
     kSerial},
    {12, "0x00D6", "GW-3141", "GW-3141-R1", &kTwoArBom, "TCPSlave", "Modbus TCP Slave Adapter",
     "ModBusTCPSlave", {}, L::keys, "MODBUS_TCP_Slave_NB_OUT", "MODBUS_TCP_Slave_NB_IN", 512, kSerial},
    {13, "0x0073", "GW-3145", "GW-3145-R1", &kTwoArBom, "EtherNet/IP", "Profinet EtherNet/IP Adapter",
     "EtherNet/IP", kEtherNetIpTexts, L::keys, kNbOut, kNbIn, 496, kFixed},
    {14, "0x00E7", "GW-3125", "GW-3125", &kTwoArBom, "J1939Device", "Profinet J1939 Adapter", "J1939",
     kJ1939Texts, L::j1939_tables, nullptr, nullptr, 1, kFixed},
    {20, "0x00E8", "GW-3142", "GW-3142-R1", &kTwoArBom, "SNMPAgent", "SNMP Agent Adapter", "SNMPAgent", {},
     L::keys, kNbIn, kNbOut, 1024, kSerial},
    {22, "0x012B", "GW-3143", "GW-3143-R1", &kTwoArBom, "DMXSlave", "DMX Adapter", "DMXSlave", {}, L::dmx,
     kNbOut, kNbIn, 512, kFixed},
    {24, "0x0151", "GW-3123", "GW-3123", &kTwoArBom, "CANOPEN", "Profinet CANOPEN Adapter", "CANOPEN",
     kCanopenTexts, L::keys, kNbOut, kNbIn, 1440, kSerial},
    {25, "0x01AB", "GW-3114", "GW-3114", &kTwoArBomGroupA, "Serial", "Profinet MODBUS Master Adapter",
     "MODBUS master", kModbusTexts, L::keys, "MODBUS_MASTER_NB_OUT", "MODBUS_MASTER_NB_IN", 512, kSerial},
    {26, "0x01AC", "GW-3115", "GW-3115", &kIsoGroupA, "Serial", "Profinet MODBUS Slave Adapter",
     "MODBUS Slave", kModbusTexts, L::keys, "MODBUS_SLAVE_NB_OUT", "MODBUS_SLAVE_NB_IN", 512, "gw-3132"},
    {27, "0x01BF", "GW-3120", "GW-3120", &kTwoAr, "CAN", "Profinet CAN Adapter", "CAN", kCanTexts, L::keys,
     kNbOut, kNbIn, 1438, kSerial},
    {28, "0x01E1", "GW-3126", "GW-3126", &kIso, "NMEA2000Device", "Profinet NMEA 2000 Adapter", "NMEA 2000",
     kNmeaSpacedTexts, L::nmea_tables, nullptr, nullptr, 1, kSerial},
    {29, "0x028A", "GW-3119", "GW-3119", &kTwoArBom, "DMXSlave", "DMX Adapter", "DMXSlave", {}, L::dmx, kNbOut,
     kNbIn, 512, kFixed},
    {31, "0x0247", "GW-3144", "GW-3144", &kIsoBom, "ETHERNETDevice", "Profinet ETHERNET Adapter", "ETHERNET",
     kEthernetTexts, L::keys, kNbOut, kNbIn, 512, kSerial},
    {36, "0x01C5", "GW-3118", "GW-3118", &kReference, "Serial", "Profinet SerialPort  Adapter", "SerialPort ",
     kSerialTexts, L::keys, kNbIn, kNbOut, 500, kSerial},
};

}  // namespace

// Scans in table order and returns the first match. The product codes in the table are unique, so
// the order does not change the result. A code without a row yields nullptr, which generate_gsdml
// turns into a refusal.
const GsdmlVariant* gsdml_variant(int product_code) {
    for (const GsdmlVariant& row : kRows)
        if (row.product_code == product_code) return &row;
    return nullptr;
}

// Returns the whole table in row order, as a view of static storage.
std::span<const GsdmlVariant> gsdml_variants() { return kRows; }

}  // namespace braidor::descriptors
