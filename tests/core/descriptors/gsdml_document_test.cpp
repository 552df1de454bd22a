/*
 * Tests the GSDML generator end to end. Each case sets up a scratch project for a product code and
 * may write a ParGen.xml of parameter keys. It then generates the document and checks it by exact
 * comparison with a reference file, by substring searches, or with the reference checks from
 * gsdml_checks. Project ties these steps together, and its calls can be repeated after rewriting
 * the parameters. Substring searches go through contains, which ignores the leading spaces of
 * every line, so expected fragments are written without indentation but keep their CR LF line
 * ends. A final group feeds broken copies of the reference file to the checks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/project_files.h"
#include "core/descriptors/gsdml_checks.h"
#include "descriptors/gsdml_generator.h"
#include "descriptors/gsdml_values.h"
#include "descriptors/gsdml_variants.h"
#include "support/test_support.h"

namespace braidor::descriptors {
namespace {
namespace fs = std::filesystem;

// A scratch project for one product code, with its own temporary folder.
struct Project {
    test::ScratchDir folder;
    int product_code;

    explicit Project(int code) : product_code(code) {}
    // Builds a new ProjectFiles on each call from the code and the scratch folder.
    app::ProjectFiles files() const { return app::ProjectFiles(product_code, folder.path()); }
    // Wraps the raw keys in a Par_Gen root and overwrites any earlier ParGen.xml. A later call
    // therefore replaces the earlier keys rather than adding to them.
    void parameters(const std::string& keys) const {
        test::write_file(folder / "ParGen.xml", "<Par_Gen>" + keys + "</Par_Gen>");
    }
    // A generation failure is recorded as a test failure with its message and yields an empty
    // string. The caller's own checks then fail too, instead of the test crashing.
    std::string document() const {
        const auto bytes = generate_gsdml(product_code, files());
        EXPECT_TRUE(bytes.ok()) << (bytes.ok() ? "" : bytes.failure().message);
        return bytes.ok() ? *bytes : std::string();
    }
    // What the reference checks find in the document of the project.
    std::vector<std::string> problems(const std::string& document) const {
        // Dereferences gsdml_variant without a check, so the product code must name a known
        // variant. The expected byte counts come from read_gsdml_values rather than from the
        // document, which lets check_numbers compare the two; a read failure becomes the only
        // problem.
        const auto values = read_gsdml_values(*gsdml_variant(product_code), files());
        if (!values) return {values.failure().message};
        return test::gsdml_problems(document, values->input_length, values->output_length);
    }
};

// The document without its indentation (which carries no meaning).
std::string unindented(const std::string& document) {
    std::string out;
    bool line_start = true;
    for (const char c : document) {
        // Every space directly after a LF is dropped, because continue leaves line_start set. A
        // line "  <A/>" becomes "<A/>", while a tab or spaces inside a line are kept.
        if (line_start && c == ' ') continue;
        out += c;
        line_start = c == '\n';
    }
    return out;
}

bool contains(const std::string& text, const std::string& part) {
    // Only text is unindented, so part must carry no leading spaces after its own line ends.
    return unindented(text).find(part) != std::string::npos;
}

TEST(GsdmlDocument, ReferenceVariantDefaultsMatchTheExpectedFileWhole) {
    // Product code 9 without any ParGen.xml must reproduce the stored reference file byte for
    // byte, line ends and encoding included.
    const Project project(9);
    const std::string expected = test::read_file(fs::path(BRAIDOR_TEST_DATA_DIR) / "gsdml" / "GW-3130-defaults.xml");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(project.document(), expected);
}

TEST(GsdmlDocument, ByteCountsAndTheirDirection) {
    struct Case {
        int product_code;
        std::string keys;
        std::string input;
        std::string output;
    };
    // Each case gives the keys and the Length expected for Input and Output. Code 0 swaps the
    // directions, so 20 goes to output and 30 to input. A non-numeric count gives 500 each way,
    // and the surrounding spaces in " 7 " are accepted.
    const Case cases[] = {
        {9, "<PROFINET_NB_IN>20</PROFINET_NB_IN><PROFINET_NB_OUT>30</PROFINET_NB_OUT>", "20", "30"},
        {0, "<PROFINET_NB_IN>20</PROFINET_NB_IN><PROFINET_NB_OUT>30</PROFINET_NB_OUT>", "30", "20"},
        {9, "<PROFINET_NB_IN>many</PROFINET_NB_IN>", "500", "500"},
        {20, "", "1024", "1024"},
        {3, "", "0", "0"},
        {5, "<MODBUS_SLAVE_NB_OUT> 7 </MODBUS_SLAVE_NB_OUT><MODBUS_SLAVE_NB_IN>9</MODBUS_SLAVE_NB_IN>", "7", "9"},
        {10, "<PROFINET_NB_OUT>0</PROFINET_NB_OUT>", "1", "4"},
        {10, "<PROFINET_NB_IN>3</PROFINET_NB_IN>", "1439", "4"},
        {22, "<DMX_TYPE>0</DMX_TYPE><PROFINET_NB_OUT>100</PROFINET_NB_OUT><PROFINET_NB_IN>200</PROFINET_NB_IN>", "100", "1"},
        {29, "<PROFINET_NB_OUT>100</PROFINET_NB_OUT><PROFINET_NB_IN>200</PROFINET_NB_IN>", "1", "200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.product_code) + " " + c.keys);
        const Project project(c.product_code);
        // Codes 3 and 20 run with no ParGen.xml at all, so they show the lengths used when the
        // file is missing.
        if (c.product_code != 3 && c.product_code != 20) project.parameters(c.keys);
        const std::string document = project.document();
        // Variants with module_group_a name the input text IDT_Input and the others IDT_Input_1.
        // The closing quote keeps IDT_Input from also matching IDT_Input_1.
        const std::string id = gsdml_variant(c.product_code)->structure->module_group_a ? "IDT_Input\"" : "IDT_Input_1\"";
        // Matching the whole opening of the DataItem ties the length to the Input element rather
        // than to any DataItem.
        EXPECT_TRUE(contains(document, "<Input><DataItem DataType=\"OctetString\" Length=\"" + c.input + "\" TextId=\"" + id))
            << document;
        EXPECT_TRUE(contains(document, "<Output><DataItem DataType=\"OctetString\" Length=\"" + c.output + "\""));
    }
    // The M-Bus variant without any parameter file declares one input byte.
    EXPECT_TRUE(contains(Project(10).document(), "Length=\"1\" TextId=\"IDT_Input_1\""));
}

TEST(GsdmlDocument, StationNameFallbacksAndEscaping) {
    struct Case {
        int product_code;
        std::string keys;
        std::string written;
    };
    // The expected name must appear both as ImplementationType and as DNS_CompatibleName. A blank
    // name falls back to a per-variant default, and code 1 ignores the given name. In the escaping
    // case, ParGen.xml's &lt; and &amp; are read as characters and written back escaped, while the
    // raw quote becomes &quot;.
    const Case cases[] = {
        {9, "<PROFINET_NAME_STA>   </PROFINET_NAME_STA>", "SERIAL"},
        {9, "<PROFINET_NAME_STA>line-3</PROFINET_NAME_STA>", "line-3"},
        {5, "", "gw-3132"},
        {10, "", "devicefl"},
        {1, "<PROFINET_NAME_STA>mine</PROFINET_NAME_STA>", "SERIAL"},
        // Characters that would break the file are escaped.
        {9, "<PROFINET_NAME_STA>a\"b&lt;c&amp;d</PROFINET_NAME_STA>", "a&quot;b&lt;c&amp;d"},
        // A file declared ISO-8859-1 keeps its bytes ASCII.
        {6, "<PROFINET_NAME_STA>st\xC3\xBC" "ck</PROFINET_NAME_STA>", "st&#xFC;ck"},
        {36, "<PROFINET_NAME_STA>st\xC3\xBC" "ck</PROFINET_NAME_STA>", "st\xC3\xBC" "ck"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const Project project(c.product_code);
        project.parameters(c.keys);
        const std::string document = project.document();
        EXPECT_TRUE(contains(document, "ImplementationType=\"" + c.written + "\" DNS_CompatibleName=\"" + c.written + "\""))
            << document.substr(0, 2000);
        // Every case must also pass the reference checks. For the two non-ASCII cases this
        // confirms that the written bytes fit the encoding each file declares.
        EXPECT_EQ(project.problems(document), std::vector<std::string>{});
    }
}

TEST(GsdmlDocument, SecondModuleOfTheModbusTcpMaster) {
    const Project project(11);
    // With 1500 on NB_OUT and 200 on NB_IN, the first module carries 1024 as Input and 200 as
    // Output. The remaining 1500 - 1024 = 476 goes to a second module with Input only, so for this
    // variant the NB_OUT key feeds the Input side.
    project.parameters("<MODBUS_TCP_MASTER_NB_OUT>1500</MODBUS_TCP_MASTER_NB_OUT>"
                       "<MODBUS_TCP_MASTER_NB_IN>200</MODBUS_TCP_MASTER_NB_IN>");
    const std::string document = project.document();
    // The two slot references must be adjacent lines separated by CR LF: module 1 in slot 1, then
    // module 2 in slot 2.
    EXPECT_TRUE(contains(document, "<ModuleItemRef ModuleItemTarget=\"IDM_1\" FixedInSlots=\"1\"/>\r\n"
                                   "<ModuleItemRef ModuleItemTarget=\"IDM_2\" FixedInSlots=\"2\"/>"));
    const std::size_t second = document.find("<ModuleItem ID=\"IDM_2\" ModuleIdentNumber=\"0x00000002\">");
    ASSERT_NE(second, std::string::npos);
    // first_module is everything before the second ModuleItem, header and access point included.
    // second_module runs from there to the end of the module list, so each length is searched only
    // where it belongs.
    const std::string first_module = document.substr(0, second);
    const std::string second_module = document.substr(second, document.find("</ModuleList>") - second);
    EXPECT_TRUE(contains(first_module, "Length=\"1024\" TextId=\"IDT_Input_1\""));
    EXPECT_TRUE(contains(first_module, "Length=\"200\" TextId=\"IDT_Output_1\""));
    EXPECT_TRUE(contains(second_module, "<Input><DataItem DataType=\"OctetString\" Length=\"476\" TextId=\"IDT_Input_1\"/></Input>"));
    EXPECT_FALSE(contains(second_module, "<Output>"));
    // The second module gets its own menu and texts, with M2 in their IDs.
    EXPECT_TRUE(contains(second_module, "<MenuItem ID=\"IDT_NAME_M2_Base_Parameters\">"));
    EXPECT_TRUE(contains(document, "<Text TextId=\"IDT_INFO_M1\" Value=\"Modbus TCP Device\"/>\r\n"
                                   "<Text TextId=\"IDT_NAME_M2\" Value=\"Module2\"/>\r\n"
                                   "<Text TextId=\"IDT_INFO_M2\" Value=\"Modbus TCP Device 2\"/>"));
    EXPECT_TRUE(contains(document, "<Text TextId=\"IDT_NAME_M2_Base_Parameters\" Value=\"Base Parameters 2\"/>"));

    // Output alone above 1024, input 0: the first module carries no input.
    project.parameters("<MODBUS_TCP_MASTER_NB_OUT>0</MODBUS_TCP_MASTER_NB_OUT>"
                       "<MODBUS_TCP_MASTER_NB_IN>1440</MODBUS_TCP_MASTER_NB_IN>");
    const std::string output_only = project.document();
    EXPECT_FALSE(contains(output_only, "<Input>"));
    // The same Project is reused, since parameters overwrites ParGen.xml. The reference checks
    // confirm that the 1440 bytes, split across modules, still total the expected length.
    EXPECT_EQ(project.problems(output_only), std::vector<std::string>{});
    // Within 1024 there is one module.
    project.parameters("");
    // An empty Par_Gen fits in one module, so IDM_2 must not appear anywhere.
    EXPECT_FALSE(contains(project.document(), "IDM_2"));
}

TEST(GsdmlDocument, StructuralOptionsOfVariantGroups) {
    struct Case {
        int product_code;
        std::string start;  // the first bytes
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // Each case fixes the first bytes and lists fragments that must or must not appear. Codes 4
    // and 6 combine a byte-order mark with an iso-8859-1 declaration, which the reference checks
    // accept only while the bytes stay ASCII. Code 0 starts directly with the declaration.
    const Case cases[] = {
        {4, "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n",
         {"<SubslotItem SubslotNumber=\"1\" TextId=\"IDT_SUBSLOT_1\"/>", "<ApplicationRelations NumberOfAR=\"2\">",
          "<ModuleItem ID=\"IDM_1\" ModuleIdentNumber=\"0x00000002\">",
          "<ModuleItemRef ModuleItemTarget=\"IDM_1\" AllowedInSlots=\"1\"/>", "ReductionRatio=\"1 2 4 8 16 32\"/>",
          "Length=\"512\" TextId=\"IDT_Input\"/>", "<Text TextId=\"IDT_Output\" Value=\"Output byte\"/>",
          "<Text TextId=\"IDT_INFO_S1\" Value=\"Description of submodule 1\"/>\r\n"
          "<Text TextId=\"IDT_NAME_S2\" Value=\"Submodule 2\"/>",
          "ID=\"IDT_REF_reaction_to_cpu_stop\"/>\r\n\r\n", "<Text TextId=\"IDT_NAME_M_PB1\" Value=\"PROFIBUS slave\"/>",
          "<Text TextId=\"IDT_INFO_M1\" Value=\"dispositivo MODBUS\"/>"},
         {"IDT_Input_1", "FixedInSlots=\"1\""}},
        {3, "\xEF\xBB\xBF<?xml",
         {"<IOConfigData MaxInputLength=\"250\" MaxOutputLength=\"250\"/>",
          "<Text TextId=\"IDT_NAME_DAP1\" Value=\"PROFIBUSslave\"/>",
          "<Text TextId=\"IDT_NAME_M_PB1\" Value=\"PROFIBUSSlave \"/>", "<DeviceIdentity VendorID=\"0x0E5D\" DeviceID=\"0x0076\">"},
         {"MaxDataLength"}},
        {6, "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n",
         {"<SubslotItem SubslotNumber=\"0\" TextId=\"IDT_SUBSLOT_1\"/>", "<ApplicationRelations>",
          "<ModuleItem ID=\"IDM_1\" ModuleIdentNumber=\"0x00000001\">", "<Text TextId=\"IDT_NAME_M_PB1\" Value=\"J1939 Slave \"/>",
          "<Text TextId=\"IDT_PB_InputBit0\" Value=\"Digital input bit J1939\"/>",
          "<Family MainFamily=\"Gateway\" ProductFamily=\"GW-3139\"/>", "<OrderNumber Value=\"GW-3139\"/>"},
         {"NumberOfAR"}},
        {0, "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n",
         {"<Text TextId=\"IDT_NAME_M_PB1\" Value=\"CAN\"/>", "<OrderNumber Value=\"GW-3135-R1\"/>"}, {}},
        {8, "\xEF\xBB\xBF",
         {"<Text TextId=\"IDT_INFO_S_PB1\" Value=\"Description of module of a CANOPEN module\"/>",
          "<Text TextId=\"IDT_NAME_S_PB1\" Value=\"Module of a CANOPEN\"/>"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product_code);
        const std::string document = Project(c.product_code).document();
        // substr clips to the document size, so an empty document fails here instead of throwing.
        EXPECT_EQ(document.substr(0, c.start.size()), c.start);
        for (const std::string& part : c.present) EXPECT_TRUE(contains(document, part)) << part;
        for (const std::string& part : c.absent) EXPECT_FALSE(contains(document, part)) << part;
    }
}

TEST(GsdmlDocument, EveryProfinetVariantPassesTheReferenceChecks) {
    test::ScratchDir out;
    // Every variant from gsdml_variants must generate and pass the reference checks, and must draw
    // no message from xmllint when that tool is installed. Each file is written to disk first
    // because xmllint reads a path.
    for (const GsdmlVariant& variant : gsdml_variants()) {
        SCOPED_TRACE(variant.product_code);
        ASSERT_TRUE(has_gsdml(variant.product_code));
        const Project project(variant.product_code);
        const std::string document = project.document();
        EXPECT_EQ(project.problems(document), std::vector<std::string>{});
        const fs::path file = out / ("gsdml-" + std::to_string(variant.product_code) + ".xml");
        test::write_file(file, document);
        // nullopt means xmllint is missing, so the lint step is skipped for that variant without a
        // failure.
        if (const auto lint = test::xmllint_messages(file)) EXPECT_EQ(*lint, "");
    }
    // Runs after all variants are checked, so a missing xmllint marks the test skipped without
    // losing the pugixml results. The probe returns nullopt only when the tool is absent, whatever
    // file is named.
    if (!test::xmllint_messages(out / "gsdml-9.xml"))
        GTEST_SKIP() << "xmllint is not installed (Debian package libxml2-utils); checked with pugixml only";
}

TEST(GsdmlDocument, VariantsWithoutAProfinetSideHaveNoFile) {
    // These codes have no GSDML: has_gsdml is false, and generation fails, here with a folder that
    // does not exist.
    for (int code : {15, 16, 17, 18, 19, 21, 23, 30, 32, 33, 34, 35, 37, 1018, 2004}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(has_gsdml(code));
        EXPECT_FALSE(generate_gsdml(code, app::ProjectFiles(code, "/nowhere")).ok());
    }
}

TEST(GsdmlDocument, RefusalsWriteNothing) {
    const Project project(9);
    const fs::path target = project.folder / "out.xml";
    // 1441 input bytes must be refused with a message naming the number. The unclosed element
    // written next must be refused with a message starting "ParGen.xml: ". The target is checked
    // once, after both attempts, so neither refusal may have created it.
    project.parameters("<PROFINET_NB_IN>1441</PROFINET_NB_IN>");
    const Status too_long = write_gsdml(9, project.files(), target);
    EXPECT_FALSE(too_long.ok());
    EXPECT_TRUE(contains(too_long.message(), "1441")) << too_long.message();
    test::write_file(project.folder / "ParGen.xml", "<Par_Gen><PROFINET_NB_IN>1</Par_Gen>");
    const Status malformed = write_gsdml(9, project.files(), target);
    // rfind at position 0 tests for a prefix.
    EXPECT_EQ(malformed.message().rfind("ParGen.xml: ", 0), 0u) << malformed.message();
    EXPECT_FALSE(fs::exists(target));
}

}  // namespace
}  // namespace braidor::descriptors

namespace braidor::descriptors {
namespace {

TEST(GsdmlReferenceChecks, CatchTheFaultsToolsReject) {
    // The reference file must pass with 500 bytes each way, which makes it the baseline. Each
    // fault below changes one thing in it and must draw at least one problem.
    const std::string good = test::read_file(fs::path(BRAIDOR_TEST_DATA_DIR) / "gsdml" / "GW-3130-defaults.xml");
    ASSERT_EQ(test::gsdml_problems(good, 500, 500), std::vector<std::string>{});
    // Replaces only the first occurrence. A fragment that is not found is an expectation failure
    // and returns the file unchanged, which then also fails the final check because the unchanged
    // file has no problems.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string bad = good;
        const std::size_t at = bad.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? bad : bad.replace(at, from.size(), to);
    };
    // Changing Length 500 to 499 makes the summed input differ from the expected 500.
    const std::string faults[] = {
        replaced("<Text TextId=\"IDT_NAME_PS2\" Value=\"P2\"/>", ""),                   // text used but missing
        replaced("<Text TextId=\"IDT_NAME_PS2\" Value=\"P2\"/>",
                 "<Text TextId=\"IDT_NAME_PS1\" Value=\"P2\"/>"),                       // text defined twice
        replaced("ModuleItemTarget=\"IDM_1\"", "ModuleItemTarget=\"IDM_9\""),         // unknown module
        replaced("MenuTarget=\"IDT_NAME_M1_Base_Parameters\"", "MenuTarget=\"x\""),   // unknown menu
        replaced("DeviceID=\"0x0080\"", "DeviceID=\"0x10080\""),                      // identity out of range
        replaced("Length=\"500\" TextId=\"IDT_Input_1\"", "Length=\"499\" TextId=\"IDT_Input_1\""),
        replaced("ImplementationType=\"SERIAL\"", "ImplementationType=\"a\"b\""),     // not well-formed
        replaced("\r\n  <ProfileHeader>", "\n  <ProfileHeader>"),                       // a bare line feed
        replaced("Value=\"Quorvane Gateways\"", "Value=\"Quorvane Gatew\xE4ys\""),     // not UTF-8
    };
    for (const std::string& bad : faults) EXPECT_FALSE(test::gsdml_problems(bad, 500, 500).empty());
}

}  // namespace
}  // namespace braidor::descriptors
