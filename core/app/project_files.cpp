/*
 * Maps each project file to its file name and to the product codes that use it, and derives a
 * project's file paths from a product code and folder; ProjectFiles::path asks uses_project_file,
 * which reads the table through project_file_info.
 */
#include "app/project_files.h"

#include <algorithm>

namespace braidor::app {
namespace {

constexpr int kCan[] = {0, 15, 27, 34};
constexpr int kDeviceNetMaster[] = {1};
constexpr int kModbusMaster[] = {4, 18, 25, 30, 1018, 2004};
constexpr int kModbusTcpMaster[] = {11, 19};
constexpr int kJ1939[] = {6, 14, 32};
constexpr int kNmea[] = {7, 28};
constexpr int kCanopen[] = {8, 24, 33};
constexpr int kMBus[] = {10, 21};
constexpr int kDmx[] = {22, 29};

// Rows must stay in the order of the ProjectFile enum, because project_file_info indexes this
// array with the enum's value.
constexpr ProjectFileInfo kFiles[] = {
    {ProjectFile::ParGen, "ParGen.xml", {}},
    {ProjectFile::CanRecFrames, "CAN_Rec_Frames.xml", kCan},
    {ProjectFile::CanSendFrames, "CAN_Send_Frames.xml", kCan},
    {ProjectFile::CanRecInfo, "CAN_Rec_Info.xml", kCan},
    {ProjectFile::CanSendInfo, "CAN_Send_Info.xml", kCan},
    {ProjectFile::DNetMNet, "DNETM_Net.xml", kDeviceNetMaster},
    {ProjectFile::DNetMDefOff, "DNETM_DefOff.xml", kDeviceNetMaster},
    {ProjectFile::ModbusMSetAccess, "ModbusM_SetAccess.xml", kModbusMaster},
    {ProjectFile::ModbusTcpMSetAccess, "ModbusTCPM_SetAccess.xml", kModbusTcpMaster},
    {ProjectFile::J1939RecFrames, "J1939_Rec_Frames.xml", kJ1939},
    {ProjectFile::J1939SendFrames, "J1939_Send_Frames.xml", kJ1939},
    {ProjectFile::NmeaRecFrames, "NMEA_Rec_Frames.xml", kNmea},
    {ProjectFile::NmeaSendFrames, "NMEA_Send_Frames.xml", kNmea},
    {ProjectFile::SdoServerCanopen, "SDO_Server_CANopen.xml", kCanopen},
    {ProjectFile::SdoClientCanopen, "SDO_Client_CANopen.xml", kCanopen},
    {ProjectFile::PdoCanopen, "PDO_CANopen.xml", kCanopen},
    {ProjectFile::ReStartCanopen, "ReStart_CANopen.xml", kCanopen},
    {ProjectFile::NodeGuard, "NodeGuard.xml", kCanopen},
    {ProjectFile::MBus, "M_Bus.xml", kMBus},
    {ProjectFile::DmxDefaultValues, "DMX_Default_Values.xml", kDmx},
    {ProjectFile::SnmpTrap, "SNMP_Trap.xml", {}},
};

}  // namespace

std::span<const ProjectFileInfo> all_project_files() { return kFiles; }

const ProjectFileInfo& project_file_info(ProjectFile file) {
    return kFiles[static_cast<std::size_t>(file)];
}

bool uses_project_file(int product_code, ProjectFile file) {
    const ProjectFileInfo& info = project_file_info(file);
    // ParGen and SnmpTrap have no code list and so belong to every code; e.g. code 15 uses the CAN
    // files through kCan but not NodeGuard, whose list kCanopen lacks 15.
    return info.product_codes.empty() ||
           std::find(info.product_codes.begin(), info.product_codes.end(), product_code) !=
               info.product_codes.end();
}

// Default construction leaves the product code -1 and the folder empty, so path gives nothing for
// every file.
ProjectFiles::ProjectFiles(int product_code, std::filesystem::path project_folder)
    : product_code_(product_code), folder_(std::move(project_folder)) {}

std::optional<std::filesystem::path> ProjectFiles::path(ProjectFile file) const {
    // An empty folder means no active configuration and so no path, even for ParGen.xml, unlike
    // parameter_file, which always joins the name.
    if (folder_.empty() || !uses_project_file(product_code_, file)) return std::nullopt;
    return folder_ / project_file_info(file).name;
}

}  // namespace braidor::app
