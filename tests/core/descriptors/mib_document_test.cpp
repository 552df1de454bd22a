/*
 * Checks the MIB text that generate_mib builds from a project folder. Each test makes a scratch
 * project with a product code, writes SNMP_Trap.xml into it (and for code 21 also ParGen.xml or
 * M_Bus.xml), then reads the generated document back. The document is split on CR LF, and most
 * checks look either for one whole line with has_line or for the absence of a name. Other tests
 * call the lower steps directly: read_mib_lists for the entries taken from the files,
 * mib_object_names for the names made from descriptions, mib_quoted_text for descriptions, and
 * has_mib and mib_target for variants and output paths.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/project_files.h"
#include "descriptors/mib_generator.h"
#include "descriptors/mib_variants.h"
#include "descriptors/mib_writer.h"
#include "mbus/network_file.h"
#include "support/test_support.h"

namespace braidor::descriptors {
namespace {
namespace fs = std::filesystem;

// A scratch folder paired with a product code. files() and document() both read that folder, so
// whatever a test writes there before calling document() is exactly what the generator sees.
struct Project {
    test::ScratchDir folder;
    int product_code;

    explicit Project(int code) : product_code(code) {}
    app::ProjectFiles files() const { return app::ProjectFiles(product_code, folder.path()); }
    // Writes SNMP_Trap.xml with the given row markup inside the read section and the write
    // section, replacing any earlier file of that name.
    void snmp_table(const std::string& read_rows, const std::string& write_rows) const {
        test::write_file(folder / "SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Read>" + read_rows +
                                                       "</SNMP_Trap_Read><SNMP_Trap_Write>" + write_rows +
                                                       "</SNMP_Trap_Write></SNMP_Trap>");
    }
    // If generation fails, this marks the current test failed and returns an empty string, so the
    // later line checks also fail instead of reading a missing result.
    std::string document() const {
        const auto bytes = generate_mib(product_code, files());
        EXPECT_TRUE(bytes.ok()) << (bytes.ok() ? "" : bytes.failure().message);
        return bytes.ok() ? *bytes : std::string();
    }
};

// Builds one table row with a fixed community name, position, bit and width; only the enable flag,
// description and type vary. They are pasted in unescaped, so a caller who wants a quote in the
// description passes markup such as &quot;.
std::string row(const std::string& enable, const std::string& description, const std::string& type) {
    return "<row Enable=\"" + enable + "\" Community_Name=\"Public\" Type=\"" + type + "\" Position=\"0\" Bit=\"0\" "
           "NumBits=\"8\" Description=\"" + description + "\"/>";
}

// Splits on CR LF only. For "a\r\nb\r\n" the loop yields "a" and "b" and leaves start at 6, the
// document size. Text after the last CR LF is not returned, and the check below reports it.
std::vector<std::string> lines_of(const std::string& document) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = document.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(document.substr(start, end - start));
    EXPECT_EQ(start, document.size()) << "the last line does not end in CR LF";
    return lines;
}

// Matches whole lines only. The added leading CR LF lets the first line match, and the trailing CR
// LF in the pattern keeps "temp1" from matching inside a longer line such as "temp10 ...". A last
// line without CR LF is never found.
bool has_line(const std::string& document, const std::string& line) {
    return ("\r\n" + document).find("\r\n" + line + "\r\n") != std::string::npos;
}

// Compares the whole document for a stored table against a stored expected file. The ASSERT stops
// on an empty or missing expected file, which would otherwise show only as one long mismatch.
TEST(MibDocument, SmallTableMatchesTheExpectedFileWhole) {
    const Project project(16);
    const fs::path data = fs::path(BRAIDOR_TEST_DATA_DIR) / "mib";
    fs::copy_file(data / "SNMP_Trap-small.xml", project.folder / "SNMP_Trap.xml");
    const std::string expected = test::read_file(data / "GW-3110-small.mib");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(project.document(), expected);
}

TEST(MibDocument, CountedRowsAndTheirNumbers) {
    // No counted rows: the trap nodes and END follow the fixed buffer lines.
    for (const bool file : {false, true}) {
        const Project project(17);
        if (file) project.snmp_table(row("N", "temp1", "Int"), row("N", "out1", "Int"));
        const std::vector<std::string> lines = lines_of(project.document());
        // The last four lines must be the closing bufferout node, the trap nodes and END. This
        // holds both with no file and with a file whose rows are all disabled.
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
                  (std::vector<std::string>{" bufferoutval OBJECT IDENTIFIER::= { bufferout 9 }",
                                            "traps OBJECT IDENTIFIER::= { application 2 }",
                                            " trapsval OBJECT IDENTIFIER::= { traps 1 }", "END"}));
    }

    // "y" and " Y " count, disabled rows and a row without Enable (which the
    // converter does not send) do not and leave no gap in the numbers; a row
    // after an empty community name still counts.
    const Project project(18);
    // Read rows: off1 and off2 disabled, temp1 enabled with a lower-case type, one enabled by " Y
    // " with an empty community and description, and off3 without Enable. The write rows are level
    // and speed. Only temp1 and the empty-description row count, as read objects 1 and 2.
    project.snmp_table(row("N", "off1", "Int") + row("y", "temp1", "int") + row("N", "off2", "Int") +
                           "<row Enable=\" Y \" Community_Name=\"\" Type=\"String\" Description=\"\"/>" +
                           "<row Community_Name=\"Public\" Type=\"Int\" Position=\"0\" Bit=\"0\" Description=\"off3\"/>",
                       row("Y", "level", "STRING") + row("Y", "speed", "INT"));
    const std::string document = project.document();
    // The empty description gets the fallback name bufferinval2, and each counted read row also
    // gets a trap numbered like its object.
    for (const char* line : {
             "temp1 OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-only STATUS current DESCRIPTION \"temp1\" ::= { bufferinval 1 }",
             "bufferinval2 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current DESCRIPTION \"\" ::= { bufferinval 2 }",
             "trapval1 NOTIFICATION-TYPE OBJECTS { temp1 } STATUS current DESCRIPTION \"temp1\" ::= { trapsval 1 }",
             "trapval2 NOTIFICATION-TYPE OBJECTS { bufferinval2 } STATUS current DESCRIPTION \"\" ::= { trapsval 2 }",
             "level OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-write STATUS current DESCRIPTION \"level\" ::= { bufferoutval 1 }",
             "speed OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-write STATUS current DESCRIPTION \"speed\" ::= { bufferoutval 2 }",
         })
        EXPECT_TRUE(has_line(document, line)) << line;
    EXPECT_EQ(document.find("off1"), std::string::npos);
    EXPECT_EQ(document.find("off3"), std::string::npos);
    // Only two read rows count, so no third object or trap may appear.
    EXPECT_EQ(document.find("{ bufferinval 3 }"), std::string::npos);
    EXPECT_EQ(document.find("{ trapsval 3 }"), std::string::npos);
}

// With ParGen.xml holding SNMP_MAP Variable, code 21 keeps the read row from the table but leaves
// the write section out entirely.
TEST(MibDocument, MbusAgentPublishesNoWriteObjects) {
    const Project project(21);
    test::write_file(project.folder / "ParGen.xml", "<Par_Gen><SNMP_MAP>Variable</SNMP_MAP></Par_Gen>");
    project.snmp_table(row("Y", "heat1", "String"), row("Y", "setPoint", "Int"));
    const std::string document = project.document();
    EXPECT_TRUE(has_line(document,
                         "heat1 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current DESCRIPTION "
                         "\"heat1\" ::= { bufferinval 1 }"));
    EXPECT_EQ(document.find("{ bufferoutval 1 }"), std::string::npos);
    EXPECT_EQ(document.find("setPoint"), std::string::npos);
}

// Builds a one-node meter network with node state and identification switched on and one variable,
// and saves it as M_Bus.xml for code 21. A table row is also written; it must not appear among the
// read entries.
TEST(MibDocument, MbusAgentWithFixedMapPublishesItsNetworkItems) {
    const Project project(21);
    mbus::MeterNetwork network;
    mbus::MeterNode node;
    node.description = "Heat meter";
    node.node_state = true;
    node.ident_num = true;
    node.ident_snmp.description = "meterId";
    mbus::MeterVariable variable;
    variable.desc = "energy";
    node.variables.push_back(variable);
    network.nodes.push_back(node);
    ASSERT_TRUE(mbus::save_network(network, 21, project.folder / "M_Bus.xml").ok());
    project.snmp_table(row("Y", "fromTable", "Int"), "");

    const auto lists = read_mib_lists(21, project.files());
    ASSERT_TRUE(lists.ok()) << lists.failure().message;
    // Read entries come from the network in this order: node description plus NodeState, then the
    // identification description, then node description plus the variable description. Each is
    // flagged false, and the document shows them as OCTET STRING.
    EXPECT_EQ(lists->read, (std::vector<MibEntry>{{"Heat meterNodeState", false}, {"meterId", false},
                                                  {"Heat meterenergy", false}}));
    EXPECT_TRUE(lists->write.empty());
    const std::string document = project.document();
    // The blank in "Heat meter" is dropped and the next letter raised, giving heatMeterNodeState.
    EXPECT_TRUE(has_line(document,
                         "heatMeterNodeState OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current "
                         "DESCRIPTION \"Heat meterNodeState\" ::= { bufferinval 1 }"));
    EXPECT_TRUE(has_line(document, "trapval3 NOTIFICATION-TYPE OBJECTS { heatMeterenergy } STATUS current "
                                   "DESCRIPTION \"Heat meterenergy\" ::= { trapsval 3 }"));
}

// Writes 260 enabled rows in each section, with read rows alternating Int (odd k) and String (even
// k). Only the first 256 of each section reach the document.
TEST(MibDocument, FullTablesStopAt256ObjectsAPage) {
    const Project project(30);
    std::string read, write;
    for (int k = 1; k <= 260; ++k) {
        read += row("Y", "in" + std::to_string(k), k % 2 ? "Int" : "String");
        write += row("Y", "out" + std::to_string(k), "Int");
    }
    project.snmp_table(read, write);
    const std::string document = project.document();
    EXPECT_TRUE(has_line(document, "trapval256 NOTIFICATION-TYPE OBJECTS { in256 } STATUS current DESCRIPTION "
                                   "\"in256\" ::= { trapsval 256 }"));
    // Write objects are matched by the end of their line only.
    EXPECT_NE(document.find("\"out256\" ::= { bufferoutval 256 }"), std::string::npos);
    EXPECT_EQ(document.find("in257"), std::string::npos);
    EXPECT_EQ(document.find("out257"), std::string::npos);
}

// Calls mib_object_names directly. Each case gives a description and the name that the read entry
// at that position must get.
TEST(MibDocument, ObjectNamesAreValidAndUnique) {
    struct Case {
        std::string description;
        std::string name;  // of read entry k, k counted from 1
    };
    const std::string long_text(70, 'a');
    // Fallback names use the entry's own number, so the refused description at position 5 becomes
    // bufferinval5. Entry 10 claims bufferinval11 first, so entry 11's fallback is already taken
    // and gets the x2 suffix.
    const Case cases[] = {
        {"temp1", "temp1"},
        {"Temp2", "temp2"},                  // first letter lower-cased
        {"flow rate", "flowRate"},           // blanks dropped, the next letter capitalised
        {"oil-temp_max", "oilTempMax"},      // hyphens and underscores too
        {"2nd value", "bufferinval5"},       // no letter first
        {"", "bufferinval6"},
        {"TEMP1", "bufferinval7"},           // differs from temp1 only in case
        {"trapval3", "bufferinval8"},        // the notification of entry 3
        {"data", "bufferinval9"},            // the fixed tree
        {"bufferinval11", "bufferinval11"},  // taken before entry 11 asks for it
        {"", "bufferinval11x2"},
        {long_text, std::string(64, 'a')},   // cut to 64
        {"caf\xC3\xA9 au lait", "cafAuLait"},
        {"enterprises", "bufferinval14"},
    };
    MibLists lists;
    for (const Case& c : cases) lists.read.push_back({c.description, false});
    // Write names are checked against the read names as well: temp1 is taken by read entry 1 and
    // the empty description falls back. bufferoutval1 is then already the first write entry's
    // fallback, so the three entries end as bufferoutval1 to bufferoutval3.
    lists.write = {{"temp1", true}, {"", true}, {"bufferoutval1", false}};
    const MibNames names = mib_object_names(lists);
    ASSERT_EQ(names.read.size(), std::size(cases));
    for (std::size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(names.read[k], cases[k].name) << "entry " << k + 1 << ": \"" << cases[k].description << "\"";
    EXPECT_EQ(names.write, (std::vector<std::string>{"bufferoutval1", "bufferoutval2", "bufferoutval3"}));
}

TEST(MibDocument, DescriptionsStayInsideTheirQuotes) {
    // Double quotes become single quotes, and tab, CR and LF each become one blank. Each non-ASCII
    // character, whatever its byte count, becomes one question mark.
    EXPECT_EQ(mib_quoted_text("say \"hi\""), "say 'hi'");
    EXPECT_EQ(mib_quoted_text("a\tb\r\nc"), "a b  c");
    EXPECT_EQ(mib_quoted_text("caf\xC3\xA9 \xE2\x82\xAC"), "caf? ?");

    const Project project(16);
    // The XML parser turns &quot; into a real double quote. The description then shows it as a
    // single quote, and the object name drops it.
    project.snmp_table(row("Y", "tank &quot;A&quot; level", "Int"), "");
    EXPECT_TRUE(has_line(project.document(),
                         "tankALevel OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-only STATUS current DESCRIPTION "
                         "\"tank 'A' level\" ::= { bufferinval 1 }"));
}

TEST(MibDocument, FilesThatCannotBeReadAndVariantsWithoutTheStep) {
    const Project project(16);
    // An unclosed document must be refused with a message that starts with the file name; rfind at
    // position 0 acts as a starts-with check.
    test::write_file(project.folder / "SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Read>");
    const auto refused = generate_mib(16, project.files());
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.failure().message.rfind("SNMP_Trap.xml: ", 0), 0u) << refused.failure().message;

    // A file without the write section: the read rows count.
    test::write_file(project.folder / "SNMP_Trap.xml",
                     "<SNMP_Trap><SNMP_Trap_Read>" + row("Y", "temp1", "Int") + "</SNMP_Trap_Read></SNMP_Trap>");
    // Without a write section the read rows still count, and the Int row's entry is flagged true.
    const auto lists = read_mib_lists(16, project.files());
    ASSERT_TRUE(lists.ok());
    EXPECT_EQ(lists->read, (std::vector<MibEntry>{{"temp1", true}}));

    // These codes have no MIB, and generation for them fails even on an empty project.
    for (const int code : {9, 23, 10, 2004}) {
        EXPECT_FALSE(has_mib(code)) << code;
        EXPECT_FALSE(generate_mib(code, Project(code).files()).ok()) << code;
    }
    for (const MibVariant& variant : mib_variants()) EXPECT_TRUE(has_mib(variant.product_code)) << variant.product_code;
}

// The .mib extension is added unless the name already ends in it, compared without regard to case.
// Any other extension is kept and .mib appended after it.
TEST(MibDocument, TargetGetsTheExtensionOnce) {
    EXPECT_EQ(mib_target("/x/plant"), fs::path("/x/plant.mib"));
    EXPECT_EQ(mib_target("/x/PLANT.MIB"), fs::path("/x/PLANT.MIB"));
    EXPECT_EQ(mib_target("/x/plant.txt"), fs::path("/x/plant.txt.mib"));
}

}  // namespace
}  // namespace braidor::descriptors
