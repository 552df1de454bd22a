/*
 * Tests gsd_problems, the GSD file checker. It starts from a fixture that must pass, changes one
 * text span per case and looks for part of the expected problem in the joined report. Removals
 * cover each mandatory keyword, and substitutions cover syntax, limits, modules, slots and
 * parameter texts. Every prefix of the fixture is then checked to see how cut files are read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "descriptors/gsd_check.h"
#include "support/test_support.h"

namespace braidor::descriptors {
namespace {
namespace fs = std::filesystem;

// A file that passes: the expected document of the PROFINET / PROFIBUS slave
// with 100 input and 64 output bytes.
std::string good_file() {
    return test::read_file(fs::path(BRAIDOR_TEST_DATA_DIR) / "gsd" / "GW-3134-in100-out64.gsd");
}

// Replaces the first match only. A from text missing from the fixture fails the test, so a stale
// case cannot pass by checking the untouched file.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Joins with newlines so that a failing expectation prints every reported problem.
std::string joined(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& p : problems) text += p + "\n";
    return text;
}

TEST(GsdCheck, TheExpectedFilePasses) {
    const std::string file = good_file();
    ASSERT_FALSE(file.empty());
    // The fixture is the generator's expected output, also compared byte for byte in
    // gsd_document_test, so both tests hold to one file.
    EXPECT_EQ(joined(gsd_problems(file)), "");
}

TEST(GsdCheck, EveryMandatoryKeywordIsMissed) {
    const std::string file = good_file();
    for (const std::string line : {"GSD_Revision = 5", "Vendor_Name = \"Quorvane\"", "Model_Name = \"GW-3134\"",
                                   "Revision = \"1.00\"", "Ident_Number = 0xB7C4", "Protocol_Ident = 0",
                                   "Station_Type = 0", "Hardware_Release = \"V1.00\"", "Software_Release = \"V1.00\"",
                                   "Min_Slave_Intervall=6", "Max_Diag_Data_Len=15",
                                   "Slave_Family = 9@Quorvane@GW-3134"}) {
        // The keyword ends at the first blank or '=': "Min_Slave_Intervall=6" gives
        // "Min_Slave_Intervall".
        const std::string keyword = line.substr(0, line.find_first_of(" ="));
        // Matching with CR LF on both sides removes one whole line and keeps its neighbours joined
        // by a single CR LF.
        const std::string problems = joined(gsd_problems(replaced(file, "\r\n" + line + "\r\n", "\r\n")));
        EXPECT_NE(problems.find("mandatory keyword " + keyword + " is missing"), std::string::npos)
            << keyword << ":\n" << problems;
    }
}

TEST(GsdCheck, FaultsAreCaught) {
    struct Case {
        std::string fault;
        std::string from;
        std::string to;
        std::string expected;  // part of a reported problem
    };
    // 33 characters, one past the 32-character limit that the model name case expects.
    const std::string long_name(33, 'x');
    // Several cases rest on the fixture's numbers. Its slots carry 100 input and 64 output bytes
    // in three modules, so Max_Input_Len 99, Max_Data_Len 163 and Max_Module 2 each fall one
    // short. Unit_Diag_Area bits 26 to 27 hold only values 0 to 3, so Value(4) does not fit. The
    // 250 info characters are followed by the rest of the original text.
    const Case cases[] = {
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
    // A case with an empty expected text must produce no problems at all: widening the range to
    // 0-5 and adding Changeable=1 keeps the file valid.
    const std::string file = good_file();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Each case starts again from the fresh fixture, so only one change is tested at a time.
        const std::string problems = joined(gsd_problems(replaced(file, c.from, c.to)));
        if (c.expected.empty()) {
            EXPECT_EQ(problems, "");  // a change that keeps the file valid
        } else {
            EXPECT_NE(problems.find(c.expected), std::string::npos) << problems;
        }
    }
}

TEST(GsdCheck, CommentsAndContinuedLinesAreRead) {
    // A trailing ';' comment must be read without a problem, and so must a backslash before CR LF
    // that continues the module bytes on the next line.
    const std::string file = replaced(replaced(good_file(), "Max_Module=3", "Max_Module=3 ; three ports"),
                                      "0x42,0x3F,0x00,0x01", "0x42,0x3F,\\\r\n  0x00,0x01");
    EXPECT_EQ(joined(gsd_problems(file)), "");
    // An empty input lacks the start keyword and must be reported.
    EXPECT_NE(joined(gsd_problems("")).find("no \"#Profibus_DP\""), std::string::npos);
}

// Cut files (a write that stopped, a truncated download) are read to their
// end and no further: a cut before the last mandatory keyword, or inside a
// block, is reported.
TEST(GsdCheck, CutFilesAreReported) {
    const std::string file = good_file();
    // +20 is the length of "Max_Diag_Data_Len=15", so any shorter prefix cuts the last mandatory
    // line before its value is complete.
    const std::size_t mandatory_end = file.find("Max_Diag_Data_Len=15\r\n") + 20;
    // A cut from the start of SlotDefinition up to the start of EndSlotDefinition leaves the block
    // open.
    const std::size_t slots = file.find("SlotDefinition");
    const std::size_t slots_end = file.find("EndSlotDefinition");
    // Lengths outside both ranges, the full file among them, are checked but not asserted either
    // way.
    for (std::size_t length = 0; length <= file.size(); ++length) {
        const auto problems = gsd_problems(std::string_view(file).substr(0, length));
        if (length < mandatory_end || (length > slots && length < slots_end))
            EXPECT_FALSE(problems.empty()) << length;
    }
}

}  // namespace
}  // namespace braidor::descriptors
