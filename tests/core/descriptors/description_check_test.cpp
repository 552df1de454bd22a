// The EDS and GSD checks are one mechanism over two kinds of file: a good
// file that passes, and a table of faults each check must catch, changed into
// that file one at a time. What only one kind has follows the shared table.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "descriptors/eds_check.h"
#include "descriptors/eds_text.h"
#include "descriptors/gsd_check.h"
#include "support/test_support.h"

namespace braidor::descriptors {
namespace {
namespace fs = std::filesystem;

// Changes only the first occurrence of from, on a copy taken by value. If from is absent, the test
// records a failure naming it and the text comes back unchanged, so a fault whose anchor has left
// the good file fails loudly instead of checking the good file again. An empty to deletes the
// matched text, which is how several faults drop a whole line.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Every problem gets a trailing line feed, so no problems gives the empty string the passing tests
// compare with. A search for expected words can then match inside any one problem.
std::string joined(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& p : problems) text += p + "\n";
    return text;
}

// One fault: a named change to the good file, and the words the check must report for it.
struct Fault {
    // Shown through SCOPED_TRACE, so any failing expectation names the fault it belongs to.
    std::string fault;
    // Must occur in the good file exactly as written, CR LF included; only its first occurrence is
    // changed.
    std::string from;
    // The replacement; an empty text removes what from matched.
    std::string to;
    std::string expected;  // part of a reported problem; empty: the change keeps the file valid
};

// One kind of description file: where its good file lies, the check that lists a text's problems,
// and the faults that check must catch.
struct CheckKind {
    // Becomes the suffix of each test name and is what PrintTo shows. Google Test takes only
    // letters, digits and underscores here.
    const char* name;
    // A file that passes: an expected document of the generator.
    const char* good_file;
    // Returns one text per problem found; an empty vector means the text passes. The entries of
    // kKinds fill this in with captureless lambdas, which convert to this pointer type.
    std::vector<std::string> (*problems)(std::string_view text);
    // Called each time EachCheckCatchesItsFault runs, building a fresh table.
    std::vector<Fault> (*faults)();
};

// Test names and failures show the kind by its name.
void PrintTo(const CheckKind& kind, std::ostream* out) { *out << kind.name; }

// The path in kKinds is relative to the folder named by the BRAIDOR_TEST_DATA_DIR macro.
std::string read_good(const CheckKind& kind) { return test::read_file(fs::path(BRAIDOR_TEST_DATA_DIR) / kind.good_file); }

// Faults for the EDS check, grouped as the text itself, mandatory sections and keys, object lists,
// keys of each object type, and PDO mapping. Where one object must be hit, from carries enough
// neighbouring lines to pick it. For example, the ParameterName line of Error Register sits in
// [1001], so removing it must report [1001].
std::vector<Fault> eds_faults() {
    // Mapping values read as four hex digits of index, two of sub-index and two of bit length.
    // 0x70000208 maps 0x7000 sub-index 2 with 8 bits, so 0x70000308 points at a sub-index 3 the
    // good file lacks, and 0x70500310 asks 16 bits of an UNSIGNED8. The count cases rest on
    // SupportedObjects=14: 15 names an absent entry, and 13 leaves entry 14 outside 1 to 13.
    return {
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
}

// Faults for the GSD check. The one entry with an empty expected is a change that must leave the
// file passing: a Changeable line together with a wider value range.
std::vector<Fault> gsd_faults() {
    // 33 characters, one over the 32 that the Model_Name and parameter-text messages name. The
    // same text also serves for module, slot and sub-family names.
    const std::string long_name(33, 'x');
    // Several cases rest on the good file's numbers. Its slots carry 100 input bytes, so
    // Max_Input_Len=99 is exceeded while 100 fits. One module has 64 input and 64 output bytes, so
    // 50 and 63 fall short. The Info_Text case puts 250 characters in place of the text's opening
    // words, and the rest of the original text carries it past 256.
    return {
        {"no start keyword", "#Profibus_DP\r\n", "\r\n", "\"#Profibus_DP\" must come before every keyword"},
        {"keyword before the start", "#Profibus_DP", "GSD_Revision = 5\r\n#Profibus_DP", "must come before every keyword"},
        {"bare line feed", "Revision = \"1.00\"\r\n", "Revision = \"1.00\"\n", "does not end in CR LF"},
        {"character outside ASCII", "\"Counter mode\"", "\"Z\xE4hler\"", "outside printable ASCII"},
        {"unclosed quote", "Model_Name = \"GW-3134\"", "Model_Name = \"GW-3134", "not closed"},
        {"revision other than 5", "GSD_Revision = 5", "GSD_Revision = 4", "GSD_Revision must be a number from 5 to 5"},
        {"ident number too large", "Ident_Number = 0xB7C4", "Ident_Number = 0x1B7C4", "Ident_Number must be"},
        {"keyword twice", "Fail_Safe=1\r\n", "Fail_Safe=1\r\nFail_Safe=0\r\n", "Fail_Safe is given twice"},
        {"text not quoted", "Vendor_Name = \"Quorvane\"", "Vendor_Name = Quorvane", "Vendor_Name needs a quoted text"},
        {"model name too long", "Model_Name = \"GW-3134\"", "Model_Name = \"" + long_name + "\"",
         "Model_Name is longer than 32"},
        {"bitmap name too long", "Bitmap_SF=\"DPV0_1S\"", "Bitmap_SF=\"DPV0_1S_X\"", "Bitmap_SF is longer than 8"},
        {"info text too long", "Info_Text=\"Quorvane: ", "Info_Text=\"" + std::string(250, 'i'), "longer than 256"},
        {"module name too long", "Module=\"DI  (PORT2)    \"", "Module=\"" + long_name + "\"", "module name"},
        {"prm text too long", "\"clock down\"", "\"" + long_name + "\"", "longer than 32"},
        {"slot name too long", "\"Slot 3\" 3 3", "\"" + long_name + "\" 3 3", "slot name"},
        {"sub-family too long", "@Quorvane@GW-3134", "@Quorvane@" + long_name, "sub-family"},
        {"unknown main family", "Slave_Family = 9@", "Slave_Family = 13@", "main family"},
        {"no MaxTsdr for a rate", "MaxTsdr_3M=35\r\n", "", "MaxTsdr_3M"},
        {"Modular_Station without Max_Module", "Max_Module=3\r\n", "", "Modular_Station=1 requires Max_Module"},
        {"Modular_Station without Max_Input_Len", "Max_Input_Len=100\r\n", "", "requires Max_Input_Len"},
        {"Modular_Station without Max_Output_Len", "Max_Output_Len=64\r\n", "", "requires Max_Output_Len"},
        {"module input over the maximum", "Max_Input_Len=100", "Max_Input_Len=50",
         "the module's 64 input bytes exceed Max_Input_Len 50"},
        {"module output over the maximum", "Max_Output_Len=64", "Max_Output_Len=63",
         "the module's 64 output bytes exceed Max_Output_Len 63"},
        {"slots over the input maximum", "Max_Input_Len=100", "Max_Input_Len=99", "carry 100 input bytes"},
        {"slots over the data maximum", "Max_Data_Len=164", "Max_Data_Len=163", "more bytes than Max_Data_Len"},
        {"input maximum beyond DP", "Max_Input_Len=100", "Max_Input_Len=245", "Max_Input_Len must be a number"},
        {"more slots than Max_Module", "Max_Module=3", "Max_Module=2", "3 slots exceed Max_Module 2"},
        {"module without its length byte", "0x42,0x23,0x00,0x02", "0x42", "lacks its length byte"},
        {"module without its vendor bytes", "0x42,0x23,0x00,0x02", "0x42,0x23,0x00", "lacks its manufacturer bytes"},
        {"module bytes not bytes", "0x42,0x23,0x00,0x02", "0x42,0x123,0x00,0x02", "not a list of bytes"},
        {"module not closed", "2\r\nEndModule\r\n", "2\r\n", "inside the block"},
        {"end without block", "EndSlotDefinition\r\n", "EndSlotDefinition\r\nEndModule\r\n", "EndModule closes no block"},
        {"module reference twice", "\r\n2\r\nEndModule", "\r\n1\r\nEndModule", "module reference 1 is used twice"},
        {"slot of an unknown module", "Slot(3) = \"Slot 3\" 3 3", "Slot(3) = \"Slot 3\" 9 9",
         "default module 9 is not defined"},
        {"slot twice", "Slot(3) = \"Slot 3\"", "Slot(2) = \"Slot 3\"", "Slot(2) is defined twice"},
        {"text reference to nothing", "Prm_Text_Ref=3", "Prm_Text_Ref=4", "Prm_Text_Ref 4 names no PrmText"},
        {"a Changeable line and a wider range stay valid", "Unsigned8 1 1-5", "Unsigned8 1 0-5\r\nChangeable=1", ""},
        {"default without a text", "Unsigned8 1 1-5", "Unsigned8 6 1-6", "default value has no text in PrmText 3"},
        {"default outside its values", "Unsigned8 1 1-5", "Unsigned8 0 1-5", "default value is not among"},
        {"values beyond the type", "Unsigned8 0 0-32", "Unsigned8 0 0-300", "exceed the range of Unsigned8"},
        {"unknown parameter type", "Unsigned8 0 0-32", "Octet 0 0-32", "unknown parameter type"},
        {"constant bytes beyond the length", "Max_User_Prm_Data_Len = 12", "Max_User_Prm_Data_Len = 2",
         "reaches beyond Max_User_Prm_Data_Len"},
        {"diagnostic bits beyond the length", "Unit_Diag_Area = 26 - 27", "Unit_Diag_Area = 120 - 121",
         "beyond Max_Diag_Data_Len"},
        {"diagnostic value beyond its bits", "Value(3)= \"Slot 2: No module\"", "Value(4)= \"Slot 2: No module\"",
         "does not fit in bits 26 to 27"},
    };
}

// Product code 8 with one PDO each way and four SDO server entries; the
// PROFINET / PROFIBUS slave with 100 input and 64 output bytes.
const CheckKind kKinds[] = {
    {"Eds", "eds/GW-3136-small.eds", [](std::string_view t) { return eds_problems(t); }, eds_faults},
    {"Gsd", "gsd/GW-3134-in100-out64.gsd", [](std::string_view t) { return gsd_problems(t); }, gsd_faults},
};

// Parameterized over kKinds, so each TEST_P below runs once for the EDS kind and once for the GSD
// kind.
struct DescriptionCheck : ::testing::TestWithParam<CheckKind> {};

// The good file must come back with no problems at all. The emptiness assertion stops the test
// before an unread file could be checked.
TEST_P(DescriptionCheck, TheExpectedFilePasses) {
    const std::string file = read_good(GetParam());
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(joined(GetParam().problems(file)), "");
}

// Each fault goes into a fresh copy of the good file, so faults never combine. An empty expected
// demands no problems at all. Otherwise the expected words must appear somewhere in the joined
// problems, and a miss prints every one. If from is absent, replaced adds its own failure to the
// case.
TEST_P(DescriptionCheck, EachCheckCatchesItsFault) {
    const std::string file = read_good(GetParam());
    for (const Fault& c : GetParam().faults()) {
        SCOPED_TRACE(c.fault);
        const std::string problems = joined(GetParam().problems(replaced(file, c.from, c.to)));
        if (c.expected.empty()) {
            EXPECT_EQ(problems, "");
        } else {
            EXPECT_NE(problems.find(c.expected), std::string::npos) << problems;
        }
    }
}

// The name generator uses CheckKind::name, giving instance names such as
// Kinds/DescriptionCheck.TheExpectedFilePasses/Eds and the same ending in Gsd.
INSTANTIATE_TEST_SUITE_P(Kinds, DescriptionCheck, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<CheckKind>& info) { return std::string(info.param.name); });

// Both rest on the order of kKinds: the EDS kind first, the GSD kind second.
std::string good_eds() { return read_good(kKinds[0]); }
std::string good_gsd() { return read_good(kKinds[1]); }

// Grows the good file's receive PDO from two mapped bytes to nine. It adds seven one-byte
// variables, sub-indexes 3 to 9 of 0x7000, and a mapping entry in 0x1600 for each. Nine entries of
// 8 bits make 72 bits, over the 64 a PDO carries, and the check must report exactly that one
// problem.
TEST(EdsCheck, PdoLongerThanEightBytes) {
    // Nine UNSIGNED8 entries mapped into one receive PDO.
    std::string file = good_eds();
    std::string entries;
    // j stays a single digit, so "0x70000" + n + "08" keeps eight hex digits. For j = 5 it gives
    // 0x70000508: sub-index 5 of 0x7000 with 8 bits.
    for (int j = 3; j <= 9; ++j) {
        const std::string n = std::to_string(j);
        // Each new section goes in front of [7000sub2], whose first occurrence stays the anchor
        // for the next pass. The sections therefore end up in the order 1, 3 to 9, 2.
        file = replaced(file, "[7000sub2]", "[7000sub" + n + "]\r\nParameterName=b" + n +
                                                 "\r\nObjectType=0x07\r\nDataType=0x0005\r\nAccessType=rww\r\n"
                                                 "PDOMapping=1\r\n\r\n[7000sub2]");
        // The mapping entries follow the same scheme, each placed in front of [1600sub2].
        file = replaced(file, "[1600sub2]", "[1600sub" + n + "]\r\nParameterName=e\r\nObjectType=0x07\r\n"
                                                 "DataType=0x0007\r\nAccessType=ro\r\nDefaultValue=0x70000" + n +
                                                 "08\r\n\r\n[1600sub2]");
    }
    // SubNumber counts sub-index 0 too, so nine entries give 10 for both the mapping object and
    // the data array.
    file = replaced(file, "[1600]\r\nSubNumber=3", "[1600]\r\nSubNumber=10");
    file = replaced(file, "[7000]\r\nSubNumber=3", "[7000]\r\nSubNumber=10");
    // Sub-index 0 of 0x1600 holds the number of mapped entries. It rises from 0x02 to 9, written
    // in decimal, a form eds_number also reads.
    file = replaced(file, "DefaultValue=0x02\r\nPDOMapping=0\r\n\r\n[1600sub1]", "DefaultValue=9\r\nPDOMapping=0\r\n\r\n[1600sub1]");
    EXPECT_EQ(joined(eds_problems(file)), "[1600] maps 72 bits; a PDO carries at most 64\n");
}

// Hexadecimal after 0x, octal after a leading 0 (010 is 8), decimal otherwise, and a leading minus
// sign.
TEST(EdsCheck, NumberForms) {
    EXPECT_EQ(eds_number("0x1A"), 26);
    EXPECT_EQ(eds_number("010"), 8);
    EXPECT_EQ(eds_number("10"), 10);
    EXPECT_EQ(eds_number("-5"), -5);
    // $NODEID is taken only when the second argument is true, on either side of the plus sign, and
    // adds nothing to the value: both give 0x80.
    EXPECT_EQ(eds_number("$NODEID+0x80", true), 0x80);
    EXPECT_EQ(eds_number("0x80+$NODEID", true), 0x80);
    // Without that argument the same text is no number.
    EXPECT_EQ(eds_number("$NODEID+0x80"), std::nullopt);
    // 8 is no octal digit and 0x has no digits after it, so both give nullopt, as does the value
    // of sixteen F digits.
    EXPECT_EQ(eds_number("08"), std::nullopt);
    EXPECT_EQ(eds_number("0x"), std::nullopt);
    EXPECT_EQ(eds_number("0xFFFFFFFFFFFFFFFF"), std::nullopt);
}

// Removes each mandatory keyword line from the good GSD file, one at a time, and expects the check
// to name that keyword as missing.
TEST(GsdCheck, EveryMandatoryKeywordIsMissed) {
    const std::string file = good_gsd();
    // Each entry must be a whole line of the good file exactly as written, because it is removed
    // together with the CR LF on both sides.
    for (const std::string line : {"GSD_Revision = 5", "Vendor_Name = \"Quorvane\"", "Model_Name = \"GW-3134\"",
                                   "Revision = \"1.00\"", "Ident_Number = 0xB7C4", "Protocol_Ident = 0",
                                   "Station_Type = 0", "Hardware_Release = \"V1.00\"", "Software_Release = \"V1.00\"",
                                   "Min_Slave_Intervall=6", "Max_Diag_Data_Len=15",
                                   "Slave_Family = 9@Quorvane@GW-3134"}) {
        // The keyword is the text before the first space or equals sign: GSD_Revision from
        // "GSD_Revision = 5", Min_Slave_Intervall from "Min_Slave_Intervall=6".
        const std::string keyword = line.substr(0, line.find_first_of(" ="));
        // Replacing CR LF, line, CR LF with a single CR LF drops the line and leaves its
        // neighbours joined. The leading CR LF also stops a match on a longer line that merely
        // ends in the same text.
        const std::string problems = joined(gsd_problems(replaced(file, "\r\n" + line + "\r\n", "\r\n")));
        EXPECT_NE(problems.find("mandatory keyword " + keyword + " is missing"), std::string::npos)
            << keyword << ":\n" << problems;
    }
}

// A trailing semicolon comment, and a line continued by a backslash before its CR LF, must both
// leave the good file passing.
TEST(GsdCheck, CommentsAndContinuedLinesAreRead) {
    // The module's bytes are split after the second one, and the rest goes on an indented next
    // line.
    const std::string file = replaced(replaced(good_gsd(), "Max_Module=3", "Max_Module=3 ; three ports"),
                                      "0x42,0x3F,0x00,0x01", "0x42,0x3F,\\\r\n  0x00,0x01");
    EXPECT_EQ(joined(gsd_problems(file)), "");
    // A text with nothing in it must report the missing start keyword.
    EXPECT_NE(joined(gsd_problems("")).find("no \"#Profibus_DP\""), std::string::npos);
}

// Cut files (a write that stopped, a truncated download) are read to their
// end and no further: a cut before the last mandatory keyword, or inside a
// block, is reported.
TEST(GsdCheck, CutFilesAreReported) {
    const std::string file = good_gsd();
    // "Max_Diag_Data_Len=15" is 20 characters long, so mandatory_end is the offset just past that
    // text, before its CR LF. Every shorter cut must be reported.
    const std::size_t mandatory_end = file.find("Max_Diag_Data_Len=15\r\n") + 20;
    // The first occurrence of SlotDefinition opens the slot block. Cuts strictly between it and
    // the start of EndSlotDefinition fall inside the block.
    const std::size_t slots = file.find("SlotDefinition");
    const std::size_t slots_end = file.find("EndSlotDefinition");
    // Every prefix length from 0 up to the whole file is checked, each as a view into the same
    // string without a copy. Lengths outside both ranges are run but not asserted.
    for (std::size_t length = 0; length <= file.size(); ++length) {
        const auto problems = gsd_problems(std::string_view(file).substr(0, length));
        if (length < mandatory_end || (length > slots && length < slots_end))
            EXPECT_FALSE(problems.empty()) << length;
    }
}

}  // namespace
}  // namespace braidor::descriptors
