// Configurations remember the converter model that made them: braidor-cli
// refuses another model's configuration whatever the command, and without
// --product works in the configuration's own model.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "cli/cli_runner.h"
#include "support/test_support.h"

namespace braidor::test {
namespace {
namespace fs = std::filesystem;

// The exact refusal written when product 9 is run on m1, which the fixture made with product 10.
constexpr const char* kSerialOverMBus =
    "\"m1\" was made for TK-3102 (PROFINET / M-Bus); the configurator is set for TK-3130 (PROFINET / Serial).\n";

// Every file under the program folder with its bytes.
std::map<std::string, std::string> all_files(const fs::path& home) {
    // Keys are paths relative to home, so two snapshots compare equal only when the same files
    // hold the same bytes.
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(home))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), home).string()] = read_file(entry.path());
    return files;
}

// Each test starts from m1, made, edited and compiled with product 10, and s1, made with product
// 9. It also has a sites file with one site, North, whose PROFINET_IP4 is 11.
struct ModelHome : ::testing::Test {
    ModelHome() {
        EXPECT_EQ(cli({"--product", "10", "new", "m1"}).exit_code, 0);
        EXPECT_EQ(cli({"--product", "10", "set", "m1", "PROFINET_IP4=17"}).exit_code, 0);
        EXPECT_EQ(cli({"--product", "10", "compile", "m1"}).exit_code, 0);
        EXPECT_EQ(cli({"--product", "9", "new", "s1"}).exit_code, 0);
        write_file(home / "sites.csv", "site;PROFINET_IP4\nNorth;11\n");
    }
    // Only --home is added, so each test decides whether to pass --product.
    CliRun cli(std::vector<std::string> words) {
        std::vector<std::string> args = {"--home", home.path().string()};
        args.insert(args.end(), words.begin(), words.end());
        return run_cli(args);
    }
    std::string bin(const std::string& name, const std::string& file) {
        return read_file(home / "PROJECTS" / name / "bin" / file);
    }
    ScratchDir home;
};

// Every command in the list, reader or writer, must be refused under product 9 with the same
// message and nothing on standard output.
TEST_F(ModelHome, AnotherModelsConfigurationIsRefusedByEveryCommandAndKeepsItsFiles) {
    const std::string sites = (home / "sites.csv").string();
    const std::vector<std::vector<std::string>> commands = {
        {"check", "m1"},
        {"compile", "m1"},
        {"set", "m1", "PROFINET_IP4=18"},
        {"show", "m1"},
        {"gsdml", "m1"},
        {"job", "m1", "--ip", "192.168.0.10"},
        {"sites", "m1", sites},
        {"sites", "m1", sites, "--dry-run"},
        {"diff", "s1", "m1"},
        {"diff", "m1", "s1"},
        {"diff", "m1", "--bin"},
        {"dump", "m1"},
        {"export-csv", "m1", "modbus-read"},
        {"mbus", "m1"},
    };
    // The snapshot is compared after each command, so a refused set, compile, sites or job would
    // show as a changed or new file.
    const auto before = all_files(home.path());
    for (const std::vector<std::string>& words : commands) {
        // Names the failing command in the trace when an expectation fails.
        SCOPED_TRACE(testing::PrintToString(words));
        std::vector<std::string> serial = {"--product", "9"};
        serial.insert(serial.end(), words.begin(), words.end());
        const CliRun run = cli(serial);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.err, kSerialOverMBus);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(all_files(home.path()), before);
    }
    EXPECT_FALSE(fs::exists(home / "Ethernet_Update.xml"));
    EXPECT_FALSE(fs::exists(home / "PROJECTS" / "North"));
}

// Without --product, commands use m1's recorded model, product 10, instead of refusing.
TEST_F(ModelHome, WithoutProductACommandWorksInTheConfigurationsModel) {
    const std::string bank = bin("m1", "bank.bin");
    const std::string bank2 = bin("m1", "bank2.bin");
    ASSERT_FALSE(bank.empty());
    fs::remove_all(home / "PROJECTS" / "m1" / "bin");
    fs::create_directories(home / "PROJECTS" / "m1" / "bin");

    CliRun run = cli({"compile", "m1"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // The compile without --product gives the same bytes as the product-10 compile in the fixture.
    EXPECT_EQ(bin("m1", "bank.bin"), bank);
    EXPECT_EQ(bin("m1", "bank2.bin"), bank2);
    EXPECT_EQ(cli({"check", "m1"}).out, "OK\n");
    EXPECT_EQ(cli({"diff", "m1", "--bin"}).exit_code, 0);
    run = cli({"show", "m1"});
    EXPECT_NE(run.out.find("PROFINET_IP4=17\n"), std::string::npos) << run.out;
    // These keys belong only to m1's model, so finding one shows the model was taken from the
    // record.
    EXPECT_NE(run.out.find("Working_mode="), std::string::npos) << run.out;  // the M-Bus keys

    // The first configuration a command names sets the model for the others.
    run = cli({"diff", "s1", "m1"});
    // s1 comes first, so product 9 is in force and m1 is refused with the same message as before.
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, kSerialOverMBus);
    ASSERT_EQ(cli({"--product", "10", "new", "m2"}).exit_code, 0);
    // m2 shares m1's model, so this diff runs. Exit 1 here reports a difference, not a refusal, as
    // the empty standard error shows.
    run = cli({"diff", "m2", "m1"});
    EXPECT_EQ(run.exit_code, 1) << run.err;  // they differ in PROFINET_IP4
    EXPECT_NE(run.out.find("PROFINET_IP4"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");

    // Sites made from m1 take m1's model, and list shows North with it.
    run = cli({"sites", "m1", (home / "sites.csv").string()});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(cli({"list"}).out.find("North\tTK-3102 (PROFINET / M-Bus)\n") != std::string::npos, true);
}

// A sites run reports each CSV row separately: a refused row does not stop later rows, but the run
// still exits 1.
TEST_F(ModelHome, SitesNeverMixModels) {
    // A site that exists as a configuration of another model keeps it.
    ASSERT_EQ(cli({"--product", "9", "new", "North"}).exit_code, 0);
    write_file(home / "sites.csv", "site;PROFINET_IP4\nNorth;11\nSouth;12\n");
    const auto north = all_files(home / "PROJECTS" / "North");
    const CliRun run = cli({"sites", "m1", (home / "sites.csv").string()});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err,
              "line 2: North refused: \"North\" was made for TK-3130 (PROFINET / Serial); the configurator is set for "
              "TK-3102 (PROFINET / M-Bus).\n");
    EXPECT_EQ(run.out, "line 3: South created (ParGen.xml)\n");
    // The refused site keeps all its files byte for byte.
    EXPECT_EQ(all_files(home / "PROJECTS" / "North"), north);
}

TEST_F(ModelHome, AConfigurationWithoutARecordIsTheRunningModelsAndGetsItAtItsNextSave) {
    // Made before configurations recorded their model: s1's files without the record.
    fs::create_directories(home / "PROJECTS" / "old" / "bin");
    const fs::path old = home / "PROJECTS" / "old";
    const fs::path record = old / "Braidor_Model.xml";

    // A folder with no model record is listed as such.
    EXPECT_EQ(cli({"list"}).out.find("old\tno model recorded\n") != std::string::npos, true);
    // Reading commands take it as the running model's and write nothing.
    EXPECT_EQ(cli({"--product", "10", "check", "old"}).out, "OK\n");
    EXPECT_EQ(cli({"--product", "9", "check", "old"}).out, "OK\n");
    EXPECT_FALSE(fs::exists(record));

    // Its next save records the model that saved it.
    ASSERT_EQ(cli({"--product", "10", "set", "old", "PROFINET_IP4=9"}).exit_code, 0);
    ASSERT_TRUE(fs::exists(record));
    EXPECT_EQ(cli({"check", "old"}).out, "OK\n");
    const CliRun refused = cli({"--product", "9", "compile", "old"});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.err,
              "\"old\" was made for TK-3102 (PROFINET / M-Bus); the configurator is set for TK-3130 (PROFINET / "
              "Serial).\n");
    // The refused compile writes no bank file.
    EXPECT_FALSE(fs::exists(old / "bin" / "bank.bin"));

    // A compile is a save too.
    fs::create_directories(home / "PROJECTS" / "older" / "bin");
    // The compile under product 4 records product 4, so product 9 is refused afterwards.
    ASSERT_EQ(cli({"--product", "4", "compile", "older"}).exit_code, 0);
    EXPECT_EQ(cli({"--product", "9", "check", "older"}).exit_code, 1);
}

// A truncated record makes every command refuse, whatever --product says, rather than fall back to
// the running model. The refusal writes nothing, and list marks the record unreadable.
TEST_F(ModelHome, AnUnreadableRecordIsRefusedNotGuessed) {
    write_file(home / "PROJECTS" / "s1" / "Braidor_Model.xml", "<Configuration_Model><productcode>");
    const auto before = all_files(home.path());
    for (const char* product : {"9", "10"}) {
        const CliRun run = cli({"--product", product, "compile", "s1"});
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_NE(run.err.find("The model record "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("cannot be read"), std::string::npos) << run.err;
    }
    EXPECT_EQ(cli({"compile", "s1"}).exit_code, 1);
    EXPECT_EQ(all_files(home.path()), before);
    EXPECT_NE(cli({"list"}).out.find("s1\tmodel record unreadable\n"), std::string::npos);
}

}  // namespace
}  // namespace braidor::test
