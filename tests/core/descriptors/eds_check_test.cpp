/*
 * Checks the EDS checker against one good file and a table of faults. The good file from the test
 * data must report no problems. Each fault is written into a copy of that file by replacing the
 * first occurrence of a text, and must then produce a problem containing the expected words. Two
 * further tests build a receive PDO of nine one-byte entries to pass the 64-bit limit, and try the
 * number forms that eds_number reads.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "descriptors/eds_check.h"
#include "descriptors/eds_text.h"
#include "support/test_support.h"

namespace braidor::descriptors {
namespace {
namespace fs = std::filesystem;

// A file that passes: the expected document of product code 8 with one PDO
// each way and four SDO server entries.
std::string good_file() { return test::read_file(fs::path(BRAIDOR_TEST_DATA_DIR) / "eds" / "GW-3136-small.eds"); }

// Changes only the first occurrence of from, working on a copy taken by value. If from does not
// occur, the test records a failure naming it and gets the text back unchanged, so a stale anchor
// fails the case instead of checking the good file again. An empty to cuts the matched text out,
// which is how the cases below drop whole lines.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Each problem ends with a line feed, so an empty list joins to "" and a failure message shows one
// problem per line.
std::string joined(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& p : problems) text += p + "\n";
    return text;
}

// The good file must check clean. The emptiness assertion stops the test before an empty, unread
// text could be checked.
TEST(EdsCheck, TheExpectedFilePasses) {
    const std::string file = good_file();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(joined(eds_problems(file)), "");
}

// Each case changes one thing in a fresh copy of the good file, so faults never add up. Unlike the
// shared table, no case here may come out clean: every expected text is searched for.
TEST(EdsCheck, EachCheckCatchesItsFault) {
    // fault names the case in the trace, from is the text to find, to is its replacement, and
    // expected is the words to find among the problems.
    struct Case {
        std::string fault;
        std::string from;
        std::string to;
        std::string expected;  // part of a reported problem
    };
    // The 1001 object is picked out by its ParameterName line, so removing that line must report
    // [1001]. The count cases rest on SupportedObjects=14 in the good file: 15 names an absent
    // entry, and 13 leaves entry 14 outside 1 to 13. Mapping values are index, sub-index and bit
    // length in hex, so 0x70000308 asks for sub-index 3 of 0x7000, and 0x70500310 asks 16 bits of
    // an UNSIGNED8.
    const Case cases[] = {
        // The text itself.
        {"bare line feed", "FileVersion=1\r\n", "FileVersion=1\n", "line 3: does not end in CR LF"},
        {"byte without a character", "Description=Converter", "Description=Conv\x81rter", "no Windows-1252 character"},
        {"byte-order mark", "[FileInfo]", "\xEF\xBB\xBF[FileInfo]", "byte-order mark"},
        {"line of nothing", "FileRevision=0\r\n", "FileRevision=0\r\nnonsense\r\n", "neither a section header"},
        {"section twice", "[Comments]\r\nLines=0\r\n", "[Comments]\r\nLines=0\r\n\r\n[Comments]\r\n", "[Comments] is given twice"},
        {"key twice", "FileRevision=0\r\n", "FileRevision=0\r\nfilerevision=1\r\n", "filerevision is given twice"},
        // Mandatory sections and their keys.
        {"no file info", "[FileInfo]", "[FileInformation]", "section [FileInfo] is missing"},
        {"no device info", "[DeviceInfo]", "[Device]", "section [DeviceInfo] is missing"},
        {"no dummy usage", "[DummyUsage]", "[Dummies]", "section [DummyUsage] is missing"},
        {"no manufacturer list", "[ManufacturerObjects]", "[Manufacturer]", "section [ManufacturerObjects] is missing"},
        {"no EDS version", "EDSVersion=4.0\r\n", "", "[FileInfo] EDSVersion is missing"},
        {"EDS version 3", "EDSVersion=4.0", "EDSVersion=3.0", "EDSVersion=3.0 must be 4.0"},
        {"hour 00", "CreationTime=02:05PM", "CreationTime=00:05PM", "CreationTime=00:05PM must be a time"},
        {"no meridiem", "ModificationTime=02:05PM", "ModificationTime=14:05", "ModificationTime=14:05 must be a time"},
        {"date day first", "CreationDate=03-07-2026", "CreationDate=2026-03-07", "must be a date mm-dd-yyyy"},
        {"baud rate flag 2", "BaudRate_250=1", "BaudRate_250=2", "BaudRate_250=2 must be a number from 0 to 1"},
        {"no product number", "ProductNumber=3136\r\n", "", "[DeviceInfo] ProductNumber is missing"},
        {"dummy 8", "Dummy0007=0\r\n", "Dummy0007=0\r\nDummy0008=0\r\n", "Dummy0008 is not Dummy0001"},
        {"comment lines", "Lines=0", "Lines=2\r\nLine1=x", "[Comments] Line2 is missing"},
        // Object lists against the object sections.
        {"count above the entries", "SupportedObjects=14", "SupportedObjects=15", "entry 15 of SupportedObjects=15"},
        {"count below the entries", "SupportedObjects=14", "SupportedObjects=13",
         "14 is not one of the numbers 1 to 13"},
        {"listed without a section", "3=0x1018\r\n", "3=0x1018\r\n4=0x1019\r\n", "is not one of the numbers 1 to 3"},
        {"mandatory object missing", "3=0x1018\r\n", "", "mandatory object 0x1018 is not listed"},
        {"list names an absent object", "2=0x2100", "2=0x2200", "lists 0x2200, which has no section"},
        {"object in no list", "14=0x7050\r\n", "", "object 0x7050 is in no object list"},
        {"object in the wrong list", "1=0x1005", "1=0x2100", "lists 0x2100, which belongs in [ManufacturerObjects]"},
        {"object listed twice", "2=0x2100", "2=0x2000", "lists 0x2000, which [ManufacturerObjects] lists already"},
        // The keys of each object type.
        {"no parameter name", "ParameterName=Error Register\r\n", "", "[1001] ParameterName is missing"},
        {"unknown object type", "ParameterName=Error Register\r\nObjectType=0x07",
         "ParameterName=Error Register\r\nObjectType=0x03", "ObjectType=0x03 is not a known object type"},
        {"variable without data type", "ObjectType=0x07\r\nDataType=0x0005\r\nAccessType=ro\r\nDefaultValue=0x00\r\n",
         "ObjectType=0x07\r\nAccessType=ro\r\nDefaultValue=0x00\r\n", "[1001] DataType is missing"},
        {"unknown data type", "DataType=0x0006\r\nAccessType=rw\r\nDefaultValue=0x000003E8",
         "DataType=0x0017\r\nAccessType=rw\r\nDefaultValue=0x000003E8", "DataType=0x0017 is not a known data type"},
        {"unknown access type", "AccessType=const\r\nDefaultValue=0x000101A4", "AccessType=rwx\r\nDefaultValue=0x000101A4",
         "AccessType=rwx is not ro, wo, rw, rwr, rww or const"},
        {"no access type", "AccessType=const\r\nDefaultValue=0x000101A4", "DefaultValue=0x000101A4",
         "[1000] AccessType is missing"},
        {"PDO mapping 2", "AccessType=rww\r\nDefaultValue=0x00\r\nPDOMapping=1",
         "AccessType=rww\r\nDefaultValue=0x00\r\nPDOMapping=2", "PDOMapping=2 must be 0 or 1"},
        {"default too large", "DefaultValue=0x000003E8", "DefaultValue=0x10000", "DefaultValue=0x10000 does not fit UNSIGNED16"},
        {"default not a number", "DefaultValue=0x80000080", "DefaultValue=0x8000008G", "does not fit UNSIGNED32"},
        {"limits crossed", "LowLimit=0x00\r\nHighLimit=0xFF", "LowLimit=0x10\r\nHighLimit=0x0F", "LowLimit is above HighLimit"},
        {"default outside the limits", "LowLimit=0x0000\r\nHighLimit=0xFFFF\r\nDefaultValue=0x0000",
         "LowLimit=0x0001\r\nHighLimit=0xFFFF\r\nDefaultValue=0x0000", "lies outside LowLimit and HighLimit"},
        {"record with a data type", "ParameterName=App Vars\r\nObjectType=0x9\r\n",
         "ParameterName=App Vars\r\nObjectType=0x9\r\nDataType=0x0007\r\n", "DataType is not allowed for an array or record"},
        {"record without sub number", "SubNumber=5\r\nParameterName=Identity Object", "ParameterName=Identity Object",
         "[1018] SubNumber is missing"},
        {"sub number above the sub-objects", "SubNumber=5\r\nParameterName=Identity Object",
         "SubNumber=6\r\nParameterName=Identity Object", "SubNumber=6 but 5 sub-objects are present"},
        {"sub-object of a variable", "[1001]\r\n", "[1001sub1]\r\nParameterName=x\r\nDataType=0x0005\r\nAccessType=ro\r\n\r\n[1001]\r\n",
         "[1001sub1] belongs to 0x1001, which has no sub-objects"},
        {"sub-object without its object", "[1280sub0]", "[1281sub0]", "belongs to object 0x1281, which has no section"},
        {"sub-index 0 missing", "[1029sub0]", "[1029sub2]", "[1029] sub-index 0 is missing"},
        {"sub-index 0 of 32 bits", "[1018sub0]\r\nParameterName=number of entries\r\nObjectType=0x07\r\nDataType=0x0005",
         "[1018sub0]\r\nParameterName=number of entries\r\nObjectType=0x07\r\nDataType=0x0007",
         "[1018sub0] sub-index 0 must be UNSIGNED8"},
        // PDOs and their mapping.
        {"PDO count", "NrOfRXPDO=1", "NrOfRXPDO=2", "NrOfRXPDO=2 but 1 PDO communication objects are present"},
        {"mapping without communication", "[1400]", "[1401]", "PDO object 0x1600 has no communication object 0x1400"},
        {"mapped object absent", "DefaultValue=0x70000208", "DefaultValue=0x70000308",
         "[1600sub2] maps 0x7000 sub-index 3, which does not exist"},
        {"mapped with the wrong length", "DefaultValue=0x70500308", "DefaultValue=0x70500310",
         "[1A00sub3] maps 0x7050 sub-index 3 with 16 bits; its data type UNSIGNED8 has 8"},
        {"mapped object not mappable", "ParameterName=b2\r\nObjectType=0x07\r\nDataType=0x0005\r\nAccessType=rww\r\nDefaultValue=0x00\r\nPDOMapping=1",
         "ParameterName=b2\r\nObjectType=0x07\r\nDataType=0x0005\r\nAccessType=rww\r\nDefaultValue=0x00\r\nPDOMapping=0",
         "maps 0x7000 sub-index 2, which may not be mapped"},
        {"receive PDO maps a read-only object", "DefaultValue=0x70000108", "DefaultValue=0x10010008",
         "maps 0x1001 sub-index 0, which may not be mapped"},
        {"transmit PDO maps a receive object", "DefaultValue=0x70500108", "DefaultValue=0x70000108",
         "whose AccessType rww does not allow a transmit PDO"},
        {"dummy not offered", "DefaultValue=0x70000208", "DefaultValue=0x00050008", "a dummy that [DummyUsage] does not offer"},
        {"more mapped than present", "DefaultValue=0x02\r\nPDOMapping=0\r\n\r\n[1600sub1]",
         "DefaultValue=0x04\r\nPDOMapping=0\r\n\r\n[1600sub1]",
         "[1600] maps 0x04 entries, more than the 2 sub-objects present"},
    };
    const std::string file = good_file();
    // SCOPED_TRACE attaches the fault's name to every failure raised inside this pass of the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        const std::string problems = joined(eds_problems(replaced(file, c.from, c.to)));
        // A substring search, so expected may be any part of one problem; on a miss every problem
        // found is printed.
        EXPECT_NE(problems.find(c.expected), std::string::npos) << problems;
    }
}

// Adds seven one-byte variables, sub-indexes 3 to 9 of 0x7000, and seven mapping entries for them
// in 0x1600, on top of the two of each already there. Nine entries of 8 bits make 72 bits, over
// the 64 a PDO carries, and that must be the only problem reported.
TEST(EdsCheck, PdoLongerThanEightBytes) {
    // Nine UNSIGNED8 entries mapped into one receive PDO.
    std::string file = good_file();
    std::string entries;
    // j stays one digit, so "0x70000" + n + "08" keeps eight hex digits. For j = 4 it gives
    // 0x70000408: sub-index 4 of 0x7000 with 8 bits.
    for (int j = 3; j <= 9; ++j) {
        const std::string n = std::to_string(j);
        // Each new section goes in front of [7000sub2], which stays the anchor for the next pass,
        // so the sections end up ordered 1, 3 to 9, 2.
        file = replaced(file, "[7000sub2]", "[7000sub" + n + "]\r\nParameterName=b" + n +
                                                 "\r\nObjectType=0x07\r\nDataType=0x0005\r\nAccessType=rww\r\n"
                                                 "PDOMapping=1\r\n\r\n[7000sub2]");
        // The mapping entries are placed in the same way, in front of [1600sub2].
        file = replaced(file, "[1600sub2]", "[1600sub" + n + "]\r\nParameterName=e\r\nObjectType=0x07\r\n"
                                                 "DataType=0x0007\r\nAccessType=ro\r\nDefaultValue=0x70000" + n +
                                                 "08\r\n\r\n[1600sub2]");
    }
    // SubNumber counts sub-index 0 as well, so nine entries give 10. Without the change, the
    // sub-object count check would add its own problem.
    file = replaced(file, "[1600]\r\nSubNumber=3", "[1600]\r\nSubNumber=10");
    file = replaced(file, "[7000]\r\nSubNumber=3", "[7000]\r\nSubNumber=10");
    // Sub-index 0 of 0x1600 holds the number of mapped entries. It goes from 0x02 to 9, written in
    // decimal, which eds_number also reads.
    file = replaced(file, "DefaultValue=0x02\r\nPDOMapping=0\r\n\r\n[1600sub1]", "DefaultValue=9\r\nPDOMapping=0\r\n\r\n[1600sub1]");
    EXPECT_EQ(joined(eds_problems(file)), "[1600] maps 72 bits; a PDO carries at most 64\n");
}

// Hexadecimal after 0x, octal after a leading 0 (010 gives 8), decimal otherwise, and a leading
// minus sign.
TEST(EdsCheck, NumberForms) {
    EXPECT_EQ(eds_number("0x1A"), 26);
    EXPECT_EQ(eds_number("010"), 8);
    EXPECT_EQ(eds_number("10"), 10);
    EXPECT_EQ(eds_number("-5"), -5);
    // $NODEID is accepted only when the second argument is true, on either side of the plus sign,
    // and adds nothing to the value: both forms give 0x80.
    EXPECT_EQ(eds_number("$NODEID+0x80", true), 0x80);
    EXPECT_EQ(eds_number("0x80+$NODEID", true), 0x80);
    // Without the second argument the same text is no number at all.
    EXPECT_EQ(eds_number("$NODEID+0x80"), std::nullopt);
    // 8 is no octal digit and 0x has no digits after it, so both give nullopt, as does the value
    // of sixteen F digits.
    EXPECT_EQ(eds_number("08"), std::nullopt);
    EXPECT_EQ(eds_number("0x"), std::nullopt);
    EXPECT_EQ(eds_number("0xFFFFFFFFFFFFFFFF"), std::nullopt);
}

}  // namespace
}  // namespace braidor::descriptors
