/*
 * Holds the fixed tables behind each product variant. kSteps describes every step button,
 * kVariants gives the identity strings of each product code, and kStepLayouts lists the step rows
 * that follow the first two rows for groups of product codes. variant_for finds a code's row by
 * linear search, and Variant's methods build its window title, product link and step column from
 * these tables. step_rows assembles the column from two fixed rows plus the first layout whose
 * group holds the code, and shows_step searches that column. kProductCodes copies the codes out at
 * compile time for product_codes.
 */
#include "app/variant.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace braidor::app {
namespace {

// Each row gives the step, its control name, the UI text number of its caption (-1 together with
// fixed_caption for the two steps that have no table text) and whether a configuration is needed.
// Only New and Open need none.
constexpr StepInfo kSteps[] = {
    {Step::New, "Btn_New", 17, {}, false},
    {Step::Open, "Btn_Open", 18, {}, false},
    {Step::PrmGen, "Btn_Prm_Gen", 19, {}, true},
    {Step::CreateBin, "Btn_CreateBin", 20, {}, true},
    {Step::ProfinetXml, "Btn_PROFINET_XML", 21, {}, true},
    {Step::ProfibusGsd, "Btn_PROFIBUS_GSD", 37, {}, true},
    {Step::CanRecFrame, "Btn_CAN_Rec_Frame", 22, {}, true},
    {Step::CanSendFrame, "Btn_CAN_Send_Frame", 23, {}, true},
    {Step::CanRecInfo, "Btn_CAN_Rec_Info", 24, {}, true},
    {Step::CanSendInfo, "Btn_CAN_Send_Info", 25, {}, true},
    {Step::DNetNet, "Btn_DNet_Net", 26, {}, true},
    {Step::DNetOffset, "Btn_DNet_Offset", 27, {}, true},
    {Step::ModMSetAccess, "Btn_ModM_SetAccess", 28, {}, true},
    {Step::J1939RecFrame, "Btn_J1939_Rec_Frame", 29, {}, true},
    {Step::J1939SendFrame, "Btn_J1939_Send_Frame", 30, {}, true},
    {Step::NmeaRecFrame, "Btn_NMEA_Rec_Frame", 31, {}, true},
    {Step::NmeaSendFrame, "Btn_NMEA_Send_Frame", 32, {}, true},
    {Step::SdoServerCanopen, "Btn_SDO_Server_CANopen", 33, {}, true},
    {Step::SdoClientCanopen, "Btn_SDO_Client_CANopen", 34, {}, true},
    {Step::PdoCanopen, "Btn_PDO_CANopen", 35, {}, true},
    {Step::NodeGuardCanopen, "Btn_NodeGuard_CANopen", -1, "Set Node Guarding", true},
    {Step::ReStartDevicesCanopen, "Btn_ReStart_Devices_CANopen", -1, "ReStart Devices", true},
    {Step::CanopenEds, "Btn_CANopen_EDS", 899, {}, true},
    {Step::MBus, "Btn_MBus", 36, {}, true},
    {Step::DmxDefault, "Btn_DMX_Default", 940, {}, true},
    {Step::SnmpTrap, "Btn_SNMP_Trap", 961, {}, true},
    {Step::SnmpMib, "Btn_SNMP_MIB", 962, {}, true},
    {Step::ScanDecode, "Btn_ScanDecode", 972, {}, true},
};

// Codes run from 0 to 37 without a gap, followed by the two private-label codes, so the ascending
// order promised for product_codes holds as listed. Both private-label rows have an empty document
// code and take the hardware code of row 0.
constexpr Variant kVariants[] = {
    {0, "TK-3135", "PROFINET / CAN - Converter", "PROFINET / CAN", "GW-3135", "1.115", "DM-3135", "Quorvane"},
    {1, "TK-3137", "PROFINET / DeviceNet Master - Converter", "PROFINET / DeviceNet m", "GW-3137", "1.103", "DM-3137", "Quorvane"},
    {2, "TK-3138", "PROFINET / DeviceNet Slave - Converter", "PROFINET / DeviceNet s", "GW-3138", "1.104", "DM-3138", "Quorvane"},
    {3, "TK-3134", "PROFINET / PROFIBUS Slave - Converter", "PROFINET / PROFIBUS s", "GW-3134", "1.205", "DM-3134", "Quorvane"},
    {4, "TK-3131", "PROFINET / Modbus Master - Converter", "PROFINET / Modbus m", "GW-3131", "1.817", "DM-3131", "Quorvane"},
    {5, "TK-3132", "PROFINET / Modbus Slave - Converter", "PROFINET / Modbus s", "GW-3132", "1.207", "DM-3132", "Quorvane"},
    {6, "TK-3139", "PROFINET / J1939 - Converter", "PROFINET / J1939", "GW-3139", "1.209", "DM-3139", "Quorvane"},
    {7, "TK-3129", "PROFINET / NMEA 2000 - Converter", "PROFINET / NMEA 2000", "GW-3129", "1.004", "DM-3129", "Quorvane"},
    {8, "TK-3136", "PROFINET / CANopen - Converter", "PROFINET / CANopen", "GW-3136", "1.512", "DM-3136", "Quorvane"},
    {9, "TK-3130", "PROFINET / Serial - Converter", "PROFINET / Serial", "GW-3130", "1.101", "DM-3130", "Quorvane"},
    {10, "TK-3102", "PROFINET / M-Bus - Converter", "PROFINET / M-Bus", "GW-3102", "1.310", "DM-3102", "Quorvane"},
    {11, "TK-3140", "PROFINET / Modbus TCP Master - Converter", "PROFINET / Modbus TCP Master", "GW-3140", "1.205", "DM-3140", "Quorvane"},
    {12, "TK-3141", "PROFINET / Modbus TCP Slave - Converter", "PROFINET / Modbus TCP Slave", "GW-3141", "1.301", "DM-3141", "Quorvane"},
    {13, "TK-3145", "PROFINET / EtherNet/IP - Converter", "PROFINET / EtherNet/IP", "GW-3145", "1.101", "DM-3145", "Quorvane"},
    {14, "TK-3125", "PROFINET / J1939 - Converter", "PROFINET / J1939", "GW-3125", "1.100", "DM-3125", "Quorvane"},
    {15, "TK-3104", "CAN / SNMP - Converter", "CAN / SNMP", "GW-3104", "1.202", "DM-3104", "Quorvane"},
    {16, "TK-3110", "Modbus Slave / SNMP - Converter", "Modbus Slave / SNMP", "GW-3110", "1.103", "DM-3110", "Quorvane"},
    {17, "TK-3112", "Modbus TCP Slave / SNMP - Converter", "Modbus TCP Slave / SNMP", "GW-3112", "1.200", "DM-3112", "Quorvane"},
    {18, "TK-3109", "Modbus Master / SNMP - Converter", "Modbus Master / SNMP", "GW-3109", "1.700", "DM-3109", "Quorvane"},
    {19, "TK-3111", "Modbus TCP Master / SNMP - Converter", "Modbus TCP Master / SNMP", "GW-3111", "1.506", "DM-3111", "Quorvane"},
    {20, "TK-3142", "PROFINET Slave / SNMP - Converter", "PROFINET Slave / SNMP", "GW-3142", "1.200", "DM-3142", "Quorvane"},
    {21, "TK-3108", "M-Bus Master / SNMP Agent - Converter", "M-Bus Master / SNMP Agent", "GW-3108", "1.202", "DM-3108", "Quorvane"},
    {22, "TK-3143", "DMX / PROFINET - Converter", "DMX / PROFINET", "GW-3143", "1.002", "DM-3143", "Quorvane"},
    {23, "TK-3113", "PROFIBUS slave / SNMP Agent - Converter", "PROFIBUS slave / SNMP Agent", "GW-3113", "1.000", "DM-3113", "Quorvane"},
    {24, "TK-3123", "PROFINET / CANopen - Converter", "PROFINET / CANopen", "GW-3123", "1.000", "DM-3123", "Quorvane"},
    {25, "TK-3114", "PROFINET / Modbus Master - Converter", "PROFINET / Modbus m", "GW-3114", "1.003", "DM-3114", "Quorvane"},
    {26, "TK-3115", "PROFINET / Modbus Slave - Converter", "PROFINET / Modbus s", "GW-3115", "1.000", "DM-3115", "Quorvane"},
    {27, "TK-3120", "PROFINET / CAN - Converter", "PROFINET / CAN", "GW-3120", "1.000", "DM-3120", "Quorvane"},
    {28, "TK-3126", "PROFINET / NMEA 2000 - Converter", "PROFINET / NMEA 2000", "GW-3126", "1.002", "DM-3126", "Quorvane"},
    {29, "TK-3119", "DMX / PROFINET - Converter", "DMX / PROFINET", "GW-3119", "1.000", "DM-3119", "Quorvane"},
    {30, "TK-3116", "Modbus Master / SNMP Agent - Converter", "Modbus Master / SNMP Agent", "GW-3116", "1.002", "DM-3116", "Quorvane"},
    {31, "TK-3144", "Ethernet / PROFINET - Converter", "Ethernet / PROFINET", "GW-3144", "1.005", "DM-3144", "Quorvane"},
    {32, "TK-3107", "J1939 / SNMP Agent - Converter", "J1939 / SNMP Agent", "GW-3107", "1.001", "DM-3107", "Quorvane"},
    {33, "TK-3105", "CANopen / SNMP Agent - Converter", "CANopen / SNMP Agent", "GW-3105", "1.001", "DM-3105", "Quorvane"},
    {34, "TK-3121", "CAN / SNMP Agent - Converter", "CAN / SNMP Agent", "GW-3121", "1.000", "DM-3121", "Quorvane"},
    {35, "TK-3106", "SNMP Agent / EtherNet/IP Slave - Converter", "SNMP Agent / EtherNet/IP Slave", "GW-3106", "1.000", "DM-3106", "Quorvane"},
    {36, "TK-3118", "PROFINET / Serial - Converter", "PROFINET / Serial", "GW-3118", "1.000", "DM-3118", "Quorvane"},
    {37, "TK-3117", "Modbus Slave / SNMP Agent - Converter", "Modbus Slave / SNMP Agent", "GW-3117", "1.000", "DM-3117", "Quorvane"},
    {1018, "VM-7010 Desktop", "Modbus Master / SNMP - Converter", "Modbus Master / SNMP", "GW-3135", "1.700", "", "Velmont"},
    {2004, "TW-5520", "PROFINET / Modbus Master - Converter", "PROFINET / Modbus m", "GW-3135", "1.817", "", "Tarnwick Controls"},
};

// An immediately invoked constexpr lambda builds this copy at compile time, in the order of
// kVariants.
constexpr std::array<int, std::size(kVariants)> kProductCodes = [] {
    std::array<int, std::size(kVariants)> codes{};
    for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = kVariants[i].product_code;
    return codes;
}();

// The step rows from row 3 on, shared by the product codes of a group.
struct StepLayout {
    // step_rows stops at the first group that lists a code, so a code placed in two groups would
    // only ever get the first group's rows.
    std::initializer_list<int> product_codes;
    std::initializer_list<StepRow> rows;
};

using S = Step;
// Every code of kVariants appears in exactly one group, and every group ends with CreateBin. The
// fallback in step_rows therefore serves only codes outside the table.
const StepLayout kStepLayouts[] = {
    {{2, 5, 9, 12, 13, 26, 31, 36}, {{S::ProfinetXml, {}}, {S::CreateBin, {}}}},
    {{3}, {{S::ProfinetXml, S::ProfibusGsd}, {S::CreateBin, {}}}},
    {{23}, {{S::ProfibusGsd, {}}, {S::CreateBin, {}}}},
    {{2004}, {{S::CreateBin, {}}}},
    {{1}, {{S::DNetNet, S::DNetOffset}, {S::ProfinetXml, {}}, {S::CreateBin, {}}}},
    {{4, 11, 25}, {{S::ModMSetAccess, {}}, {S::ProfinetXml, {}}, {S::CreateBin, {}}}},
    {{10}, {{S::MBus, {}}, {S::ProfinetXml, {}}, {S::CreateBin, {}}}},
    {{22, 29}, {{S::DmxDefault, {}}, {S::ProfinetXml, {}}, {S::CreateBin, {}}}},
    {{16, 17, 35, 37}, {{S::SnmpTrap, {}}, {S::SnmpMib, {}}, {S::CreateBin, {}}}},
    {{0, 27},
     {{S::CanRecFrame, S::CanRecInfo}, {S::CanSendFrame, S::CanSendInfo}, {S::ProfinetXml, {}},
      {S::CreateBin, {}}}},
    {{6, 14},
     {{S::J1939RecFrame, {}}, {S::J1939SendFrame, {}}, {S::ProfinetXml, {}}, {S::CreateBin, {}}}},
    {{7, 28},
     {{S::NmeaRecFrame, {}}, {S::NmeaSendFrame, {}}, {S::ProfinetXml, {}}, {S::CreateBin, {}}}},
    {{18, 19, 30, 1018},
     {{S::ModMSetAccess, {}}, {S::SnmpTrap, {}}, {S::SnmpMib, {}}, {S::CreateBin, {}}}},
    {{20}, {{S::SnmpTrap, {}}, {S::ProfinetXml, {}}, {S::SnmpMib, {}}, {S::CreateBin, {}}}},
    {{21}, {{S::MBus, {}}, {S::SnmpTrap, {}}, {S::SnmpMib, {}}, {S::CreateBin, {}}}},
    {{15, 34},
     {{S::CanRecFrame, S::CanRecInfo}, {S::CanSendFrame, S::CanSendInfo}, {S::SnmpTrap, {}},
      {S::SnmpMib, {}}, {S::CreateBin, {}}}},
    {{32},
     {{S::J1939RecFrame, {}}, {S::J1939SendFrame, {}}, {S::SnmpTrap, {}}, {S::SnmpMib, {}},
      {S::CreateBin, {}}}},
    {{24},
     {{S::SdoServerCanopen, {}}, {S::SdoClientCanopen, {}}, {S::PdoCanopen, {}},
      {S::ProfinetXml, S::CanopenEds}, {S::CreateBin, {}}}},
    {{8},
     {{S::SdoServerCanopen, {}}, {S::SdoClientCanopen, {}}, {S::PdoCanopen, {}},
      {S::NodeGuardCanopen, {}}, {S::ReStartDevicesCanopen, {}}, {S::ProfinetXml, S::CanopenEds},
      {S::CreateBin, {}}}},
    {{33},
     {{S::SdoServerCanopen, {}}, {S::SdoClientCanopen, {}}, {S::PdoCanopen, {}},
      {S::NodeGuardCanopen, {}}, {S::ReStartDevicesCanopen, {}}, {S::SnmpTrap, {}},
      {S::SnmpMib, S::CanopenEds}, {S::CreateBin, {}}}},
};

bool contains(std::initializer_list<int> codes, int code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

// The span views the static array, so it stays valid for the whole run.
std::span<const StepInfo> all_steps() { return kSteps; }

const StepInfo& step_info(Step step) {
    for (const StepInfo& info : kSteps)
        if (info.step == step) return info;
    // Every enumerator has a row, so only a value outside the enumeration reaches this fallback,
    // and it gets New's row.
    return kSteps[0];
}

std::string Variant::window_title() const {
    // An unknown code gets an empty title rather than one built from empty strings. For code 0 the
    // title is the company, then " - Braidor TK-3135 - PROFINET / CAN" and one trailing blank.
    if (!known()) return {};
    std::string title(company);
    title += " - Braidor ";
    title += software_code;
    title += " - ";
    title += title_name;
    title += ' ';
    return title;
}

std::vector<StepRow> Variant::step_rows() const {
    std::vector<StepRow> rows;
    // Code 2004 has no New button: its first row is Open alone, while every other code pairs New
    // with Open.
    if (product_code == 2004)
        rows.push_back({Step::Open, {}});
    else
        rows.push_back({Step::New, Step::Open});
    // Row 2 is the parameter step alone for every code.
    rows.push_back({Step::PrmGen, {}});
    for (const StepLayout& layout : kStepLayouts) {
        // The first group containing the code wins, and its rows are appended after the two fixed
        // rows. For example, code 3 gives New|Open, PrmGen, ProfinetXml|ProfibusGsd and CreateBin.
        if (!contains(layout.product_codes, product_code)) continue;
        rows.insert(rows.end(), layout.rows.begin(), layout.rows.end());
        return rows;
    }
    // A product code outside the table keeps the default column.
    rows.push_back({Step::ProfinetXml, {}});
    // CreateBin is the last row here as well, so it ends the column for every code.
    rows.push_back({Step::CreateBin, {}});
    return rows;
}

bool Variant::shows_step(Step step) const {
    // No layout contains ScanDecode, so step_rows never lists it. It is decided here by code
    // alone: only codes 10 and 21 show it.
    if (step == Step::ScanDecode) return product_code == 10 || product_code == 21;
    // Builds the whole column on each call and checks both buttons of every row.
    for (const StepRow& row : step_rows())
        if (row.first == step || row.second == step) return true;
    return false;
}

std::string Variant::product_page_address() const {
    if (!known() || private_label()) return {};
    // The software code is appended to the query as it stands. For code 0 the query ends in
    // frompg=TK-3135.
    return "https://" + std::string(kMakerWebAddress) + "/products?frompg=" + std::string(software_code);
}

Variant variant_for(int product_code) {
    // A linear search in table order returns the first row with the code, by value.
    for (const Variant& v : kVariants)
        if (v.product_code == product_code) return v;
    // A default Variant has empty strings, so known() is false and the title, link and identity
    // strings come back empty. product_code keeps the requested code, which makes step_rows use
    // the fallback column.
    Variant unknown;
    unknown.product_code = product_code;
    return unknown;
}

bool is_known_product_code(int product_code) { return variant_for(product_code).known(); }

// The span views the compile-time copy, in kVariants order.
std::span<const int> product_codes() { return kProductCodes; }

}  // namespace braidor::app
