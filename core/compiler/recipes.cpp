/*
 * Builds, once, the table of compile recipes. Each row pairs product codes with a parameter group,
 * an SNMP map rule, the table files to read, the sections filled inside parameter blocks, the
 * parts of four images and the bank files written from those images. Small factories turn record
 * ids, section kinds and single bytes into ImagePart values, and shared table-file lists and the
 * M-Bus image layout are reused across rows in make_recipes. recipes() keeps the built vector in a
 * function-local static and hands out a span over it. recipe_for scans that table and returns a
 * pointer into it.
 */
#include "compiler/recipes.h"

#include <algorithm>

namespace braidor::compiler {
namespace {

using app::ProjectFile;
using S = SectionKind;
using G = ParameterGroup;

ImagePart block(RecordId record) { return {ImagePart::Kind::block, record}; }
// A section part always carries RecordId::main and byte 0; the header marks those fields as
// belonging to block and byte parts.
ImagePart section(SectionKind kind, SnmpCondition when = SnmpCondition::always) {
    return {ImagePart::Kind::section, RecordId::main, kind, 0, when};
}
// A byte part fills its section field with S::snmp_trap, the same value as the ImagePart default.
ImagePart byte(std::uint8_t value) { return {ImagePart::Kind::byte, RecordId::main, S::snmp_trap, value}; }

const ImagePart kMain = block(RecordId::main);
const ImagePart kK64 = block(RecordId::k64);

// kSnmpTrap carries SnmpCondition::always, and kSnmpTrapWhenVariable carries
// SnmpCondition::variable_map.
const TableRead kSnmpTrap{ProjectFile::SnmpTrap};
const TableRead kSnmpTrapWhenVariable{ProjectFile::SnmpTrap, SnmpCondition::variable_map};
const std::vector<TableRead> kCanFiles = {{ProjectFile::CanRecFrames}, {ProjectFile::CanSendFrames},
                                          {ProjectFile::CanRecInfo}, {ProjectFile::CanSendInfo}};
const std::vector<TableRead> kCanopenFiles = {{ProjectFile::SdoServerCanopen}, {ProjectFile::SdoClientCanopen},
                                              {ProjectFile::PdoCanopen}, {ProjectFile::ReStartCanopen},
                                              {ProjectFile::NodeGuard}};
const std::vector<TableRead> kJ1939Files = {{ProjectFile::J1939RecFrames}, {ProjectFile::J1939SendFrames}};

// Takes the list by value and returns the copy with one more read, so the shared lists stay
// unchanged; for example, with(kCanFiles, kSnmpTrap) gives five reads.
std::vector<TableRead> with(std::vector<TableRead> files, TableRead more) {
    files.push_back(more);
    return files;
}

// The M-Bus images: parameter block, byte 192 and meter section; second
// parameter block; byte 192 and meter section; SNMP section (21 only).
std::array<std::vector<ImagePart>, kImageCount> mbus_images(bool snmp_agent) {
    std::array<std::vector<ImagePart>, kImageCount> images = {{
        {block(RecordId::mbus), byte(192), section(S::mbus_meters)},
        {block(RecordId::mbus_second)},
        {byte(192), section(S::mbus_meters)},
        {},
    }};
    // For code 21, image D holds two sections with opposite conditions: the trap section under
    // variable_map and the M-Bus SNMP entries under fixed_map. For code 10, image D stays empty.
    if (snmp_agent)
        images[kImageD] = {section(S::snmp_trap, SnmpCondition::variable_map),
                           section(S::mbus_snmp_entries, SnmpCondition::fixed_map)};
    return images;
}

// Both M-Bus rows write all four images, to bank.bin through bank3.bin, image D included even when
// it has no parts.
const std::vector<WriteStep> kMBusWrites = {
    {"bank.bin", kImageA}, {"bank1.bin", kImageB}, {"bank2.bin", kImageC}, {"bank3.bin", kImageD}};

// Each row lists, in order: product codes, parameter group, SNMP map rule, table reads, record
// sections, the four images and the write steps. No product code appears in two rows, so the order
// of the rows does not change what recipe_for finds.
std::vector<Recipe> make_recipes() {
    // Shorthand for the rows whose map rule is always_variable.
    const SnmpMapRule always = SnmpMapRule::always_variable;
    // Rows differ in part order and in the images they write. Code 1 places the DeviceNet section
    // ahead of the main block, and codes 18, 30 and 1018 place the trap section ahead of it. Code
    // 12 writes image C as bank1.bin and skips the empty image B, while code 17 writes image C
    // twice, as bank1.bin and bank1_K64.bin. Codes 2, 7, 28, 9, 36, 11, 13 and 35 write only the
    // first 2048 bytes of their first file.
    return {
        {{0}, G::can, SnmpMapRule::none, kCanFiles, {},
         {{{kMain}, {section(S::can_frames)}, {kK64}, {}}},
         {{"bank1.bin", kImageA}, {"bank2.bin", kImageB}, {"bank3.bin", kImageC}}},
        {{27}, G::can, SnmpMapRule::none, kCanFiles, {},
         {{{kMain}, {section(S::can_frames)}, {}, {}}},
         {{"bank1.bin", kImageA}, {"bank2.bin", kImageB}}},
        {{15, 34}, G::can, always, with(kCanFiles, kSnmpTrap), {},
         {{{kMain, section(S::snmp_trap)}, {section(S::can_frames)}, {}, {}}},
         {{"bank1.bin", kImageA}, {"bank2.bin", kImageB}}},
        {{1}, G::devicenet_master, SnmpMapRule::none, {{ProjectFile::DNetMNet}, {ProjectFile::DNetMDefOff}}, {},
         {{{section(S::devicenet), kMain}, {}, {}, {}}},
         {{"bank.bin", kImageA}}},
        {{2}, G::devicenet_slave, SnmpMapRule::none, {}, {},
         {{{kMain}, {}, {}, {}}},
         {{"bank.bin", kImageA, true}}},
        {{3}, G::profibus, SnmpMapRule::none, {}, {},
         {{{block(RecordId::profibus)}, {}, {}, {}}},
         {{"bank.bin", kImageA}}},
        {{4, 2004}, G::modbus_master, SnmpMapRule::none, {{ProjectFile::ModbusMSetAccess}}, {},
         {{{kMain, section(S::modbus_access)}, {kK64}, {section(S::modbus_access)}, {}}},
         {{"bank.bin", kImageA}, {"bank1.bin", kImageB}, {"bank2.bin", kImageC}}},
        {{25}, G::modbus_master, SnmpMapRule::none, {{ProjectFile::ModbusMSetAccess}}, {},
         {{{kMain, section(S::modbus_access)}, {}, {}, {}}},
         {{"bank.bin", kImageA}}},
        {{18}, G::modbus_master, SnmpMapRule::map_type_key_or_no_file,
         {{ProjectFile::ModbusMSetAccess}, kSnmpTrapWhenVariable}, {},
         {{{section(S::snmp_trap), kMain, section(S::modbus_access)}, {kK64},
           {section(S::snmp_trap), section(S::modbus_access)}, {}}},
         {{"bank.bin", kImageA}, {"bank1.bin", kImageB}, {"bank2.bin", kImageC}}},
        {{1018}, G::modbus_master, always, {{ProjectFile::ModbusMSetAccess}, kSnmpTrap}, {},
         {{{section(S::snmp_trap), kMain, section(S::modbus_access)}, {kK64},
           {section(S::snmp_trap), section(S::modbus_access)}, {}}},
         {{"bank.bin", kImageA}, {"bank1.bin", kImageB}, {"bank2.bin", kImageC}}},
        {{30}, G::modbus_master, always, {{ProjectFile::ModbusMSetAccess}, kSnmpTrap}, {},
         {{{section(S::snmp_trap), kMain, section(S::modbus_access)}, {}, {}, {}}},
         {{"bank.bin", kImageA}}},
        {{5, 26}, G::modbus_slave, SnmpMapRule::none, {}, {},
         {{{kMain}, {}, {}, {}}},
         {{"bank.bin", kImageA}}},
        {{16}, G::modbus_slave, SnmpMapRule::map_type_key, {kSnmpTrapWhenVariable}, {},
         {{{kMain, section(S::snmp_trap)}, {}, {}, {}}},
         {{"bank.bin", kImageA}}},
        {{37}, G::modbus_slave, always, {kSnmpTrap}, {},
         {{{kMain, section(S::snmp_trap)}, {}, {}, {}}},
         {{"bank.bin", kImageA}}},
        {{6}, G::j1939, SnmpMapRule::none, kJ1939Files, {},
         {{{kMain}, {section(S::j1939_frames)}, {kK64}, {}}},
         {{"bank1.bin", kImageA}, {"bank2.bin", kImageB}, {"bank3.bin", kImageC}}},
        {{14}, G::j1939, SnmpMapRule::none, kJ1939Files, {},
         {{{kMain}, {section(S::j1939_frames)}, {}, {}}},
         {{"bank1.bin", kImageA}, {"bank2.bin", kImageB}}},
        {{32}, G::j1939, always, with(kJ1939Files, kSnmpTrap), {},
         {{{kMain, section(S::snmp_trap)}, {section(S::j1939_frames)}, {}, {}}},
         {{"bank1.bin", kImageA}, {"bank2.bin", kImageB}}},
        {{7, 28}, G::nmea2000, SnmpMapRule::none, {{ProjectFile::NmeaRecFrames}, {ProjectFile::NmeaSendFrames}}, {},
         {{{kMain}, {section(S::nmea_frames)}, {}, {}}},
         {{"bank1.bin", kImageA, true}, {"bank2.bin", kImageB}}},
        {{8}, G::canopen, SnmpMapRule::none, kCanopenFiles, {S::canopen_restart},
         {{{kMain, section(S::node_guarding)}, {section(S::canopen)}, {kK64},
           {section(S::canopen), section(S::node_guarding)}}},
         {{"bank1.bin", kImageA}, {"bank2.bin", kImageB}, {"bank3.bin", kImageC}, {"bank4.bin", kImageD}}},
        {{24}, G::canopen, SnmpMapRule::none, kCanopenFiles, {},
         {{{kMain}, {section(S::canopen)}, {}, {}}},
         {{"bank1.bin", kImageA}, {"bank2.bin", kImageB}}},
        {{33}, G::canopen, always, with(kCanopenFiles, kSnmpTrap), {S::canopen_restart},
         {{{kMain, section(S::node_guarding), section(S::snmp_trap)}, {section(S::canopen)}, {}, {}}},
         {{"bank1.bin", kImageA}, {"bank2.bin", kImageB}}},
        {{9, 36}, G::serial, SnmpMapRule::none, {}, {},
         {{{kMain}, {}, {kK64}, {}}},
         {{"bank.bin", kImageA, true}, {"bank_K64.bin", kImageC}}},
        {{11}, G::modbus_tcp_master, SnmpMapRule::none, {{ProjectFile::ModbusTcpMSetAccess}}, {},
         {{{kMain}, {section(S::modbus_tcp_access)}, {kK64}, {}}},
         {{"bank1.bin", kImageA, true}, {"bank2.bin", kImageB}, {"bank3.bin", kImageC}}},
        {{19}, G::modbus_tcp_master, SnmpMapRule::map_type_key,
         {{ProjectFile::ModbusTcpMSetAccess}, kSnmpTrapWhenVariable}, {},
         {{{section(S::snmp_trap), kMain, section(S::modbus_tcp_access)}, {}, {}, {}}},
         {{"bank.bin", kImageA}}},
        {{12}, G::modbus_tcp_slave, SnmpMapRule::none, {}, {},
         {{{kMain}, {}, {kK64}, {}}},
         {{"bank.bin", kImageA}, {"bank1.bin", kImageC}}},
        {{17}, G::modbus_tcp_slave, SnmpMapRule::map_type_key, {kSnmpTrapWhenVariable}, {},
         {{{kMain, section(S::snmp_trap)}, {}, {kK64}, {section(S::snmp_trap)}}},
         {{"bank.bin", kImageA}, {"bank1.bin", kImageC}, {"bank1_K64.bin", kImageC}, {"bank2_K64.bin", kImageD}}},
        {{13}, G::ethernet_ip, SnmpMapRule::none, {}, {},
         {{{kMain}, {kK64}, {}, {}}},
         {{"bank.bin", kImageA, true}, {"bank1.bin", kImageB}}},
        {{35}, G::ethernet_ip, always, {kSnmpTrap}, {},
         {{{kMain}, {kK64}, {section(S::snmp_trap)}, {}}},
         {{"bank.bin", kImageA, true}, {"bank1.bin", kImageB}, {"bank2.bin", kImageC}}},
        {{20}, G::profinet_snmp, always, {kSnmpTrap}, {},
         {{{kMain, section(S::snmp_trap)}, {}, {}, {}}},
         {{"bank.bin", kImageA}}},
        {{22}, G::dmx, SnmpMapRule::none, {{ProjectFile::DmxDefaultValues}}, {},
         {{{kK64, section(S::dmx_defaults)}, {}, {}, {}}},
         {{"bank.bin", kImageA}}},
        {{29}, G::dmx, SnmpMapRule::none, {{ProjectFile::DmxDefaultValues}}, {},
         {{{kK64}, {section(S::dmx_defaults)}, {}, {}}},
         {{"bank1.bin", kImageA}, {"bank2.bin", kImageB}}},
        {{23}, G::profibus_snmp, SnmpMapRule::none, {}, {},
         {{{kMain}, {}, {}, {}}},
         {{"bank.bin", kImageA}}},
        {{31}, G::ethernet, SnmpMapRule::none, {}, {},
         {{{block(RecordId::ethernet)}, {}, {}, {}}},
         {{"bank.bin", kImageA}}},
        {{10}, G::mbus, SnmpMapRule::none, {{ProjectFile::MBus}}, {}, mbus_images(false), kMBusWrites},
        {{21}, G::mbus, SnmpMapRule::map_text_key, {{ProjectFile::MBus}, kSnmpTrapWhenVariable}, {},
         mbus_images(true), kMBusWrites},
    };
}

}  // namespace

std::span<const Recipe> recipes() {
    // Built on the first call; the static lives until program exit, so the returned span and the
    // pointers from recipe_for stay valid. C++ makes this first initialization thread-safe.
    static const std::vector<Recipe> table = make_recipes();
    return table;
}

const Recipe* recipe_for(int product_code) {
    // Scans the table in order and returns the first row whose code list contains product_code;
    // for example, code 2004 finds the row it shares with code 4.
    for (const Recipe& recipe : recipes())
        if (std::find(recipe.product_codes.begin(), recipe.product_codes.end(), product_code) !=
            recipe.product_codes.end())
            return &recipe;
    // Reached when no row lists the code, for example code 38.
    return nullptr;
}

}  // namespace braidor::compiler
