/*
 * Tests the EDS generator end to end. Each Project writes PDO and SDO tables as XML into a scratch
 * folder, and generate_eds turns them into an EDS document for one product code at a fixed moment.
 * The tests compare that document with an expected file, look for runs of whole lines in it, or
 * read the refusal message. Every document produced also goes through eds_problems and, where it
 * is installed, an independent EDS parser. Further tests cover the twelve-hour clock, each variant
 * that shows the EDS step, the target file name and the whole-file write.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/project_files.h"
#include "app/ui_text.h"
#include "app/variant.h"
#include "descriptors/eds_check.h"
#include "descriptors/eds_generator.h"
#include "descriptors/eds_variants.h"
#include "eds_node_validator.h"
#include "support/test_support.h"

namespace braidor::descriptors {
namespace {
namespace fs = std::filesystem;

// Year, month, day, hour, minute. 14:05 on the twelve-hour clock is written 02:05PM, with the date
// 03-07-2026.
constexpr EdsMoment kAfternoon{2026, 3, 7, 14, 5};

fs::path data(const std::string& name) { return fs::path(BRAIDOR_TEST_DATA_DIR) / "eds" / name; }

// Builds the root element with two tables in the order given. For example, table_file("SDO_Read",
// r, "SDO_Write", w) wraps the rows r and w in their own elements.
std::string table_file(const std::string& first, const std::string& first_rows, const std::string& second,
                       const std::string& second_rows) {
    return "<EtherNetIP_to_SDO_CANopen><" + first + ">" + first_rows + "</" + first + "><" + second + ">" +
           second_rows + "</" + second + "></EtherNetIP_to_SDO_CANopen>";
}

// Attribute values go in verbatim, so cases can pass texts that are not numbers, or empty ones.
std::string pdo_row(const std::string& cob_id, const std::string& dimension) {
    return "<row COB-ID=\"" + cob_id + "\" Dimension=\"" + dimension + "\"/>";
}

std::string sdo_row(const std::string& index, const std::string& sub_index, const std::string& bytes) {
    return "<row Index=\"" + index + "\" SubIndex=\"" + sub_index + "\" NByte=\"" + bytes + "\"/>";
}

// The rows of the four tables, each a run of row elements as pdo_row and sdo_row build them.
struct Tables {
    std::string receive, transmit, read, write;
};

// Full tables: 30 PDOs of 8 bytes each way, 500 SDO rows on each page.
Tables full_tables() {
    Tables t;
    // COB-IDs 0x200 + i for receive and 0x180 + i for transmit, written in decimal; kEdsMaxPdos is
    // the 30 that the variant test expects.
    for (int i = 0; i < kEdsMaxPdos; ++i) {
        t.receive += pdo_row(std::to_string(0x200 + i), "8");
        t.transmit += pdo_row(std::to_string(0x180 + i), "8");
    }
    for (int row = 0; row < 500; ++row) {
        // Read rows fill 0x2000 to 0x2004 with sub-indexes 1 to 100, and their byte counts cycle
        // through 1, 2 and 4. Row 101, for example, gives index 0x2001, sub-index 2, 1 << 2 = 4
        // bytes.
        t.read += sdo_row(std::to_string(0x2000 + row / 100), std::to_string(1 + row % 100), std::to_string(1 << (row % 3)));
        // Write rows fill 0x6F00 and 0x6F01 with sub-indexes 1 to 250, four bytes each.
        t.write += sdo_row(std::to_string(0x6F00 + row / 250), std::to_string(1 + row % 250), "4");
    }
    return t;
}

// One project folder for one product code. Each call to document or refusal reads the tables
// currently written there.
struct Project {
    test::ScratchDir folder;
    int product_code;
    // Left default-constructed; every generation here uses it as it is.
    app::UiTextTable texts;

    explicit Project(int code) : product_code(code) {}
    app::ProjectFiles files() const { return app::ProjectFiles(product_code, folder.path()); }
    // Overwrites PDO_CANopen.xml with the two PDO tables; the SDO file is untouched.
    void pdos(const std::string& receive, const std::string& transmit) const {
        test::write_file(folder / "PDO_CANopen.xml", table_file("Receive_PDO", receive, "Transmit_PDO", transmit));
    }
    void sdos(const std::string& read, const std::string& write) const {
        test::write_file(folder / "SDO_Server_CANopen.xml", table_file("SDO_Read", read, "SDO_Write", write));
    }
    void tables(const Tables& t) const {
        pdos(t.receive, t.transmit);
        sdos(t.read, t.write);
    }
    // On a refusal, records the failure message and returns an empty string, so the caller's line
    // checks fail rather than crash.
    std::string document(const EdsMoment& moment = kAfternoon) const {
        const auto bytes = generate_eds(product_code, files(), texts, moment);
        EXPECT_TRUE(bytes.ok()) << (bytes.ok() ? "" : bytes.failure().message);
        return bytes.ok() ? *bytes : std::string();
    }
    // The expectation fails if generation succeeds. In that case a default Failure comes back,
    // whose message will not contain the expected words.
    Failure refusal() const {
        const auto bytes = generate_eds(product_code, files(), texts, kAfternoon);
        EXPECT_FALSE(bytes.ok());
        return bytes.ok() ? Failure{} : bytes.failure();
    }
};

// Prefixing CR LF lets a run match at the very start of the document. The trailing CR LF makes the
// last line end there, so SupportedObjects=1 does not match SupportedObjects=12. A run that
// already ends in CR LF must therefore be followed by an empty line.
bool has_lines(const std::string& document, const std::string& lines) {
    return ("\r\n" + document).find("\r\n" + lines + "\r\n") != std::string::npos;
}

std::string joined(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& p : problems) text += p + "\n";
    return text;
}

// The two sample tables in the test data, for product code 8, must give the expected file byte for
// byte. That file must also pass the check, which ties this generator test to the checker's good
// file.
TEST(EdsDocument, SmallTablesMatchTheExpectedFileWhole) {
    const Project project(8);
    fs::copy_file(data("PDO_CANopen.xml"), project.folder / "PDO_CANopen.xml");
    fs::copy_file(data("SDO_Server_CANopen.xml"), project.folder / "SDO_Server_CANopen.xml");
    const std::string expected = test::read_file(data("GW-3136-small.eds"));
    ASSERT_FALSE(expected.empty());
    const std::string document = project.document();
    EXPECT_EQ(document, expected);
    EXPECT_EQ(joined(eds_problems(document)), "");
}

// One set of four tables and the whole-line runs its document must, or must not, contain.
struct EdgeCase {
    std::string name;
    std::string receive, transmit, read, write;
    std::vector<std::string> lines;   // runs of whole lines, joined by CR LF
    std::vector<std::string> absent;  // runs of whole lines that must not appear
};

// All cases use product code 24. With no rows, only the eight optional and three mandatory objects
// remain, and no PDO objects appear. One receive PDO of Dimension 2 adds 0x1400, 0x1600 and
// 0x7000, giving 8 + 3 = 11 supported optional objects, with mapping entries for sub-indexes 1 and
// 2 only. COB-ID 513 is written as 0x00000201.
std::vector<EdgeCase> edge_cases() {
    // 8192 is 0x2000, and its sub-index 0 holds the largest sub-index, 3, while sub-index 2 stays
    // absent. Sub-index 10 is section subA. $3000 reads as index 0x3000. In defaults, an empty,
    // missing or non-numeric Dimension gives 8 entries and SubNumber=9, while " 1 " gives
    // SubNumber=2 and an empty COB-ID gives 0. The profile-area object 0x6000 is the twelfth
    // optional object.
    return {
        {"no rows", "", "", "", "",
         {"[OptionalObjects]\r\nSupportedObjects=8\r\n1=0x1005\r\n2=0x1006\r\n3=0x1008\r\n4=0x1014\r\n5=0x1016\r\n"
          "6=0x1017\r\n7=0x1029\r\n8=0x1280\r\n",
          "NrOfRXPDO=0\r\nNrOfTXPDO=0", "[ManufacturerObjects]\r\nSupportedObjects=0\r\n",
          "[MandatoryObjects]\r\nSupportedObjects=3\r\n1=0x1000\r\n2=0x1001\r\n3=0x1018\r\n"},
         {"[1400]", "[7000]"}},
        {"one receive PDO", pdo_row("513", "2"), "", "", "",
         {"[1400sub1]\r\nParameterName=COB-ID\r\nObjectType=0x07\r\nDataType=0x0007\r\nAccessType=rw\r\n"
          "DefaultValue=0x00000201\r\nPDOMapping=0\r\n",
          "[1600]\r\nSubNumber=3\r\nParameterName=Receive PDO Mapping Parameter\r\nObjectType=0x09\r\n",
          "[1600sub1]\r\nParameterName=Mapping Entry 1\r\nObjectType=0x07\r\nDataType=0x0007\r\nAccessType=ro\r\n"
          "DefaultValue=0x70000108\r\nPDOMapping=0\r\n",
          "DefaultValue=0x70000208", "[7000]\r\nSubNumber=3\r\nParameterName=RPDO1\r\nObjectType=0x08\r\n",
          "[7000sub1]\r\nParameterName=b1\r\nObjectType=0x07\r\nDataType=0x0005\r\nAccessType=rww\r\n"
          "DefaultValue=0x00\r\nPDOMapping=1\r\n",
          "[7000sub2]\r\nParameterName=b2", "NrOfRXPDO=1\r\nNrOfTXPDO=0", "SupportedObjects=11"},
         {"[1600sub3]", "[7000sub3]"}},
        {"sub-indexes 3 and 1 of 8192", "", "", sdo_row("8192", "3", "1") + sdo_row("8192", "1", "4"), "",
         {"[2000]\r\nSubNumber=3\r\nParameterName=App Vars\r\nObjectType=0x9\r\n\r\n"
          "[2000sub0]\r\nParameterName=Largest Sub-Index supported\r\nObjectType=0x7\r\nDataType=0x0005\r\n"
          "AccessType=ro\r\nDefaultValue=0x03\r\nPDOMapping=0\r\n\r\n"
          "[2000sub1]\r\nParameterName=Application Variable\r\nObjectType=0x7\r\nDataType=0x0007\r\n"
          "LowLimit=0x00000000\r\nHighLimit=0xFFFFFFFF\r\nDefaultValue=0x00000000\r\nAccessType=ro\r\nPDOMapping=0\r\n\r\n"
          "[2000sub3]\r\nParameterName=Application Variable\r\nObjectType=0x7\r\nDataType=0x0005\r\n"
          "LowLimit=0x00\r\nHighLimit=0xFF\r\nDefaultValue=0x00\r\nAccessType=ro\r\nPDOMapping=0\r\n\r\n",
          "[ManufacturerObjects]\r\nSupportedObjects=1\r\n1=0x2000\r\n"},
         {}},
        // Section names carry the sub-index in hexadecimal, as CANopen tools read them.
        {"sub-index 10", "", "", "", sdo_row("0x2001", "10", "2"),
         {"[2001subA]\r\nParameterName=Application Variable", "DefaultValue=0x0A",
          "DataType=0x0006\r\nLowLimit=0x0000\r\nHighLimit=0xFFFF\r\nDefaultValue=0x0000\r\nAccessType=rw"},
         {"[2001sub10]"}},
        // One sub-index on both pages is one entry, written as the write page gives it.
        {"read and written", "", "", sdo_row("8192", "1", "2"), sdo_row("8192", "1", "2") + sdo_row("8193", "5", "1"),
         {"[2000]\r\nSubNumber=2", "[ManufacturerObjects]\r\nSupportedObjects=2\r\n1=0x2000\r\n2=0x2001\r\n",
          "DefaultValue=0x0000\r\nAccessType=rw\r\nPDOMapping=0\r\n\r\n[2001]"},
         {"AccessType=ro\r\nPDOMapping=0\r\n\r\n[2001]"}},
        // Sub-index 0 alone is a plain variable of the index.
        {"sub-index 0 alone", "", "", sdo_row("$3000", "0", "2"), "",
         {"[3000]\r\nParameterName=Application Variable\r\nObjectType=0x7\r\nDataType=0x0006"},
         {"[3000sub0]"}},
        // Objects of the profile area are optional objects, not manufacturer objects.
        {"profile area", pdo_row("0x200", "1"), "", sdo_row("0x6000", "1", "1") + sdo_row("0x2000", "1", "1"), "",
         {"12=0x6000\r\n\r\n[ManufacturerObjects]\r\nSupportedObjects=1\r\n1=0x2000\r\n", "SupportedObjects=12"},
         {}},
        // Texts that are not numbers take the defaults; every row element counts.
        {"defaults", pdo_row("", "") + "<row/>" + pdo_row("many", " 1 "), pdo_row("0x7FF", "8"), "", "",
         {"[1400sub1]\r\nParameterName=COB-ID\r\nObjectType=0x07\r\nDataType=0x0007\r\nAccessType=rw\r\n"
          "DefaultValue=0x00000000",
          "[1600]\r\nSubNumber=9", "[1601]\r\nSubNumber=9", "[1602]\r\nSubNumber=2", "[7002sub1]\r\nParameterName=d1",
          "[1800sub1]\r\nParameterName=COB-ID\r\nObjectType=0x07\r\nDataType=0x0007\r\nAccessType=rw\r\n"
          "DefaultValue=0x000007FF",
          "[1A00]\r\nSubNumber=9\r\nParameterName=Transmit PDO Mapping Parameter 1",
          "[1A00sub8]\r\nParameterName=Mapping Entry 8\r\nObjectType=0x07\r\nDataType=0x0007\r\nAccessType=ro\r\n"
          "DefaultValue=0x70500808",
          "[7050sub0]\r\nParameterName=Number of Entries\r\nObjectType=0x07\r\nDataType=0x0005\r\nAccessType=rw",
          "[7050sub8]\r\nParameterName=l8\r\nObjectType=0x07\r\nDataType=0x0005\r\nAccessType=rwr",
          "NrOfRXPDO=3\r\nNrOfTXPDO=1"},
         {}},
    };
}

// Each case gets a fresh folder with all four tables written, even the empty ones, and its
// document must also pass the check.
TEST(EdsDocument, EdgeCases) {
    for (const EdgeCase& c : edge_cases()) {
        SCOPED_TRACE(c.name);
        const Project project(24);
        project.tables({c.receive, c.transmit, c.read, c.write});
        const std::string document = project.document();
        for (const std::string& lines : c.lines) EXPECT_TRUE(has_lines(document, lines)) << lines;
        for (const std::string& lines : c.absent) EXPECT_FALSE(has_lines(document, lines)) << lines;
        EXPECT_EQ(joined(eds_problems(document)), "");
    }
}

TEST(EdsDocument, TimeOnTheTwelveHourClock) {
    struct Case {
        int hour, minute;
        std::string time;
    };
    // Hour 0 is written 12 AM, hour 12 is 12 PM, and hours 13 to 23 subtract 12, so 13:01 gives
    // 01:01PM and 23:59 gives 11:59PM.
    for (const Case& c : {Case{9, 5, "09:05AM"}, Case{12, 0, "12:00PM"}, Case{12, 30, "12:30PM"},
                          Case{0, 0, "12:00AM"}, Case{0, 59, "12:59AM"}, Case{11, 59, "11:59AM"},
                          Case{13, 1, "01:01PM"}, Case{23, 59, "11:59PM"}}) {
        SCOPED_TRACE(c.time);
        const Project project(33);
        // The same moment gives both the creation and the modification lines, each time followed
        // directly by its date.
        const std::string document = project.document({2027, 12, 31, c.hour, c.minute});
        EXPECT_TRUE(has_lines(document, "CreationTime=" + c.time + "\r\nCreationDate=12-31-2027"));
        EXPECT_TRUE(has_lines(document, "ModificationTime=" + c.time + "\r\nModificationDate=12-31-2027"));
        EXPECT_EQ(joined(eds_problems(document)), "");
    }
}

// For every product code, the variant's EDS step, has_eds and eds_variant must agree. Exactly
// three codes have the step, and each must pass the check with empty tables and with full ones.
TEST(EdsDocument, EveryVariantWithTheStepWritesAFileThatPassesOurChecks) {
    const Tables tables = full_tables();
    int variants = 0;
    for (const int code : app::product_codes()) {
        const bool step = app::variant_for(code).shows_step(app::Step::CanopenEds);
        EXPECT_EQ(has_eds(code), step) << code;
        EXPECT_EQ(eds_variant(code) != nullptr, step) << code;
        if (!step) continue;
        ++variants;
        const EdsVariant& variant = *eds_variant(code);
        for (const bool full : {false, true}) {
            SCOPED_TRACE(std::to_string(code) + (full ? " full" : " empty"));
            const Project project(code);
            if (full) project.tables(tables);
            const std::string document = project.document();
            EXPECT_TRUE(has_lines(document, "FileName=" + std::string(variant.file_name)));
            EXPECT_TRUE(has_lines(document, "ProductNumber=" + std::to_string(variant.product_number)));
            // 30 receive and 30 transmit PDOs when full, none when empty.
            EXPECT_TRUE(has_lines(document, full ? "NrOfRXPDO=30\r\nNrOfTXPDO=30" : "NrOfRXPDO=0\r\nNrOfTXPDO=0"));
            if (full) {
                // Transmit data arrays start at 0x7050, so the thirtieth lies at 0x7050 + 29 =
                // 0x706D. Its 8 bytes plus sub-index 0 give SubNumber=9.
                EXPECT_TRUE(has_lines(document, "[706D]\r\nSubNumber=9\r\nParameterName=TPDO30"));
            }
            EXPECT_EQ(joined(eds_problems(document)), "");
        }
    }
    EXPECT_EQ(variants, 3);
}

// Each case writes its tables for product code 8 and needs the given words in the refusal message.
// The message names the file, the row counted from 1, and the table.
TEST(EdsDocument, RefusesWhatTheNodeCannotDescribe) {
    struct Case {
        std::string name;
        std::string receive, transmit, read, write;
        std::string message;  // part of the refusal
    };
    std::string pdos_31;
    // Thirty-one valid rows, one over the 30 receive PDOs the converter takes.
    for (int i = 0; i < 31; ++i) pdos_31 += pdo_row("1", "1");
    const Case cases[] = {
        {"index not a number", "", "", "", sdo_row("2000h", "1", "1"),
         "SDO_Server_CANopen.xml: Error row 1!! [SDO in Write] Index \"2000h\" is not a number"},
        {"sub-index not a number", "", "", sdo_row("8192", "1", "1") + sdo_row("8192", "", "1"), "",
         "Error row 2!! [SDO in Read] SubIndex \"\" is not a number"},
        {"byte count not a number", "", "", sdo_row("8192", "1", "one"), "", "N Byte \"one\" is not a number"},
        {"index below the manufacturer area", "", "", sdo_row("0x1018", "1", "1"), "",
         "Error row 1!! [SDO in Read] Index must be between 0x2000 and 0x7FFF"},
        {"index of a PDO data array", "", "", "", sdo_row("0x7000", "1", "1"),
         "Error row 1!! [SDO in Read] Index must be different from 0x7000 to 0x701D"},
        {"sub-index above 255", "", "", sdo_row("0x2000", "256", "1"), "", "SubIndex must be between 0x00 and 0xFF"},
        {"one sub-index, two sizes", "", "", sdo_row("0x2000", "1", "1"), sdo_row("0x2000", "1", "2"),
         "object 0x2000 sub-index 1 is given twice with different N Byte (1 and 2)"},
        {"sub-index 0 among others", "", "", sdo_row("0x2000", "0", "1") + sdo_row("0x2000", "2", "1"), "",
         "object 0x2000 has sub-index 0 and other sub-indexes"},
        {"dimension 9", pdo_row("1", "9"), "", "", "",
         "PDO_CANopen.xml: Error row 1!! [Receive PDO] Dimension must be between 1 and 8"},
        {"dimension 0", "", pdo_row("1", "0"), "", "", "Error row 1!! [Transmit PDO] Dimension must be between 1 and 8"},
        {"COB-ID of 12 bits", pdo_row("1", "1") + pdo_row("2048", "1"), "", "", "",
         "Error row 2!! [Receive PDO] COB-ID must be between 0x000 and 0x7FF"},
        {"negative COB-ID", "", pdo_row("-1", "1"), "", "", "[Transmit PDO] COB-ID must be between"},
        {"31 receive PDOs", pdos_31, "", "", "", "PDO_CANopen.xml: Receive_PDO holds 31 rows; the converter takes at most 30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Project project(8);
        project.tables({c.receive, c.transmit, c.read, c.write});
        const Failure refused = project.refusal();
        EXPECT_NE(refused.message.find(c.message), std::string::npos) << refused.message;
    }

    // An unclosed XML document must be refused with a message that begins with the file's name;
    // rfind from position 0 tests exactly that prefix.
    const Project malformed(8);
    test::write_file(malformed.folder / "SDO_Server_CANopen.xml", "<EtherNetIP_to_SDO_CANopen><SDO_Read>");
    EXPECT_EQ(malformed.refusal().message.rfind("SDO_Server_CANopen.xml", 0), 0u) << malformed.refusal().message;

    // Product code 9 has no EDS, so generation is refused before any table is read.
    const Project other(9);
    EXPECT_FALSE(has_eds(9));
    EXPECT_NE(other.refusal().message.find("no CANopen EDS"), std::string::npos);
}

// ".eds" is appended unless the name already ends in it, in any letter case. Another extension is
// kept with ".eds" after it, and a folder named with .eds does not count.
TEST(EdsDocument, TargetNameAndWholeFileWrite) {
    EXPECT_EQ(eds_target("/p/node"), fs::path("/p/node.eds"));
    EXPECT_EQ(eds_target("/p/node.EDS"), fs::path("/p/node.EDS"));
    EXPECT_EQ(eds_target("/p/node.txt"), fs::path("/p/node.txt.eds"));
    EXPECT_EQ(eds_target("/p.eds/eds"), fs::path("/p.eds/eds.eds"));

    const Project project(33);
    const fs::path target = project.folder / "out.eds";
    test::write_file(target, "mine");
    // Refused: the old file stays as it was.
    project.pdos(pdo_row("1", "12"), "");
    // Dimension 12 is out of range, so the write is refused and the existing "mine" file must keep
    // its contents.
    EXPECT_FALSE(write_eds(33, project.files(), project.texts, target, kAfternoon).ok());
    EXPECT_EQ(test::read_file(target), "mine");
    project.pdos(pdo_row("1", "1"), "");
    ASSERT_TRUE(write_eds(33, project.files(), project.texts, target, kAfternoon).ok());
    // A successful write leaves exactly the bytes that document gives for the same tables and
    // moment.
    EXPECT_EQ(test::read_file(target), project.document());
    // Writing into a folder that does not exist must fail.
    EXPECT_FALSE(write_eds(33, project.files(), project.texts, project.folder / "none" / "x.eds", kAfternoon).ok());
}

// The independent parser loads every file the tests generate: the expected
// file, each edge case, and every variant with empty and with full tables.
TEST(EdsParser, LoadsEveryGeneratedFile) {
    // When the external parser cannot be found, the whole test is skipped and the reason is shown.
    if (const auto missing = test::eds_parser_missing()) GTEST_SKIP() << "EDS parser not available: " << *missing;
    const test::ScratchDir out;
    // An ASSERT inside this lambda ends only the current call, so the test goes on to the next
    // file.
    auto parse = [&](const std::string& name, const std::string& document) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(document.empty());
        const fs::path file = out / (name + ".eds");
        test::write_file(file, document);
        const test::ValidatorRun run = test::run_eds_parser(file);
        EXPECT_EQ(run.exit_code, 0) << run.output;
        // Besides exiting with 0, the parser must print its object summary, which contains "
        // objects, ".
        EXPECT_NE(run.output.find(" objects, "), std::string::npos) << run.output;
    };
    parse("expected", test::read_file(data("GW-3136-small.eds")));
    int n = 0;
    for (const EdgeCase& c : edge_cases()) {
        // Product code 24 again, so these documents are the same ones EdgeCases checks.
        const Project project(24);
        project.tables({c.receive, c.transmit, c.read, c.write});
        parse("edge-" + std::to_string(++n), project.document());
    }
    const Tables full = full_tables();
    // Only codes with an EDS get files, each once with empty tables and once with the full ones.
    for (const int code : app::product_codes()) {
        if (!has_eds(code)) continue;
        const Project empty(code);
        parse(std::to_string(code) + "-empty", empty.document());
        const Project filled(code);
        filled.tables(full);
        parse(std::to_string(code) + "-full", filled.document());
    }
}

}  // namespace
}  // namespace braidor::descriptors
