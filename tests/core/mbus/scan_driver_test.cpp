// The scan driver's thread against the converter simulator over loopback.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "mbus/network_file.h"
#include "mbus/scan_driver.h"
#include "mbus/scan_result_file.h"
#include "meter_files.h"
#include "simulator_server.h"
#include "support/test_support.h"

namespace braidor::mbus {
namespace {

using namespace std::chrono_literals;

// Meters read from the mbus-meters folder of the test data directory. The first test pins down
// three meters, the first at primary address 8 with two telegrams.
sim::LoadedMeters test_meters() {
    return sim::load_meters({std::filesystem::path(BRAIDOR_TEST_DATA_DIR) / "mbus-meters"}, false);
}

// A converter simulator serving those meters on the loopback address, with its behaviour changed
// per test.
struct Loopback {
    explicit Loopback(sim::ConverterBehaviour behaviour = {})
        : server(sim::ConverterModel(test_meters().meters, std::move(behaviour))) {
        // Port 0 lets the system choose a free port, which settings() then reads back through
        // server.port().
        const Status started = server.start("127.0.0.1", 0);
        EXPECT_TRUE(started) << started.message();
    }
    // Scan settings aimed at the simulator, covering primary addresses first to last inclusive.
    ScanSettings settings(ScanKind kind, int first = 0, int last = kLastPrimaryAddress) const {
        ScanSettings s;
        s.ScanType = kind;
        s.IP_Address = "127.0.0.1";
        s.port = server.port();
        s.first_address = first;
        s.last_address = last;
        return s;
    }
    sim::SimulatorServer server;
};

// The secondary address strings, in the order the driver lists the meters.
std::vector<std::string> ids_of(const std::vector<TSlave_MBus>& meters) {
    std::vector<std::string> ids;
    for (const TSlave_MBus& m : meters) ids.push_back(m.Secondary_Addresss);
    return ids;
}

TEST(ScanDriverLoopback, TestMetersLoadFromTheirFiles) {
    const sim::LoadedMeters loaded = test_meters();
    ASSERT_EQ(loaded.meters.size(), 3u);
    EXPECT_TRUE(loaded.skipped.empty());
    EXPECT_EQ(loaded.meters[0].telegrams.size(), 2u);  // heat-8.hex
    EXPECT_EQ(loaded.meters[0].primary_address, 8);
    EXPECT_EQ(loaded.meters[0].identification, 0x87654321u);
}

TEST(ScanDriverLoopback, PrimaryScanFindsExactlyTheSimulatedMeters) {
    Loopback loop;
    ScanDriver driver({40, 0, 0});
    // A new driver stays paused until resume, as PausedDriverDoesNotScanUntilResumed shows, so
    // every test that scans resumes first.
    driver.resume();
    std::mutex m;
    std::vector<ScanReport> reports;
    // The report callback takes a mutex because the driver's thread fills the vector that the test
    // thread reads afterwards.
    ASSERT_TRUE(driver.start(loop.settings(ScanKind::saPrimaryAddress, 0, 15), [&](const ScanReport& r) {
        std::lock_guard lock(m);
        reports.push_back(r);
    }));
    EXPECT_FALSE(driver.start(loop.settings(ScanKind::saPrimaryAddress)).ok());  // one scan at a time
    ASSERT_TRUE(driver.wait_until_idle(60s));
    EXPECT_EQ(driver.result(), 1);
    const auto meters = driver.slaves();
    // Primary results come in address order: meters at 3, 8 and 12.
    EXPECT_EQ(ids_of(meters), (std::vector<std::string>{"12345670", "87654321", "12345671"}));
    ASSERT_EQ(meters.size(), 3u);
    EXPECT_EQ(meters[1].Primary_Addresss, 8);
    EXPECT_EQ(meters[1].List_Var.size(), 4u);  // both telegrams read
    std::vector<int> found;
    // Only kind 2 reports with found set mark an address where a meter answered.
    for (const ScanReport& r : reports)
        if (r.kind == 2 && r.found) found.push_back(static_cast<int>(r.value));
    EXPECT_EQ(found, (std::vector<int>{3, 8, 12}));
    EXPECT_EQ(reports.size(), 18u);  // start, 16 addresses, end
    EXPECT_FALSE(loop.server.analyzer_mode());

    // The network editor's reader loads what the scan writes.
    braidor::test::ScratchDir dir;
    // The scan result saved for variant 10 must load back through load_network with the same node
    // order and addresses. The secondary address string "12345671" becomes the number 12345671.
    ASSERT_TRUE(save_scan_result(dir / kNetworkFileName, 10, meters, {}, {}, ScanSaveMode::replace));
    const LoadedNetwork loaded = load_network(dir / kNetworkFileName, 10);
    ASSERT_EQ(loaded.state, NetworkFileState::read) << loaded.problem_text();
    ASSERT_EQ(loaded.network.nodes.size(), 3u);
    EXPECT_EQ(loaded.network.nodes[0].id_primary, 3);
    EXPECT_EQ(loaded.network.nodes[1].id_primary, 8);
    EXPECT_EQ(loaded.network.nodes[1].variables.size(), 4u);
    EXPECT_EQ(loaded.network.nodes[2].id_secondary, 12345671);
}

TEST(ScanDriverLoopback, SecondarySearchSeparatesMetersThatDifferInTheLastDigit) {
    Loopback loop;
    ScanDriver driver({10, 0, 0});
    driver.resume();
    ASSERT_TRUE(driver.start(loop.settings(ScanKind::saSecondaryAddress)));
    ASSERT_TRUE(driver.wait_until_idle(120s));
    auto ids = ids_of(driver.slaves());
    // The secondary search orders meters by their digits, not by primary address. So the two
    // meters that differ only in the last digit come first.
    EXPECT_EQ(ids, (std::vector<std::string>{"12345670", "12345671", "87654321"}));
    EXPECT_FALSE(loop.server.analyzer_mode());
}

TEST(ScanDriverLoopback, SlowAndLostAnswers) {
    // Address 3 answers after 300 ms, within its time-out; address 12 never.
    sim::ConverterBehaviour behaviour;
    // Address 3's 300 ms delay stays below the 788 ms time-out, so it is still found. Address 12
    // never answers, leaving two meters in the range 3 to 12.
    behaviour.slow_ms[3] = 300;
    behaviour.lost.insert(12);
    Loopback loop(behaviour);
    ScanDriver driver({40, 0, 0});
    driver.resume();
    ScanSettings s = loop.settings(ScanKind::saPrimaryAddress, 3, 12);
    s.Baudrate = 9600;  // REQ_UD2 time-out 3245000 / 9600 + 450 = 788 ms
    ASSERT_TRUE(driver.start(s));
    ASSERT_TRUE(driver.wait_until_idle(60s));
    EXPECT_EQ(ids_of(driver.slaves()), (std::vector<std::string>{"12345670", "87654321"}));
}

TEST(ScanDriverLoopback, ConverterWithoutAnalyzerModeGivesResultTwo) {
    sim::ConverterBehaviour behaviour;
    // The simulator does not confirm analyzer mode. The driver then sends no bus frame, only the
    // enable and leave datagrams, and ends with result 2.
    behaviour.confirm_analyzer = false;
    Loopback loop(behaviour);
    ScanDriver driver({40, 0, 0});
    driver.resume();
    ASSERT_TRUE(driver.start(loop.settings(ScanKind::saPrimaryAddress)));
    ASSERT_TRUE(driver.wait_until_idle(30s));
    EXPECT_EQ(driver.result(), 2);
    EXPECT_EQ(loop.server.frames_seen(), 0);
    EXPECT_EQ(loop.server.datagrams_seen(), 2);  // enable, then the leave command, which it confirms
}

TEST(ScanDriverLoopback, AbortWhilePausedStillLeavesAnalyzerMode) {
    Loopback loop;
    ScanDriver driver({40, 0, 0});
    driver.resume();
    ASSERT_TRUE(driver.start(loop.settings(ScanKind::saPrimaryAddress)));
    // Waits up to 2 s, in 200 polls of 10 ms, for the simulator to enter analyzer mode before
    // aborting.
    for (int i = 0; i < 200 && !loop.server.analyzer_mode(); ++i) std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(loop.server.analyzer_mode());
    driver.abort();  // as closing the window does
    // Pausing right after the abort must not stop the driver from leaving analyzer mode, and the
    // scan still ends with result 1.
    driver.pause();
    ASSERT_TRUE(driver.wait_until_idle(30s));
    EXPECT_FALSE(loop.server.analyzer_mode());
    EXPECT_EQ(driver.result(), 1);
}

TEST(ScanDriverLoopback, PausedDriverDoesNotScanUntilResumed) {
    Loopback loop;
    ScanDriver driver({40, 0, 0});
    ASSERT_TRUE(driver.start(loop.settings(ScanKind::saPrimaryAddress, 3, 3)));
    // With no resume, the simulator has seen no datagram at all after 200 ms.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(loop.server.datagrams_seen(), 0);
    driver.resume();
    ASSERT_TRUE(driver.wait_until_idle(30s));
    EXPECT_EQ(driver.slaves().size(), 1u);
}

TEST(ScanDriverLoopback, RefusesAnAddressThatIsNotIpv4) {
    ScanDriver driver;
    ScanSettings s;
    // An address of three parts is not IPv4, so start fails and the driver is not left in a scan.
    s.IP_Address = "192.168.2";
    EXPECT_FALSE(driver.start(s).ok());
    EXPECT_FALSE(driver.in_scan());
}

}  // namespace
}  // namespace braidor::mbus
