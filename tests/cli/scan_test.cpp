// braidor-cli scan against the converter simulator on loopback.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/cli_runner.h"
#include "mbus/network_file.h"
#include "meter_files.h"
#include "simulator_server.h"
#include "support/test_support.h"

namespace braidor::test {
namespace {

using namespace braidor::mbus;

// Each test must call start() before scan(), because scan() reads server->port() and the fixture
// leaves server empty until then. A fresh ScratchDir is passed as --home, so projects written by a
// test stay inside it.
struct ScanCli : ::testing::Test {
    void start(sim::ConverterBehaviour behaviour = {}) {
        // Meter files are loaded from the test data directory and handed to the simulated
        // converter. The behaviour is default-constructed unless a test sets one of its flags.
        auto meters = sim::load_meters({std::filesystem::path(BRAIDOR_TEST_DATA_DIR) / "mbus-meters"}, false);
        server = std::make_unique<sim::SimulatorServer>(sim::ConverterModel(meters.meters, behaviour));
        // Port 0 asks the system for a free port; scan() later reads the port that was actually
        // bound.
        ASSERT_TRUE(server->start("127.0.0.1", 0));
    }
    CliRun scan(std::vector<std::string> words) {
        // These leading words are shared by every scan; the test's own words are appended after
        // them.
        std::vector<std::string> args{"--home", home.path().string(), "--product", "10", "scan", "--ip",
                                      "127.0.0.1", "--port", std::to_string(server->port()), "--pause", "0"};
        args.insert(args.end(), words.begin(), words.end());
        return run_cli(args);
    }
    ScratchDir home;
    std::unique_ptr<sim::SimulatorServer> server;
};

TEST_F(ScanCli, PrimaryRangePrintsEachMeterAsJson) {
    start();
    // The range 2..9 is inclusive. The JSON array holds one object per meter that answered: here
    // two, each with a "meter" object and a "records" array.
    const CliRun run = scan({"--primary", "--from", "2", "--to", "9", "--json"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    ASSERT_EQ(json.size(), 2u);
    EXPECT_EQ(json[0]["meter"]["primary_address"], 3);
    EXPECT_EQ(json[1]["meter"]["secondary_address"], "87654321");
    EXPECT_EQ(json[1]["records"].size(), 4u);
    // Each probed address is logged to stderr. An absent meter is tagged "[NOT FOUND]", while a
    // found one ends with a tab and a newline.
    EXPECT_NE(run.err.find("ID = 2\t[NOT FOUND]"), std::string::npos);
    EXPECT_NE(run.err.find("ID = 3\t\n"), std::string::npos);
    // No "ID = 10" line shows that probing stops at the --to bound.
    EXPECT_EQ(run.err.find("ID = 10"), std::string::npos);
}

TEST_F(ScanCli, WriteAsksBeforeTouchingAnExistingNetworkFile) {
    start();
    // --write needs an existing project, so the test creates Plant1 with the "new" subcommand
    // first.
    ASSERT_EQ(run_cli({"--home", home.path().string(), "--product", "10", "new", "Plant1"}).exit_code, 0);
    const auto file = home / "PROJECTS" / "Plant1" / kNetworkFileName;

    const CliRun first = scan({"--secondary", "--write", "Plant1"});
    ASSERT_EQ(first.exit_code, 0) << first.err;
    EXPECT_NE(first.err.find("Finish Scan By Secondary Address"), std::string::npos);
    // The second argument to load_network is the same product code 10 passed on the command line.
    LoadedNetwork loaded = load_network(file, 10);
    ASSERT_EQ(loaded.network.nodes.size(), 3u);
    EXPECT_EQ(loaded.network.nodes[1].id_type, AddressKind::secondary);
    EXPECT_EQ(loaded.network.nodes[1].id_secondary, 12345671);

    // The file now exists, so a plain --write is refused with exit 1 and the file is left in
    // place.
    const CliRun asked = scan({"--from", "3", "--to", "3", "--write", "Plant1"});
    EXPECT_EQ(asked.exit_code, 1);
    EXPECT_NE(asked.err.find("File XML already exists"), std::string::npos);

    // --append keeps the three scanned nodes and adds the one at address 3, giving 4; --replace
    // then keeps only that one node.
    ASSERT_EQ(scan({"--from", "3", "--to", "3", "--write", "Plant1", "--append"}).exit_code, 0);
    EXPECT_EQ(load_network(file, 10).network.nodes.size(), 4u);
    ASSERT_EQ(scan({"--from", "3", "--to", "3", "--write", "Plant1", "--replace"}).exit_code, 0);
    EXPECT_EQ(load_network(file, 10).network.nodes.size(), 1u);
}

TEST_F(ScanCli, ConverterWithoutAnalyzerModeFails) {
    sim::ConverterBehaviour behaviour;
    // If the simulator does not confirm analyzer mode, the scan stops before probing any address.
    behaviour.confirm_analyzer = false;
    start(behaviour);
    const CliRun run = scan({});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("Error! Device Analyzer not found"), std::string::npos);
}

TEST_F(ScanCli, WrongWordsAndValues) {
    start();
    // Exit 2 marks words that do not fit together: --from with --secondary, or --append without
    // --write. Exit 1 marks refused values: --to 251, --from above --to, and a three-part IP
    // address.
    EXPECT_EQ(scan({"--secondary", "--from", "3"}).exit_code, 2);
    EXPECT_EQ(scan({"--append"}).exit_code, 2);
    EXPECT_EQ(scan({"--to", "251"}).exit_code, 1);
    EXPECT_EQ(scan({"--from", "9", "--to", "3"}).exit_code, 1);
    EXPECT_EQ(run_cli({"scan", "--ip", "10.0.0"}).exit_code, 1);
}

// A line that answers every selection: the search ends by itself with the
// reason and exit status 1, and writes no network file.
TEST_F(ScanCli, SecondarySearchOnALineThatAnswersEverySelectionEndsWithTheReason) {
    sim::ConverterBehaviour behaviour;
    // The simulator acknowledges every frame, so each secondary selection seems to match.
    behaviour.ack_every_frame = true;
    start(behaviour);
    ASSERT_EQ(run_cli({"--home", home.path().string(), "--product", "10", "new", "Plant1"}).exit_code, 0);
    const CliRun run = scan({"--secondary", "--write", "Plant1"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("braidor-cli scan: the line answers every selection: 80 selections in a row were "
                           "answered without a meter's telegram"),
              std::string::npos)
        << run.err;
    // The search failed, so the project keeps no network file, even though --write was given.
    EXPECT_FALSE(std::filesystem::exists(home / "PROJECTS" / "Plant1" / kNetworkFileName));
}

}  // namespace
}  // namespace braidor::test
