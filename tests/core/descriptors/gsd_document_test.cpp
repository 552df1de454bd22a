/*
 * Tests the GSD generator end to end. A Project writes ParGen.xml into a scratch folder, and
 * generate_gsd turns its PROFIBUS byte counts into modules and slots. Each document is compared
 * with expected lines and passed through gsd_problems. Further tests cover which product codes
 * offer the GSD step, refusals with their text ids, naming of the target file, and whole-file
 * writes that leave an old file untouched on refusal.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/project_files.h"
#include "app/ui_text.h"
#include "app/variant.h"
#include "descriptors/gsd_check.h"
#include "descriptors/gsd_generator.h"
#include "descriptors/gsd_variants.h"
#include "params/parameter_file.h"
#include "support/test_support.h"

namespace braidor::descriptors {
namespace {
namespace fs = std::filesystem;

// Bundles a scratch folder with the product code and a default text table. files() builds
// ProjectFiles on each call, so every generation reads the current ParGen.xml.
struct Project {
    test::ScratchDir folder;
    int product_code;
    app::UiTextTable texts;

    explicit Project(int code) : product_code(code) {}
    app::ProjectFiles files() const { return app::ProjectFiles(product_code, folder.path()); }
    void parameters(const std::string& keys) const {
        test::write_file(folder / "ParGen.xml", "<Par_Gen>" + keys + "</Par_Gen>");
    }
    void byte_counts(const std::string& in, const std::string& out) const {
        parameters("<PROFIBUS_SLAVE_NB_IN>" + in + "</PROFIBUS_SLAVE_NB_IN><PROFIBUS_SLAVE_NB_OUT>" + out +
                   "</PROFIBUS_SLAVE_NB_OUT>");
    }
    // Records a refusal as a test failure and returns an empty string, so later line checks fail
    // instead of reading a failed result.
    std::string document() const {
        const auto bytes = generate_gsd(product_code, files(), texts);
        EXPECT_TRUE(bytes.ok()) << (bytes.ok() ? "" : bytes.failure().message);
        return bytes.ok() ? *bytes : std::string();
    }
    // The reverse of document(): a success fails the test and yields a default Failure, whose
    // fields then miss the expected values.
    Failure refusal() const {
        const auto bytes = generate_gsd(product_code, files(), texts);
        EXPECT_FALSE(bytes.ok());
        return bytes.ok() ? Failure{} : bytes.failure();
    }
};

// Prefixing CR LF lets the first line match, and the trailing CR LF stops a line from matching the
// start of a longer one. A search text may itself span several lines.
bool has_line(const std::string& document, const std::string& line) {
    return ("\r\n" + document).find("\r\n" + line + "\r\n") != std::string::npos;
}

std::string joined(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& p : problems) text += p + "\n";
    return text;
}

TEST(GsdDocument, ProfinetSlaveMatchesTheExpectedFileWhole) {
    const Project project(3);
    project.byte_counts("100", "64");
    const std::string expected = test::read_file(fs::path(BRAIDOR_TEST_DATA_DIR) / "gsd" / "GW-3134-in100-out64.gsd");
    ASSERT_FALSE(expected.empty());
    // The whole document must equal the fixture byte for byte, the same file gsd_check_test
    // accepts.
    EXPECT_EQ(project.document(), expected);
}

TEST(GsdDocument, ModulesFollowTheByteCountsOfEachVariant) {
    struct Case {
        int product_code;
        std::string in;   // PROFIBUS_SLAVE_NB_IN as stored
        std::string out;  // PROFIBUS_SLAVE_NB_OUT as stored
        std::vector<std::string> lines;
        std::vector<std::string> absent;
    };
    // Each direction is split into modules of at most 64 bytes, inputs first, numbered as ports.
    // The second module byte is the length minus one: 20 bytes give 0x13, and 7 give 0x06. So 244
    // and 244 give 64+64+64+52 each way, eight modules and Max_Data_Len 488. 65 outputs give a
    // 64-byte and a 1-byte module.
    const Case cases[] = {
        // The second variant takes its input from the OUT key and its output from the IN key.
        {23, "10", "20",
         {"Max_Module=2", "Max_Input_Len=20", "Max_Output_Len=10", "Max_Data_Len=30",
          "Module=\"DI  (PORT1)    \" 0x42,0x13,0x00,0x01", "Module=\"DO  (PORT2)    \" 0x82,0x09,0x00,0x02",
          "Model_Name = \"GW-3113\"", "Ident_Number = 0xB7C9", "Slave_Family = 9@Quorvane@GW-3113",
          "Info_Text=\"Quorvane: PROFIBUS Slave / SNMP Agent - Converter\"",
          ";* Order Number : GW-3113-R1                                                        *"},
         {}},
        {3, "1", "0",
         {"Max_Module=1", "Module=\"DI  (PORT1)    \" 0x42,0x00,0x00,0x01", "Slot(1) = \"Slot 1\" 1 1"},
         {"Slot(2) = \"Slot 2\" 2 2"}},
        {3, "0", "0", {"Max_Module=0", "Max_Data_Len=0", "SlotDefinition\r\nEndSlotDefinition"}, {"1", "EndModule"}},
        {3, "244", "244",
         {"Max_Module=8", "Max_Data_Len=488", "Module=\"DI  (PORT4)    \" 0x42,0x33,0x00,0x04",
          "Module=\"DO  (PORT5)    \" 0x82,0x3F,0x00,0x05", "Module=\"DO  (PORT8)    \" 0x82,0x33,0x00,0x08",
          "Slot(8) = \"Slot 8\" 8 8"},
         {}},
        {3, "64", "65",
         {"Max_Module=3", "Module=\"DI  (PORT1)    \" 0x42,0x3F,0x00,0x01",
          "Module=\"DO  (PORT2)    \" 0x82,0x3F,0x00,0x02", "Module=\"DO  (PORT3)    \" 0x82,0x00,0x00,0x03"},
         {}},
        // Texts that are not numbers count as 0; blanks around a number do not matter.
        {3, "many", " 7 ", {"Max_Input_Len=0", "Max_Output_Len=7", "Module=\"DO  (PORT1)    \" 0x82,0x06,0x00,0x01"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.product_code) + " in " + c.in + " out " + c.out);
        const Project project(c.product_code);
        project.byte_counts(c.in, c.out);
        const std::string document = project.document();
        for (const std::string& line : c.lines)
            EXPECT_TRUE(has_line(document, line)) << line << "\n" << document.substr(document.find("Modular_Station"));
        for (const std::string& line : c.absent) EXPECT_FALSE(has_line(document, line)) << line;
        // Every generated document must also satisfy the checker, which ties the generator to
        // gsd_problems.
        EXPECT_EQ(joined(gsd_problems(document)), "");
    }
    // Absent keys count as 0.
    const Project empty(23);
    empty.parameters("");
    EXPECT_TRUE(has_line(empty.document(), "Max_Module=0"));
}

TEST(GsdDocument, EveryVariantWithTheStepWritesAFileThatPassesTheChecks) {
    int variants = 0;
    for (const int code : app::product_codes()) {
        // Offering the step, has_gsd and gsd_variant must agree for every product code.
        const bool step = app::variant_for(code).shows_step(app::Step::ProfibusGsd);
        EXPECT_EQ(has_gsd(code), step) << code;
        EXPECT_EQ(gsd_variant(code) != nullptr, step) << code;
        if (!step) continue;
        ++variants;
        {
            // The file that Set Communication writes for a new project.
            SCOPED_TRACE(std::to_string(code) + " new project");
            const Project project(code);
            // Saves the variant's default parameter set, as a new project would, so the defaults
            // must give 244 bytes and eight modules.
            ASSERT_TRUE(params::save_parameters(params::ParameterSet(*params::variant_parameters(code)),
                                                project.files().parameter_file())
                            .ok());
            const std::string document = project.document();
            EXPECT_TRUE(has_line(document, "Max_Input_Len=244"));
            EXPECT_TRUE(has_line(document, "Max_Module=8"));
            EXPECT_EQ(joined(gsd_problems(document)), "");
        }
        // Set Communication's defaults are 244 each; then the extremes and the module borders.
        for (const auto& [in, out] : {std::pair{"244", "244"}, {"0", "0"}, {"1", "0"}, {"0", "1"}, {"64", "64"},
                                      {"65", "128"}, {"129", "243"}}) {
            SCOPED_TRACE(std::to_string(code) + " in " + in + " out " + out);
            const Project project(code);
            project.byte_counts(in, out);
            const std::string document = project.document();
            EXPECT_EQ(joined(gsd_problems(document)), "");
            // The bytes go to tools that read the system's code page: plain ASCII only.
            for (const char c : document) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
        }
    }
    // Exactly two product codes must offer the step, so a variant gaining or losing it is noticed.
    EXPECT_EQ(variants, 2);
}

TEST(GsdDocument, RefusesWhatTheSlaveCannotCarry) {
    const Project no_file(3);
    EXPECT_EQ(no_file.refusal().text_id, 336);
    EXPECT_EQ(no_file.refusal().message,
              "Error! Please set the Set Communication Parameter before to create the GSD file");

    const Project malformed(3);
    // An unclosed key leaves malformed XML, which must be reported with the file name first.
    test::write_file(malformed.folder / "ParGen.xml", "<Par_Gen><PROFIBUS_SLAVE_NB_IN>1</Par_Gen>");
    EXPECT_EQ(malformed.refusal().message.rfind("ParGen.xml: ", 0), 0u) << malformed.refusal().message;

    struct Case {
        int product_code;
        std::string in;
        std::string out;
        int text_id;  // the Set Communication text of the key that is out of range
    };
    // The text id follows the stored key, not the direction. For 23, which swaps them, an
    // out-of-range OUT key still gives 174 and an out-of-range IN key gives 173. 245 is one past
    // the 244 maximum, and negatives are refused.
    for (const Case& c : {Case{3, "245", "0", 173}, Case{3, "0", "-1", 174}, Case{23, "0", "1000", 174},
                          Case{23, "-64", "0", 173}}) {
        SCOPED_TRACE(c.in + " " + c.out);
        const Project project(c.product_code);
        project.byte_counts(c.in, c.out);
        const Failure refused = project.refusal();
        EXPECT_EQ(refused.text_id, c.text_id);
        EXPECT_EQ(refused.message, std::string(app::default_ui_text(c.text_id)));
    }

    const Project other(9);
    other.parameters("");
    EXPECT_FALSE(has_gsd(9));
    EXPECT_NE(other.refusal().message.find("no PROFIBUS GSD"), std::string::npos);
}

TEST(GsdDocument, TargetNameAndWholeFileWrite) {
    // ".gsd" is appended unless the extension is already gsd in any letter case. A folder named
    // p.gsd does not count.
    EXPECT_EQ(gsd_target("/p/plant"), fs::path("/p/plant.gsd"));
    EXPECT_EQ(gsd_target("/p/plant.GSD"), fs::path("/p/plant.GSD"));
    EXPECT_EQ(gsd_target("/p/plant.Gsd"), fs::path("/p/plant.Gsd"));
    EXPECT_EQ(gsd_target("/p/plant.txt"), fs::path("/p/plant.txt.gsd"));
    EXPECT_EQ(gsd_target("/p.gsd/gsd"), fs::path("/p.gsd/gsd.gsd"));

    const Project project(3);
    const fs::path target = project.folder / "out.gsd";
    test::write_file(target, "mine");
    // Refused: the old file stays as it was.
    EXPECT_FALSE(write_gsd(3, project.files(), project.texts, target).ok());
    EXPECT_EQ(test::read_file(target), "mine");
    project.byte_counts("8", "16");
    ASSERT_TRUE(write_gsd(3, project.files(), project.texts, target).ok());
    // A successful write stores exactly the bytes that generate_gsd returns.
    EXPECT_EQ(test::read_file(target), project.document());
    // A folder that does not exist is reported.
    EXPECT_FALSE(write_gsd(3, project.files(), project.texts, project.folder / "none" / "x.gsd").ok());
}

}  // namespace
}  // namespace braidor::descriptors
