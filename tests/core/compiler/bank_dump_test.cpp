// The bank dump reads back what the compile wrote: every field of every
// parameter block and table entry, by name. Rebuilding the bytes from the
// dumped texts gives the file back, so nothing is left out or misread.

#include <gtest/gtest.h>

#include <cstdlib>

#include "compiler/bank_dump.h"
#include "compiler/canopen_sections.h"
#include "compiler/pgn_frame_sections.h"
#include "compiler/can_frame_sections.h"
#include "compiler/devicenet_section.h"
#include "compiler/bank_layout.h"
#include "compiler/mbus_meter_section.h"
#include "core/compiler/compiler_test_support.h"

namespace braidor::compiler {
namespace {

using test::Bytes;

// The bytes of one field from its dumped text (the inverse of field_text).
void put_field(Bytes& bytes, const NamedField& field, const std::string& text) {
    // Writes at field.offset within bytes; the caller sizes bytes to cover the whole layout.
    auto at = bytes.begin() + field.offset;
    switch (field.type) {
    case FieldType::number:
    case FieldType::zero:
        // Numbers go through test::put. A zero field up to four bytes wide does too, while a wider
        // zero field falls through to the hex-byte form at the end.
        if (field.width <= 4 || field.type == FieldType::number) {
            test::put(bytes, {field.offset, field.width, std::stoull(text)});
            return;
        }
        break;
    case FieldType::number_msb_first: {
        // Most significant byte first: width 2 and value 0x1234 give 0x12, then 0x34.
        const std::uint64_t value = std::stoull(text);
        for (std::size_t i = 0; i < field.width; ++i)
            at[i] = static_cast<std::uint8_t>(value >> (8 * (field.width - 1 - i)));
        return;
    }
    case FieldType::ipv4:
    case FieldType::ipv4_reversed: {
        // The text is four dotted decimal octets. For the last octet find returns npos, so substr
        // takes the rest of the text.
        std::uint8_t octets[4];
        std::size_t from = 0;
        for (auto& octet : octets) {
            const std::size_t dot = text.find('.', from);
            octet = static_cast<std::uint8_t>(std::stoul(text.substr(from, dot - from)));
            from = dot + 1;
        }
        for (std::size_t i = 0; i < 4; ++i) at[i] = field.type == FieldType::ipv4 ? octets[i] : octets[3 - i];
        return;
    }
    case FieldType::text: {
        std::size_t k = 0;
        // The text is quoted, so the loop runs from index 1 to size - 2 and skips the quotes. A
        // backslash starts a four-character escape whose last two characters are hex digits for
        // one byte. k counts the bytes written.
        for (std::size_t i = 1; i + 1 < text.size(); ++i, ++k) {
            if (text[i] == '\\') {
                at[k] = static_cast<std::uint8_t>(std::stoul(text.substr(i + 2, 2), nullptr, 16));
                i += 3;
            } else {
                at[k] = static_cast<std::uint8_t>(text[i]);
            }
        }
        return;
    }
    case FieldType::bytes:
        break;
    }
    // Byte form: two hex digits per byte, three characters apart, as in "05 00 00".
    for (std::size_t i = 0; i < field.width; ++i) at[i] = static_cast<std::uint8_t>(std::stoul(text.substr(3 * i, 2), nullptr, 16));
}

// Builds the bytes of a whole entry or block from its dumped fields. It starts from zeros, writes
// each named field at its place, and records a failure for any name the layout does not know. Any
// byte that no dumped field covers stays zero, so the comparison also shows that the dump left
// nothing non-zero out.
Bytes rebuild(std::span<const NamedField> layout, std::size_t size, const DumpedFields& fields) {
    Bytes bytes(size, 0);
    for (const auto& [name, value] : fields) {
        const auto field = std::find_if(layout.begin(), layout.end(), [&](const NamedField& f) { return f.name == name; });
        EXPECT_NE(field, layout.end()) << name;
        if (field != layout.end()) put_field(bytes, *field, value);
    }
    return bytes;
}

// Finds the parameter-block record whose block_name matches the section name; table sections get
// none.
std::optional<RecordId> record_of(const std::string& name) {
    for (RecordId id : {RecordId::main, RecordId::k64, RecordId::profibus, RecordId::ethernet, RecordId::mbus,
                        RecordId::mbus_second})
        if (block_name(id) == name) return id;
    return std::nullopt;
}

// For each product code, every parameter block in every built bank file must have a correct
// checksum and must rebuild from its fields.
TEST(BankDump, EveryParameterBlockReadsBackWholeForATableOfProductCodes) {
    // Product codes across the variants, including 1018 beyond the low range.
    for (int code : {0, 1, 4, 8, 10, 12, 16, 21, 22, 31, 33, 35, 3, 9, 18, 1018}) {
        test::Project project;
        project.write_parameters({{"PROFINET_NAME_STA", "plant-7"}, {"PROFINET_IP1", "192"}, {"PROFINET_IP2", "168"},
                                  {"PROFINET_IP3", "0"}, {"PROFINET_IP4", "10"}, {"SNMP_VERSION1", "1"},
                                  {"SNMP_NAME", "agent"}, {"SERIAL_BAUDRATE", "19200"}, {"Meter_Baud", "5"},
                                  {"Meter_Par", "0"}, {"Meter_Req_Delay", "100"}});
        std::size_t blocks = 0;
        // build gives every bank file the project compiles to for this code.
        for (const BankFile& file : project.build(code)) {
            const auto dump = dump_bank_file(code, false, file.name, file.bytes);
            ASSERT_TRUE(dump.ok()) << code << " " << file.name;
            EXPECT_EQ(dump->problem, "") << code << " " << file.name;
            for (const DumpedSection& section : dump->sections) {
                const auto record = record_of(section.name);
                if (!record) continue;
                // Only parameter blocks are counted and rebuilt here; the table sections are
                // covered by the tests below.
                ++blocks;
                // The note must report the block's checksum as correct.
                EXPECT_NE(section.note.find("(correct)"), std::string::npos) << code << " " << section.note;
                // Only the first 2044 bytes of the block are rebuilt from its fields and compared.
                const Bytes content(file.bytes.begin() + static_cast<std::ptrdiff_t>(section.offset),
                                    file.bytes.begin() + static_cast<std::ptrdiff_t>(section.offset + 2044));
                EXPECT_EQ(rebuild(record_fields(*record), 2044, section.fields), content)
                    << code << " " << file.name << " " << section.name;
            }
        }
        EXPECT_GT(blocks, 0u) << code;
    }
}

// The formatted text names the file and each field, with addresses in dotted form and texts
// quoted.
TEST(BankDump, BlockFieldsAreShownByName) {
    test::Project project;
    project.write_parameters({{"PROFINET_NAME_STA", "plant-7"}, {"PROFINET_IP1", "192"}, {"PROFINET_IP2", "168"},
                              {"PROFINET_IP3", "0"}, {"PROFINET_IP4", "10"}});
    const Bytes bank = project.bank(9, "bank.bin");
    const auto dump = dump_bank_file(9, false, "bank.bin", bank);
    ASSERT_TRUE(dump.ok());
    const std::string text = format_bank_dump(*dump);
    // rfind at 0 checks that the text starts with the file heading followed by the main block's
    // line.
    EXPECT_EQ(text.rfind("bank.bin: 2048 bytes\n[main parameter block] offset 0, 2048 bytes, checksum 0x", 0), 0u) << text;
    // The four PROFINET_IP parameters appear as one dotted field.
    EXPECT_NE(text.find("\n  first_side.ip = 192.168.0.10\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n  station_name = \"plant-7\"\n"), std::string::npos) << text;
}

// The Modbus access table built for product 4 must give back, for every row, each value written in
// the XML and the exact 32 bytes of the entry.
TEST(BankDump, ModbusAccessEntriesGiveBackEveryFieldOfEveryRow) {
    test::Project project;
    std::string rows;
    // Five rows whose values differ from row to row, so a field read from the wrong row or offset
    // would not match.
    for (int i = 0; i < 5; ++i)
        rows += "<row Enable=\"Y\" Slave_ID=\"" + std::to_string(10 + i) + "\" Type=\"Holding Register\" Address=\"" +
                std::to_string(1000 + i) + "\" NPoint=\"" + std::to_string(1 + i) + "\" PollTime=\"" +
                std::to_string(500 * i) + "\" MaxError=\"" + std::to_string(i) + "\" Position=\"" +
                std::to_string(2 * i) + "\" Bit=\"0\" Swap=\"N\" Swap_Word=\"Y\" Mnemonic=\"\"/>";
    project.write("ModbusM_SetAccess.xml",
                  "<EtherNetIP_to_Modbus><Modbus_Read>" + rows + "</Modbus_Read><Modbus_Write/></EtherNetIP_to_Modbus>");
    for (const BankFile& file : project.build(4)) {
        const auto dump = dump_bank_file(4, false, file.name, file.bytes);
        ASSERT_TRUE(dump.ok());
        EXPECT_EQ(dump->problem, "");
        for (const DumpedSection& section : dump->sections) {
            if (section.name != "Modbus access section") continue;
            ASSERT_EQ(section.parts.size(), 1u);
            const DumpedPart& part = section.parts[0];
            ASSERT_EQ(part.entry_count, 5u);
            ASSERT_EQ(part.entries.size(), 5u);
            for (std::size_t i = 0; i < 5; ++i) {
                const DumpedFields& f = part.entries[i].fields;
                const auto value = [&](const char* name) {
                    for (const auto& [n, v] : f)
                        if (n == name) return v;
                    return std::string("(none)");
                };
                EXPECT_EQ(value("slave_id"), std::to_string(10 + i));
                EXPECT_EQ(value("start_address"), std::to_string(1000 + i));
                EXPECT_EQ(value("points"), std::to_string(1 + i));
                EXPECT_EQ(value("poll_time"), std::to_string(500 * i));
                EXPECT_EQ(value("max_errors"), std::to_string(i));
                EXPECT_EQ(value("position"), std::to_string(2 * i));
                // Holding Register maps to function code 3 in every row, and each point is two
                // bytes, so row i with 1 + i points has 2 × (1 + i) data bytes.
                EXPECT_EQ(value("function_code"), "3");
                EXPECT_EQ(value("data_bytes"), std::to_string(2 * (1 + i)));
                EXPECT_EQ(value("options"), "8");
                // Entries are 32 bytes each, starting at the section offset.
                const auto entry = std::span(file.bytes).subspan(section.offset + 32 * i, 32);
                EXPECT_EQ(rebuild(modbus_access_entry().fields, 32, f), Bytes(entry.begin(), entry.end()));
            }
        }
    }
}

TEST(BankDump, ModbusTcpAccessEntriesReadBackWhole) {
    test::Project project;
    project.write("ModbusTCPM_SetAccess.xml",
                  "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read><row IP_Address=\"192.168.0.10\" Port=\"1502\" "
                  "Slave_ID=\"7\" Type=\"Coil Status\" Address=\"9\" NPoint=\"12\" PollTime=\"250\" MaxError=\"2\" "
                  "Position=\"4\" Bit=\"3\"/></Modbus_Read><Modbus_Write><row IP_Address=\"10.1.2.3\" "
                  "Slave_ID=\"1\" Type=\"Holding Register\" Address=\"5\" NPoint=\"2\" PollTime=\"0\" OnChange=\"Y\" "
                  "MaxError=\"0\" Position=\"6\" Bit=\"0\"/></Modbus_Write></PROFINET_Master_to_Modbus_TCP_Master>");
    // For product 11 this table goes into bank2.bin, which holds only this one section.
    const Bytes bank = project.bank(11, "bank2.bin");
    const auto dump = dump_bank_file(11, false, "bank2.bin", bank);
    ASSERT_TRUE(dump.ok());
    EXPECT_EQ(dump->problem, "");
    ASSERT_EQ(dump->sections.size(), 1u);
    const DumpedPart& part = dump->sections[0].parts.at(0);
    // The part spans 960 entries; only the two in use are dumped.
    EXPECT_EQ(part.entry_count, 960u);
    ASSERT_EQ(part.entries.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto entry = std::span(bank).subspan(32 * i, 32);
        EXPECT_EQ(rebuild(modbus_tcp_access_entry().fields, 32, part.entries[i].fields), Bytes(entry.begin(), entry.end()));
    }
    EXPECT_EQ(part.entries[0].fields.at(8), (std::pair<std::string, std::string>{"ip_address", "192.168.0.10"}));
    // The write row gives no Port, so it reads back as 502. Port is field 7 of the layout and the
    // address is field 8.
    EXPECT_EQ(part.entries[1].fields.at(7), (std::pair<std::string, std::string>{"port", "502"}));
}

TEST(BankDump, SnmpTrapEntriesReadBackWhole) {
    test::Project project;
    project.write("SNMP_Trap.xml",
                  "<SNMP><SNMP_Trap_Read><row Enable=\"Y\" Community_Name=\"Public\" Type=\"Int\" On_Change=\"Y\" "
                  "Time=\"500\" Position=\"12\" Bit=\"3\" NumBits=\"16\" Description=\"Temp\" "
                  "IP_Address=\"192.168.0.10\"/></SNMP_Trap_Read><SNMP_Trap_Write><row Enable=\"Y\" "
                  "Community_Name=\"Private\" Type=\"String\" Position=\"4\" NumBits=\"2\" "
                  "Description=\"Name\"/></SNMP_Trap_Write></SNMP>");
    // Product 20's bank holds the trap section as its second section.
    const Bytes bank = project.bank(20, "bank.bin");
    const auto dump = dump_bank_file(20, false, "bank.bin", bank);
    ASSERT_TRUE(dump.ok());
    EXPECT_EQ(dump->problem, "");
    ASSERT_EQ(dump->sections.size(), 2u);
    const DumpedSection& section = dump->sections[1];
    EXPECT_EQ(section.name, "SNMP trap section");
    ASSERT_EQ(section.parts.size(), 2u);
    for (std::size_t p = 0; p < 2; ++p) {
        EXPECT_EQ(section.parts[p].entry_count, 256u);
        ASSERT_EQ(section.parts[p].entries.size(), 1u);
        // The read and write parts each span 256 entries of 48 bytes, so the write part starts 256
        // × 48 = 12288 bytes into the section.
        const auto entry = std::span(bank).subspan(section.offset + p * 256 * 48, 48);
        EXPECT_EQ(rebuild(snmp_trap_entry().fields, 48, section.parts[p].entries[0].fields),
                  Bytes(entry.begin(), entry.end()));
    }
    // ip_address is the last field of the trap layout.
    EXPECT_EQ(section.parts[0].entries[0].fields.back(),
              (std::pair<std::string, std::string>{"ip_address", "192.168.0.10"}));
}

// Table entries that are all zero are not dumped, and the size of a file that does not fit its
// sections is reported.
TEST(BankDump, EmptyEntriesOfFixedSectionsAreLeftOutAndOddLengthsReported) {
    test::Project project;
    // Channel 1 is 0, so it is an empty entry and left out; only channel 2 is dumped.
    project.write("DMX_Default_Values.xml",
                  "<DMX_Default_Values><Row Default_Value=\"0\"/><Row Default_Value=\"7\"/></DMX_Default_Values>");
    const Bytes bank = project.bank(22, "bank.bin");
    const auto dump = dump_bank_file(22, false, "bank.bin", bank);
    ASSERT_TRUE(dump.ok());
    ASSERT_EQ(dump->sections.size(), 2u);
    EXPECT_EQ(dump->sections[1].name, "DMX default section");
    EXPECT_EQ(dump->sections[1].parts.at(0).entry_count, 512u);
    const auto& channels = dump->sections[1].parts.at(0).entries;
    ASSERT_EQ(channels.size(), 1u);
    // Entry numbers count from 1, so the second channel is number 2.
    EXPECT_EQ(channels[0].number, 2u);
    EXPECT_EQ(channels[0].fields, (DumpedFields{{"default_value", "7"}}));

    // Product 19's bank has three sections. The SNMP write part and the 960-entry table hold
    // nothing, so they dump no entries but still give their sizes.
    const Bytes agent = project.bank(19, "bank.bin");
    const auto agent_dump = dump_bank_file(19, false, "bank.bin", agent);
    ASSERT_TRUE(agent_dump.ok());
    EXPECT_EQ(agent_dump->problem, "");
    // Every section of this bank is decoded.
    EXPECT_EQ(format_bank_dump(*agent_dump).find("not decoded"), std::string::npos);
    ASSERT_EQ(agent_dump->sections.size(), 3u);
    const auto& snmp = agent_dump->sections[0];
    ASSERT_EQ(snmp.parts.size(), 2u);
    EXPECT_EQ(snmp.parts[0].name, "read entries");
    EXPECT_EQ(snmp.parts[1].entry_count, 256u);
    EXPECT_TRUE(snmp.parts[1].entries.empty());
    EXPECT_EQ(agent_dump->sections[2].parts.at(0).entry_count, 960u);
    EXPECT_TRUE(agent_dump->sections[2].parts.at(0).entries.empty());

    Bytes longer = project.bank(9, "bank.bin");
    // One byte after the last section is named as a problem, while the dump itself still succeeds.
    longer.push_back(0);
    EXPECT_EQ(dump_bank_file(9, false, "bank.bin", longer)->problem, "1 bytes after the last section");
    const Bytes shorter(100, 0);
    // A file too short for its block is still dumped, with the section noted as cut short.
    EXPECT_EQ(dump_bank_file(9, false, "bank.bin", shorter)->sections.at(0).note, "cut short");
    // A file name that product 9 does not produce gives no dump at all.
    EXPECT_FALSE(dump_bank_file(9, false, "bank7.bin", shorter).ok());
}


// The J1939 receive and send entries rebuild from their fields, and the send entry's identifier is
// packed from its parts.
TEST(BankDump, J1939FrameEntriesReadBackWhole) {
    test::Project project;
    project.write("J1939_Rec_Frames.xml",
                  "<Frames><row DP=\"1\" PGN=\"61444\" SA=\"3\" TP=\"Y\" TP_Start=\"2\" TP_NByte=\"20\" "
                  "Delete=\"N\" OnRequest=\"Y\" OnReq_Time=\"250\"/></Frames>");
    project.write("J1939_Send_Frames.xml",
                  "<Frames><row Priority=\"6\" DP=\"0\" PGN=\"65262\" SA=\"3\" TP_NByte=\"12\" On_Request=\"N\" "
                  "On_Data_Change=\"Y\" On_Timer=\"N\" SendTimer=\"\"/></Frames>");
    std::size_t found = 0;
    for (const BankFile& file : project.build(6)) {
        const auto dump = dump_bank_file(6, false, file.name, file.bytes);
        ASSERT_TRUE(dump.ok());
        EXPECT_EQ(dump->problem, "");
        for (const DumpedSection& section : dump->sections) {
            if (section.name != "J1939 frame section") continue;
            ++found;
            ASSERT_EQ(section.parts.size(), 2u);
            const EntryLayout* layouts[] = {&pgn_receive_entry(), &pgn_send_entry()};
            for (std::size_t p = 0; p < 2; ++p) {
                EXPECT_EQ(section.parts[p].entry_count, 512u);
                ASSERT_EQ(section.parts[p].entries.size(), 1u);
                // The parts span 512 entries of 32 bytes each, so the send part starts 512 × 32 =
                // 16384 bytes into the section.
                const auto entry = std::span(file.bytes).subspan(section.offset + p * 512 * 32, 32);
                EXPECT_EQ(rebuild(layouts[p]->fields, 32, section.parts[p].entries[0].fields),
                          Bytes(entry.begin(), entry.end()));
            }
            // The first field of the send entry is the packed identifier: priority 6 shifted by 26
            // gives 402653184, PGN 65262 shifted by 8 gives 16707072, and source address 3 is
            // added, for 419360259.
            EXPECT_EQ(section.parts[1].entries[0].fields.at(0).second, "419360259");
        }
    }
    EXPECT_GT(found, 0u);
}

// Each dumped entry of a section, rebuilt from its texts, gives back its
// bytes; the parts follow each other with the given layouts.
void expect_entries_read_back(const DumpedSection& section, const Bytes& file,
                              std::initializer_list<const EntryLayout*> layouts) {
    // One layout is needed for each part, in the same order.
    ASSERT_EQ(section.parts.size(), layouts.size()) << section.name;
    std::size_t at = section.offset;
    auto layout = layouts.begin();
    for (const DumpedPart& part : section.parts) {
        for (const DumpedEntry& entry : part.entries) {
            // Entry numbers count from 1, so entry n lies n - 1 entry sizes after the start of its
            // part.
            const auto bytes = std::span(file).subspan(at + (entry.number - 1) * (*layout)->size, (*layout)->size);
            EXPECT_EQ(rebuild((*layout)->fields, (*layout)->size, entry.fields), Bytes(bytes.begin(), bytes.end()))
                << section.name << " " << part.name << " " << entry.number;
        }
        // The next part starts after all entry_count slots of this part, whether they are used or
        // not.
        at += part.entry_count * (*layout)->size;
        ++layout;
    }
    // Together the parts must fill the section exactly.
    EXPECT_EQ(at, section.offset + section.size) << section.name;
}

// Returns the value of the first field with that name, or "(none)", so that a missing field shows
// up in the failed comparison.
std::string value_of(const DumpedFields& fields, std::string_view name) {
    for (const auto& [n, v] : fields)
        if (n == name) return v;
    return "(none)";
}

// Two received frames with their info rows and one sent frame make a 3-entry CAN frame section;
// every field of each entry is checked by value and by its bytes.
TEST(BankDump, CanFrameEntriesGiveBackEveryFieldOfEveryRow) {
    test::Project project;
    // The second frame's identifier is written in "$" hex.
    project.write("CAN_Rec_Frames.xml",
                  "<PROFINET_to_Receive_CAN><Receive_Frames>"
                  "<row Cob_Id=\"385\" Type=\"2.0A (11 bits)\" Dimension=\"2\" TimeOut=\"1000\" Mnemonic=\"\"/>"
                  "<row Cob_Id=\"$1FFFFFFF\" Type=\"2.0B (29 bits)\" Dimension=\"8\" TimeOut=\"7\" Mnemonic=\"\"/>"
                  "</Receive_Frames></PROFINET_to_Receive_CAN>");
    project.write("CAN_Rec_Info.xml",
                  "<Receive_Frames_Info><row B1=\"10\" B2=\"11\" B3=\"65535\" B4=\"65535\" B5=\"65535\" "
                  "B6=\"65535\" B7=\"65535\" B8=\"65535\"/><row B1=\"1\" B2=\"2\" B3=\"3\" B4=\"4\" B5=\"5\" "
                  "B6=\"6\" B7=\"7\" B8=\"1438\"/></Receive_Frames_Info>");
    project.write("CAN_Send_Frames.xml",
                  "<PROFINET_to_Send_CAN><Send_Frames><row Cob_Id=\"2047\" Type=\"2.0A (11 bits)\" Dimension=\"1\" "
                  "RTR=\"Y\" Send_Type=\"On Timer\" Timer_Send=\"250\" Mnemonic=\"\"/></Send_Frames></PROFINET_to_Send_CAN>");
    std::size_t found = 0;
    for (const BankFile& file : project.build(0)) {
        const auto dump = dump_bank_file(0, false, file.name, file.bytes);
        ASSERT_TRUE(dump.ok());
        EXPECT_EQ(dump->problem, "") << file.name;
        for (const DumpedSection& section : dump->sections) {
            if (section.name == "main parameter block" || section.name == "K64 parameter block") {
                // Three frames in all, two received and one sent, are counted in both parameter
                // blocks.
                EXPECT_EQ(value_of(section.fields, "can_frame_count"), "3") << section.name;
            }
            if (section.name != "CAN frame section") continue;
            ++found;
            expect_entries_read_back(section, file.bytes, {&can_frame_entry()});
            const DumpedPart& part = section.parts.at(0);
            EXPECT_EQ(part.entry_count, 3u);
            ASSERT_EQ(part.entries.size(), 3u);
            // The second value is 0x1FFFFFFF plus 2147483648, meaning bit 31 is set on top of the
            // 29-bit identifier; the 11-bit frames have no such bit.
            const char* identifiers[] = {"385", "2684354559", "2047"};
            const char* periods[] = {"0", "0", "250"};
            const char* time_outs[] = {"1000", "7", "0"};
            const char* flags[] = {"0", "0", "17"};
            const char* data_bytes[] = {"2", "8", "1"};
            // The sent frame has no info row, so its byte positions read 65535, the same value
            // written for the unused bytes of the first info row.
            const char* first_positions[] = {"10", "1", "65535"};
            const char* last_positions[] = {"65535", "1438", "65535"};
            for (std::size_t i = 0; i < 3; ++i) {
                const DumpedFields& f = part.entries[i].fields;
                EXPECT_EQ(value_of(f, "identifier"), identifiers[i]) << i;
                EXPECT_EQ(value_of(f, "send_period"), periods[i]) << i;
                EXPECT_EQ(value_of(f, "time_out"), time_outs[i]) << i;
                EXPECT_EQ(value_of(f, "send_flags"), flags[i]) << i;
                EXPECT_EQ(value_of(f, "data_bytes"), data_bytes[i]) << i;
                EXPECT_EQ(value_of(f, "byte_1_position"), first_positions[i]) << i;
                EXPECT_EQ(value_of(f, "byte_8_position"), last_positions[i]) << i;
            }
        }
    }
    EXPECT_EQ(found, 1u);
}

// DeviceNet nodes and their input and output maps are dumped as four parts: node records, one
// reserved entry and two map tables.
TEST(BankDump, DeviceNetNodesAndMapWordsGiveBackEveryField) {
    test::Project project;
    project.write("DNETM_Net.xml",
                  "<DNET_Net><row ID=\"5\" NB_IN=\"3\" NB_OUT=\"1\" Reset_DeviceNet=\"Y\" Reset_PROFINET=\"N\" "
                  "Mnemonic=\"\"/><row ID=\"9\" NB_IN=\"1\" NB_OUT=\"2\" Reset_DeviceNet=\"N\" "
                  "Reset_PROFINET=\"Y\" Mnemonic=\"\"/></DNET_Net>");
    project.write("DNETM_DefOff.xml",
                  "<Define_Offset><Nodo_DNET><ByteIN><row Offset=\"0\"/><row Offset=\"None\"/><row Offset=\"2\"/>"
                  "</ByteIN><ByteOUT><row Offset=\"7\"/></ByteOUT></Nodo_DNET><Nodo_DNET><ByteIN><row Offset=\"3\"/>"
                  "</ByteIN><ByteOUT><row Offset=\"8\"/><row Offset=\"9\"/></ByteOUT></Nodo_DNET></Define_Offset>");
    const Bytes bank = project.bank(1, "bank.bin");
    const auto dump = dump_bank_file(1, false, "bank.bin", bank);
    ASSERT_TRUE(dump.ok());
    EXPECT_EQ(dump->problem, "");
    ASSERT_EQ(dump->sections.size(), 2u);
    const DumpedSection& section = dump->sections[0];
    EXPECT_EQ(section.name, "DeviceNet section");
    expect_entries_read_back(section, bank,
                             {&devicenet_node_entry(), &devicenet_reserve(), &devicenet_map_word(), &devicenet_map_word()});
    ASSERT_EQ(section.parts.size(), 4u);
    // A node table of 64 entries, one reserved entry, and two map tables of 1536 words each.
    EXPECT_EQ(section.parts[0].entry_count, 64u);
    EXPECT_EQ(section.parts[1].entry_count, 1u);
    EXPECT_TRUE(section.parts[1].entries.empty());
    EXPECT_EQ(section.parts[2].entry_count, 1536u);
    EXPECT_EQ(section.parts[3].entry_count, 1536u);
    ASSERT_EQ(section.parts[0].entries.size(), 2u);
    // in_position and out_position are running totals of the earlier nodes' NB_IN and NB_OUT: node
    // 5 has 3 in and 1 out, so node 9 starts at 3 and 1. Reset_PROFINET alone gives reset_bits 2;
    // Reset_DeviceNet alone gives 1.
    EXPECT_EQ(section.parts[0].entries[1].fields,
              (DumpedFields{{"id", "9"}, {"bytes_in", "1"}, {"bytes_out", "2"}, {"reset_bits", "2"},
                            {"in_position", "3"}, {"out_position", "1"}}));
    EXPECT_EQ(value_of(section.parts[0].entries[0].fields, "reset_bits"), "1");
    const auto words = [](const DumpedPart& part) {
        std::vector<std::string> texts;
        for (const DumpedEntry& entry : part.entries)
            texts.push_back(value_of(entry.fields, "source") + ">" + value_of(entry.fields, "position"));
        return texts;
    };
    // The source is the node ID × 1024 plus the row within its list, so node 9's second output row
    // gives 9 × 1024 + 1 = 9217.
    EXPECT_EQ(words(section.parts[2]), (std::vector<std::string>{"5120>0", "5122>2", "9216>3"}));
    EXPECT_EQ(words(section.parts[3]), (std::vector<std::string>{"5120>7", "9216>8", "9217>9"}));
    const DumpedSection& block = dump->sections[1];
    // Two input words from node 5 and one from node 9 make 3; one output word from node 5 and two
    // from node 9 also make 3.
    EXPECT_EQ(value_of(block.fields, "devicenet_node_count"), "2");
    EXPECT_EQ(value_of(block.fields, "devicenet_in_words"), "3");
    EXPECT_EQ(value_of(block.fields, "devicenet_out_words"), "3");
}

// One row in each CANopen table, plus node guarding and restart flags, must read back as named
// fields and exact bytes for products 8 and 33.
TEST(BankDump, CanopenEntriesGiveBackEveryFieldOfEveryRow) {
    test::Project project;
    project.write("SDO_Server_CANopen.xml",
                  "<EtherNetIP_to_SDO_CANopen><SDO_Read><row Index=\"0x2001\" SubIndex=\"2\" NByte=\"2\" "
                  "Address_B1=\"7\" Address_B2=\"8\"/></SDO_Read><SDO_Write><row Index=\"0x2002\" SubIndex=\"0\" "
                  "NByte=\"1\" Address_B1=\"9\"/></SDO_Write></EtherNetIP_to_SDO_CANopen>");
    project.write("SDO_Client_CANopen.xml",
                  "<EtherNetIP_to_SDO_CANopen><SDO_Read><row Device_ID=\"3\" Index=\"0x1017\" SubIndex=\"0\" "
                  "NByte=\"4\" Poll_Time=\"250\" Address_B1=\"1\" Address_B2=\"2\" Address_B3=\"3\" "
                  "Address_B4=\"4\"/></SDO_Read><SDO_Write><row Device_ID=\"4\" Index=\"0x1400\" SubIndex=\"1\" "
                  "NByte=\"1\" Poll_Time=\"0\" On_Change=\"Y\" Address_B1=\"6\"/></SDO_Write>"
                  "</EtherNetIP_to_SDO_CANopen>");
    project.write("PDO_CANopen.xml",
                  "<EtherNetIP_to_SDO_CANopen><Receive_PDO><row COB-ID=\"0x181\" ADD_ID=\"Y\" Dimension=\"2\" "
                  "Address_B1=\"10\" Address_B2=\"11\" TimeOut=\"300\"/></Receive_PDO><Transmit_PDO><row "
                  "COB-ID=\"0x201\" ADD_ID=\"N\" Dimension=\"1\" Address_B1=\"12\" Send_Time=\"50\" "
                  "On_Change=\"Y\" EnableSync=\"N\"/></Transmit_PDO></EtherNetIP_to_SDO_CANopen>");
    project.write("NodeGuard.xml",
                  "<Node_Guarding><row NodeID=\"5\" GuardTime=\"1000\" LifeTimeFactor=\"3\"/></Node_Guarding>");
    project.write("ReStart_CANopen.xml", "<Enable_ReStart_CANopen><row Enable_ReStart=\"Y\"/><row "
                                         "Enable_ReStart=\"N\"/><row Enable_ReStart=\"Y\"/></Enable_ReStart_CANopen>");
    using F = DumpedFields;
    // Hex indexes and COB-IDs read back in decimal, so 0x2001 gives 8193 and 0x181 gives 385.
    // Fields the XML leaves out read as 0.
    const std::vector<std::pair<std::string, F>> canopen = {
        {"SDO server read", F{{"index", "8193"}, {"subindex", "2"}, {"device_id", "0"}, {"poll_time", "0"},
                              {"address_b1", "7"}, {"address_b2", "8"}, {"address_b3", "0"}, {"address_b4", "0"},
                              {"byte_count", "2"}, {"kind", "0"}}},
        {"SDO server write", F{{"index", "8194"}, {"subindex", "0"}, {"device_id", "0"}, {"poll_time", "0"},
                               {"address_b1", "9"}, {"address_b2", "0"}, {"address_b3", "0"}, {"address_b4", "0"},
                               {"byte_count", "1"}, {"kind", "1"}}},
        {"SDO client read", F{{"index", "4119"}, {"subindex", "0"}, {"device_id", "3"}, {"poll_time", "250"},
                              {"address_b1", "1"}, {"address_b2", "2"}, {"address_b3", "3"}, {"address_b4", "4"},
                              {"byte_count", "4"}, {"kind", "0"}}},
        {"SDO client write", F{{"index", "5120"}, {"subindex", "1"}, {"device_id", "4"}, {"poll_time", "0"},
                               {"address_b1", "6"}, {"address_b2", "0"}, {"address_b3", "0"}, {"address_b4", "0"},
                               {"byte_count", "1"}, {"kind", "3"}}},
        {"receive PDO", F{{"cob_id", "385"}, {"time", "300"}, {"address_b1", "10"}, {"address_b2", "11"},
                          {"address_b3", "0"}, {"address_b4", "0"}, {"address_b5", "0"}, {"address_b6", "0"},
                          {"address_b7", "0"}, {"address_b8", "0"}, {"data_bytes", "2"}, {"kind", "4"}}},
        {"transmit PDO", F{{"cob_id", "513"}, {"time", "50"}, {"address_b1", "12"}, {"address_b2", "0"},
                           {"address_b3", "0"}, {"address_b4", "0"}, {"address_b5", "0"}, {"address_b6", "0"},
                           {"address_b7", "0"}, {"address_b8", "0"}, {"data_bytes", "1"}, {"kind", "3"}}},
    };
    // The entry counts of the six CANopen parts, 32 bytes each, so the parts start 0, 16384,
    // 32768, 40960, 49152 and 53248 bytes into the section.
    const std::size_t sizes[] = {512, 512, 256, 256, 128, 128};
    const F guarding{{"guard_time_ms", "1000"}, {"node_id", "5"}, {"life_time_factor", "3"}};

    for (const int code : {8, 33}) {
        std::size_t canopen_sections = 0, guarding_sections = 0, main_blocks = 0;
        for (const BankFile& file : project.build(code)) {
            const auto dump = dump_bank_file(code, true, file.name, file.bytes);
            ASSERT_TRUE(dump.ok());
            EXPECT_EQ(dump->problem, "") << code << " " << file.name;
            for (const DumpedSection& section : dump->sections) {
                if (section.name == "main parameter block") {
                    ++main_blocks;
                    const F& f = section.fields;
                    // The restart flags of three nodes, Y, N, Y, set bits 0 and 2 of the first
                    // byte, which gives 05.
                    EXPECT_NE(std::find(f.begin(), f.end(), F::value_type{"canopen_restart", "05 00 00 00 00 00 00 00 "
                                                                                              "00 00 00 00 00 00 00 00"}),
                              f.end()) << code;
                    EXPECT_NE(std::find(f.begin(), f.end(), F::value_type{"node_guard_count", "1"}), f.end()) << code;
                    for (const char* count : {"sdo_server_read", "sdo_server_write", "sdo_client_read",
                                              "sdo_client_write", "receive_pdo", "transmit_pdo"})
                        EXPECT_NE(std::find(f.begin(), f.end(),
                                            F::value_type{std::string("canopen_counts.") + count, "1"}),
                                  f.end())
                            << code << " " << count;
                }
                if (section.name == "CANopen section") {
                    ++canopen_sections;
                    ASSERT_EQ(section.parts.size(), 6u);
                    std::size_t at = section.offset;
                    for (std::size_t p = 0; p < 6; ++p) {
                        const DumpedPart& part = section.parts[p];
                        EXPECT_EQ(part.name, canopen[p].first);
                        EXPECT_EQ(part.entry_count, sizes[p]);
                        ASSERT_EQ(part.entries.size(), 1u) << part.name;
                        EXPECT_EQ(part.entries[0].number, 1u);
                        EXPECT_EQ(part.entries[0].fields, canopen[p].second) << code << " " << part.name;
                        const EntryLayout& layout = p < 4 ? sdo_entry() : pdo_entry();
                        const auto entry = std::span(file.bytes).subspan(at, 32);
                        EXPECT_EQ(rebuild(layout.fields, 32, part.entries[0].fields), Bytes(entry.begin(), entry.end()));
                        at += 32 * sizes[p];
                    }
                }
                if (section.name == "node guarding section") {
                    ++guarding_sections;
                    ASSERT_EQ(section.parts.size(), 1u);
                    EXPECT_EQ(section.parts[0].entry_count, 128u);
                    ASSERT_EQ(section.parts[0].entries.size(), 1u);
                    EXPECT_EQ(section.parts[0].entries[0].fields, guarding);
                    const auto entry = std::span(file.bytes).subspan(section.offset, 4);
                    EXPECT_EQ(rebuild(node_guard_entry().fields, 4, guarding), Bytes(entry.begin(), entry.end()));
                }
            }
        }
        EXPECT_EQ(main_blocks, 1u) << code;
        // Product 8 writes the CANopen and node guarding sections into two bank files, product 33
        // into one.
        EXPECT_EQ(canopen_sections, code == 8 ? 2u : 1u) << code;
        EXPECT_EQ(guarding_sections, code == 8 ? 2u : 1u) << code;
    }
}

namespace mbus_round_trip {

// Three nodes: node 3 with three variables of which two are enabled, node 4 with only a disabled
// variable, and a node addressed by its secondary ID 12345678.
const char* const kNetwork =
    "<M-Bus_Network>"
    "<Nodo ID_Primary=\"3\" Node_State=\"1\" Ident_Num=\"1\" Cut_After=\"4\" NS_OnTimer=\"1\" NS_Timer=\"9\" "
    "NS_Desc=\"state\" IN_IP_Add=\"10.0.0.7\">"
    "<Variabile Enable=\"1\" Desc=\"a\" Type=\"21\" Fun_Field=\"1\" Dim=\"7\" Length=\"6\" VIF_ASCII=\"m3/h\" "
    "Scale=\"1\" StoNumber=\"77\" Post_Operation=\"4\" Var_Community_Name=\"public\"/>"
    "<Variabile Enable=\"0\" Desc=\"b\" Type=\"0\" Fun_Field=\"0\" Dim=\"2\"/>"
    "<Variabile Enable=\"1\" Desc=\"c\" Type=\"20\" Fun_Field=\"2\" Dim=\"5\" TP_Mod_Regs=\"1\" Tariff=\"12\"/>"
    "</Nodo>"
    "<Nodo ID_Primary=\"4\" Node_State=\"1\"><Variabile Enable=\"0\" Desc=\"d\" Type=\"0\" Fun_Field=\"0\" "
    "Dim=\"0\"/></Nodo>"
    "<Nodo Node_ID_Type=\"1\" ID_Secondary=\"12345678\" Var_List_Type=\"1\">"
    "<Variabile Enable=\"1\" Desc=\"e\" Type=\"21\" Fun_Field=\"0\" Dim=\"1\" VIF_ASCII=\"kWh\" Unit=\"3\"/>"
    "</Nodo></M-Bus_Network>";

// Copy of size bytes starting at offset at.
Bytes part_of(const Bytes& bytes, std::size_t at, std::size_t size) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
}

// Numeric value of the named field; a missing field is recorded as a failure and read as 0.
std::uint64_t number_field(const DumpedFields& fields, const std::string& name) {
    for (const auto& [n, v] : fields)
        if (n == name) return std::stoull(v);
    ADD_FAILURE() << "no field " << name;
    return 0;
}

}  // namespace mbus_round_trip

TEST(BankDump, MBusMeterSectionsAndSnmpEntriesReadBackWhole) {
    using namespace mbus_round_trip;
    struct Variant {
        int code;
        const char* map;
        bool variable_map;
    };
    // Product 10, product 21, and product 21 again with the variable SNMP map.
    for (const Variant& v : {Variant{10, "Fixed", false}, Variant{21, "Fixed", false}, Variant{21, "Variable", true}}) {
        SCOPED_TRACE(std::to_string(v.code) + " " + v.map);
        test::Project project;
        project.write_parameters({{"Meter_Baud", "6"}, {"Meter_Par", "2"}, {"Meter_Req_Delay", "250"},
                                  {"SNMP_MAP", v.map}, {"PROFINET_NB_OUT", "300"}});
        project.write("M_Bus.xml", kNetwork);
        std::size_t meter_sections = 0, snmp_entries = 0;
        for (const BankFile& file : project.build(v.code)) {
            const auto dump = dump_bank_file(v.code, v.variable_map, file.name, file.bytes);
            ASSERT_TRUE(dump.ok());
            EXPECT_EQ(dump->problem, "") << file.name;
            const std::string text = format_bank_dump(*dump);
            EXPECT_EQ(text.find("not decoded"), std::string::npos) << text;
            for (const DumpedSection& section : dump->sections) {
                // Each of these entries is a 48-byte trap record, laid end to end from the section
                // offset.
                if (section.name == "M-Bus SNMP entries") {
                    ++snmp_entries;
                    ASSERT_EQ(section.parts.at(0).entries.size(), 5u);  // state, identification, three values
                    for (std::size_t i = 0; i < 5; ++i)
                        EXPECT_EQ(rebuild(snmp_trap_entry().fields, 48, section.parts[0].entries[i].fields),
                                  part_of(file.bytes, section.offset + 48 * i, 48));
                }
                if (section.name != "M-Bus meter section") continue;
                ++meter_sections;
                EXPECT_EQ(section.note, "") << text;
                EXPECT_EQ(rebuild(meter_section_header().fields, 8, section.fields), part_of(file.bytes, section.offset, 8));
                ASSERT_EQ(section.parts.size(), 4u) << text;
                const DumpedPart& nodes = section.parts[0];
                const DumpedPart& variables = section.parts[1];
                const DumpedPart& texts = section.parts[2];
                const DumpedPart& trailer = section.parts[3];
                ASSERT_EQ(nodes.entries.size(), 2u);  // the node without an enabled variable is left out
                ASSERT_EQ(variables.entries.size(), 3u);
                // The size of the variable record depends on the product code.
                const EntryLayout& variable = meter_variable_record(v.code);
                for (std::size_t i = 0; i < 2; ++i)
                    EXPECT_EQ(rebuild(meter_node_record().fields, 23, nodes.entries[i].fields),
                              part_of(file.bytes, section.offset + 8 + 23 * i, 23));
                for (std::size_t i = 0; i < 3; ++i)
                    EXPECT_EQ(rebuild(variable.fields, variable.size, variables.entries[i].fields),
                              part_of(file.bytes, section.offset + 8 + 46 + variable.size * i, variable.size));
                EXPECT_EQ(number_field(nodes.entries[1].fields, "address"), 12345678u);
                EXPECT_EQ(number_field(nodes.entries[0].fields, "frames"), 5u);
                ASSERT_EQ(texts.entries.size(), 2u);
                EXPECT_EQ(texts.entries[0].number, 1u);
                EXPECT_EQ(texts.entries[0].fields, (DumpedFields{{"vif_ascii", "\"m3/h\""}}));
                // Texts are numbered by enabled variable: the first and third carry a unit text
                // and the second does not, so the numbers are 1 and 3.
                EXPECT_EQ(texts.entries[1].number, 3u);
                EXPECT_EQ(texts.entries[1].fields, (DumpedFields{{"vif_ascii", "\"kWh\""}}));
                const std::size_t trailer_at = number_field(section.fields, "trailer_position");
                EXPECT_EQ(rebuild(meter_trailer().fields, 26, trailer.entries.at(0).fields),
                          part_of(file.bytes, trailer_at, 26));
                // The 26-byte trailer ends the file.
                EXPECT_EQ(trailer_at + 26, file.bytes.size());
                EXPECT_EQ(number_field(trailer.entries[0].fields, "node_count"), 2u);
            }
        }
        // Each build of every variant yields two meter sections.
        EXPECT_EQ(meter_sections, 2u);
        EXPECT_EQ(snmp_entries, v.code == 21 && !v.variable_map ? 1u : 0u);
    }
}

// Each case damages a good meter section by one byte or by its length. The dump must still
// succeed, and the section's note must name what does not fit.
TEST(BankDump, AMeterSectionThatDoesNotHoldTogetherIsNamedNotReadPastItsEnd) {
    test::Project project;
    project.write_parameters({{"Meter_Baud", "6"}, {"Meter_Par", "2"}, {"Meter_Req_Delay", "250"}});
    project.write("M_Bus.xml", mbus_round_trip::kNetwork);
    // A correct bank2.bin for product 10; each case below changes a copy of it.
    const Bytes good = project.bank(10, "bank2.bin");
    struct Case {
        const char* name;
        std::size_t size;
        std::size_t at;
        std::uint8_t value;
        const char* note;
    };
    const Case cases[] = {
        {"cut in the header", 5, 0, 0, "cut short"},
        {"trailer position past the end", good.size(), 5, 0xF0, "the trailer position lies outside the section"},
        {"first variable record misplaced", good.size(), 9 + 7, 33, "the node records do not end where"},
        {"too many variables", good.size(), 9 + 5, 200, "the variable records run past the trailer position"},
        {"text outside the text area", good.size(), 9 + 46 + 21, 0xFF, "the text of variable 1 lies outside"},
        {"bytes after the section", good.size() + 3, 0, 0, "3 bytes after the trailer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = good;
        // A longer size adds zero bytes at the end, and a shorter size cuts the file.
        bytes.resize(c.size, 0);
        // An offset of 0 marks a case that only changes the length, so byte 0 itself is never
        // altered.
        if (c.at != 0) bytes[c.at] = c.value;
        const auto dump = dump_bank_file(10, false, "bank2.bin", bytes);
        ASSERT_TRUE(dump.ok());
        ASSERT_EQ(dump->sections.size(), 2u);
        // The note is matched on part of its text, so it need only contain the expected words.
        EXPECT_NE(dump->sections[1].note.find(c.note), std::string::npos) << dump->sections[1].note;
    }
}

}  // namespace
}  // namespace braidor::compiler
