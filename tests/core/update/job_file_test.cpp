/*
 * Checks how prepare_update turns a product code, a device address, four update boxes and the
 * program and project folders into a launch of the right updater. Job-file products write
 * Ethernet_Update.xml into the program folder. That file is compared whole with documents under
 * the test data, with the scratch paths put in place of @MASTER@ and @BIN@. Other products get no
 * job file and carry everything on the command line. Further cases cover the SNMP map type taken
 * from ParGen.xml, the private-label titles and updaters, a job file that cannot be written, and
 * the update entry of every product code.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/variant.h"
#include "support/test_support.h"
#include "update/job_file.h"
#include "update/update_products.h"
#include "update/updater_launch.h"

namespace braidor::update {
namespace {

namespace fs = std::filesystem;

// Replaces every occurrence of key. Each search resumes just after the inserted value, so a value
// containing the key is not replaced again.
std::string replaced(std::string text, const std::string& key, const std::string& value) {
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}

// A program folder and a project folder, as the configurator keeps them.
struct Folders {
    // root is declared first, so program and project are built from it. The constructor creates
    // project/bin and every folder above it.
    test::ScratchDir root;
    fs::path program = root / "program";
    fs::path project = program / "PROJECTS" / "Plant 1";
    Folders() { fs::create_directories(project / "bin"); }
    UpdateRequest request(int product_code, const std::string& ip, UpdateBoxes boxes) const {
        return {product_code, ip, boxes, program, project};
    }
};

// The command-line test shows kConfigurationOnly as NO NO PW NO, so its one ticked box is the
// third.
constexpr UpdateBoxes kAll{true, true, true, true};
constexpr UpdateBoxes kConfigurationOnly{false, false, true, false};
constexpr UpdateBoxes kFirmwareOnly{true, false, false, false};
constexpr UpdateBoxes kFirmwareAndReadBack{true, true, false, false};

struct JobCase {
    int product_code;
    UpdateBoxes boxes;
    const char* ip;
    const char* parameter_file;  // ParGen.xml of the project, when not null
    const char* expected;        // document in tests/data/update
};

TEST(UpdateJobFile, WholeDocumentsOfEveryBuilder) {
    const JobCase cases[] = {
        {9, kAll, "192.168.0.10", nullptr, "job-9-all.xml"},
        {9, kConfigurationOnly, "10.0.0.7", nullptr, "job-9-conf.xml"},
        {9, kFirmwareOnly, "10.0.0.7", nullptr, "job-9-firmware.xml"},
        {35, kAll, "192.168.0.10", nullptr, "job-35-all.xml"},
        {12, kAll, "192.168.0.10", nullptr, "job-12-all.xml"},
        {10, kAll, "192.168.0.10", nullptr, "job-10-all.xml"},
        {21, kAll, "192.168.0.10", nullptr, "job-21-all.xml"},
        {29, kAll, "192.168.0.10", nullptr, "job-29-all.xml"},
        {31, kAll, "192.168.0.10", nullptr, "job-31-all.xml"},
        {18, kFirmwareAndReadBack, "192.168.0.10", "<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>",
         "job-18-fixed-map.xml"},
    };
    for (const JobCase& c : cases) {
        SCOPED_TRACE(c.expected);
        Folders folders;
        // ParGen.xml is written only for a case that gives one.
        if (c.parameter_file) test::write_file(folders.project / "ParGen.xml", c.parameter_file);
        const auto launch = prepare_update(folders.request(c.product_code, c.ip, c.boxes));
        ASSERT_TRUE(launch) << launch.failure().message;
        const fs::path job = folders.program / "Ethernet_Update.xml";
        // Job-file products write the job into the program folder and pass no arguments.
        ASSERT_EQ(launch->job_file, job);
        EXPECT_TRUE(launch->arguments.empty());
        std::string expected = test::read_file(fs::path(BRAIDOR_TEST_DATA_DIR) / "update" / c.expected);
        // The expected documents hold placeholders for the scratch folders, which differ on each
        // run.
        expected = replaced(expected, "@MASTER@", (folders.program / "MASTER").string());
        expected = replaced(expected, "@BIN@", (folders.project / "bin").string());
        EXPECT_EQ(test::read_file(job), expected);
    }
}

TEST(UpdateJobFile, FixedMapFirmwareFollowsTheParameterFile) {
    struct Case {
        int product_code;
        const char* parameter_file;  // null: none
        int map_type;
    };
    // With no file the map type is 1; an empty Par_Gen gives 0; blanks around the number are
    // accepted; text that is not a number gives 0. Codes 30 and 1018 give 1 even when the file
    // says 0.
    const Case cases[] = {
        {18, nullptr, 1},
        {18, "<Par_Gen/>", 0},
        {18, "<Par_Gen><SNMP_MapType> 1 </SNMP_MapType></Par_Gen>", 1},
        {17, "<Par_Gen><SNMP_MapType>abc</SNMP_MapType></Par_Gen>", 0},
        {30, "<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>", 1},
        {1018, "<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>", 1},
    };
    for (const Case& c : cases) {
        test::ScratchDir dir;
        if (c.parameter_file) test::write_file(dir / "ParGen.xml", c.parameter_file);
        EXPECT_EQ(job_snmp_map_type(c.product_code, dir / "ParGen.xml"), c.map_type)
            << c.product_code << " " << (c.parameter_file ? c.parameter_file : "no file");
    }
}

TEST(UpdateJobFile, TitleAndUpdaterOfThePrivateLabels) {
    Folders folders;
    const auto launch = prepare_update(folders.request(1018, "1.2.3.4", kConfigurationOnly));
    ASSERT_TRUE(launch);
    // Product 1018's updater carries the _VLM suffix and its job a title of its own; 2004's
    // updater carries _TWC.
    EXPECT_EQ(launch->updater, folders.program / ("Ethernet_Update_VLM" + std::string(executable_suffix())));
    const std::string job = test::read_file(*launch->job_file);
    EXPECT_NE(job.find("<Title>Velmont - VM-7010 Desktop Ethernet Update</Title>"), std::string::npos);
    const auto twc = prepare_update(folders.request(2004, "1.2.3.4", kAll));
    ASSERT_TRUE(twc);
    EXPECT_EQ(twc->updater.filename().string(), "Ethernet_Update_TWC" + std::string(executable_suffix()));
    EXPECT_NE(test::read_file(*twc->job_file).find("<Title>Tarnwick Controls - TW-5520 Ethernet Update</Title>"),
              std::string::npos);
}

TEST(UpdateJobFile, AJobFileThatCannotBeWrittenIsReportedAndKeepsTheOldOne) {
    Folders folders;
    // A folder in the job file's place cannot be replaced by a file.
    fs::create_directories(folders.program / "Ethernet_Update.xml" / "keep");
    // prepare_update must fail, name the job file and say the update was not started, leaving the
    // folder and its content in place.
    const auto launch = prepare_update(folders.request(9, "1.2.3.4", kAll));
    ASSERT_FALSE(launch);
    EXPECT_NE(launch.failure().message.find("Ethernet_Update.xml"), std::string::npos);
    EXPECT_NE(launch.failure().message.find("not started"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(folders.program / "Ethernet_Update.xml" / "keep"));
}

TEST(UpdateCommandLine, TcpUpdatersGetEverythingOnTheirCommandLine) {
    Folders folders;
    const std::string master = (folders.program / "MASTER").string();
    const std::string bin = (folders.project / "bin").string();
    const auto one = prepare_update(folders.request(1, "192.168.2.205", kAll));
    ASSERT_TRUE(one);
    // TCP products write no job file, so none may appear in the program folder.
    EXPECT_FALSE(one->job_file);
    EXPECT_FALSE(fs::exists(folders.program / "Ethernet_Update.xml"));
    EXPECT_EQ(one->updater, folders.program / ("TCP_3137_Update" + std::string(executable_suffix())));
    // Address, port 2007, one word per box, then the simulation file and the bank file: quoted in
    // the command text, unquoted as separate arguments.
    EXPECT_EQ(one->command_text, "192.168.2.205 2007 FW FR PW PR \"" + master + "/sim3137.sim\" \"" + bin +
                                     "/bank.bin\"");
    const std::vector<std::string> words{"192.168.2.205", "2007", "FW", "FR", "PW", "PR",
                                         master + "/sim3137.sim", bin + "/bank.bin"};
    EXPECT_EQ(one->arguments, words);

    const auto seven = prepare_update(folders.request(7, "10.1.1.1", kConfigurationOnly));
    ASSERT_TRUE(seven);
    // Unticked boxes give NO, and product 7 passes the bin folder itself instead of bank.bin.
    EXPECT_EQ(seven->command_text, "10.1.1.1 2007 NO NO PW NO \"" + master + "/sim3129.sim\" \"" + bin + "\"");
}

TEST(UpdateProducts, EveryProductCodeHasItsDeviceUpdate) {
    for (int code : app::product_codes()) {
        const UpdateProduct* product = update_product(code);
        ASSERT_NE(product, nullptr) << code;
        const app::Variant variant = app::variant_for(code);
        // The device name is the hardware code; the private labels show their own code.
        EXPECT_EQ(product->device_name, variant.private_label() ? variant.software_code : variant.hardware_code)
            << code;
    }
    // update_product returns null for a code with no entry, as 99 shows. The listed codes transfer
    // by command line rather than by job file.
    EXPECT_EQ(update_product(9)->firmware_number, 3130);
    EXPECT_EQ(update_product(2004)->firmware_number, 3131);
    EXPECT_EQ(update_product(1018)->firmware_number, 3109);
    EXPECT_EQ(update_product(99), nullptr);
    for (int code : {1, 2, 3, 5, 7, 14, 22, 23, 24}) EXPECT_FALSE(uses_job_file(update_product(code)->transfer));
}

}  // namespace
}  // namespace braidor::update
