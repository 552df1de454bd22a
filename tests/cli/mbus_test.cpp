// braidor-cli mbus NAME and check NAME over M-Bus networks, run as the real
// executable: the positions it prints and the address map it exports are
// the network's data map.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <utility>
#include <vector>

#include "cli/cli_runner.h"
#include "core/mbus/network_test_support.h"
#include "mbus/network_file.h"
#include "mbus/network_map.h"
#include "params/parameter_file.h"
#include "params/parameter_set.h"
#include "params/variant_parameters.h"
#include "support/test_support.h"

namespace braidor::test {
namespace {
namespace fs = std::filesystem;
using namespace braidor::mbus;
using mbus::test::node;
using mbus::test::node_with;
using mbus::test::var;
using mbus::test::var_with;

using Items = std::vector<std::pair<int, int>>;  // position, size

Items map_items(const NetworkMap& map) {
    Items items;
    for (const NodeMap& n : map.nodes) {
        if (!n.polled()) continue;
        if (n.node_state_size) items.emplace_back(n.node_state_position, n.node_state_size);
        if (n.ident_size) items.emplace_back(n.ident_position, n.ident_size);
        for (const VariableMap& v : n.variables) {
            if (!v.polled) continue;
            items.emplace_back(v.position, v.size);
            if (v.scale_byte) items.emplace_back(v.scale_position, 1);
        }
    }
    return items;
}

Items printed_items(const std::string& out) {
    Items items;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find(" position ");
        if (at == std::string::npos) continue;
        std::istringstream rest(line.substr(at));
        std::string word;
        int position = 0, size = 0;
        rest >> word >> position >> word >> size;
        items.emplace_back(position, size);
    }
    return items;
}

Items csv_items(const std::string& csv) {
    Items items;
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);  // header
    for (; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, ';');) fields.push_back(field);
        if (fields.size() < 5) continue;
        items.emplace_back(std::stoi(fields[3]), std::stoi(fields[4]));
    }
    return items;
}

struct Project {
    ScratchDir home;
    fs::path folder = home / "PROJECTS" / "Plant1";
    Project() { fs::create_directories(folder); }

    void write(int product_code, const MeterNetwork& network, bool single_slave = false, bool variable_map = false) {
        params::ParameterSet values(*params::variant_parameters(product_code));
        if (product_code == 10) values.set_flag("Working_mode", single_slave);
        if (product_code == 21) values.set_item("SNMP_MAP", variable_map ? 1 : 0);
        ASSERT_TRUE(params::save_parameters(values, folder / "ParGen.xml").ok());
        ASSERT_TRUE(save_network(network, product_code, folder / "M_Bus.xml").ok());
    }
    CliRun run(int product_code, std::vector<std::string> words) {
        std::vector<std::string> args{"--home", home.path().string(), "--product", std::to_string(product_code)};
        args.insert(args.end(), words.begin(), words.end());
        return run_cli(args);
    }
};

struct AgreementCase {
    const char* name;
    int product_code;
    bool single_slave;
    bool variable_map;
    MeterNetwork network;
};

TEST(CliMBus, PrintedPositionsAndTheAddressMapAreTheDataMap) {
    const auto state = [](MeterNode& n) { n.node_state = true; };
    const auto state_ident = [](MeterNode& n) { n.node_state = n.ident_num = true; };
    const auto off = [](MeterNode& n) { n.enable = false; };
    const auto scaled = [](MeterVariable& v) { v.scale = true; };
    const auto disabled = [](MeterVariable& v) { v.enable = false; };
    const auto six = [](MeterVariable& v) {
        v.type = kTypeTimePoint;
        v.tp_mod_regs = true;
    };
    const auto int32 = [](MeterVariable& v) { v.force_integer32 = true; };
    const auto to_float = [](MeterVariable& v) { v.conv_float = true; };
    const auto len9 = [](MeterVariable& v) { v.length = 9; };
    const MeterNetwork mixed{{node_with(1, {var(2)}, off), node_with(2, {var_with(1, disabled)}, state_ident),
                              node_with(3, {var_with(1, scaled), var_with(2, disabled), var_with(3, six),
                                            var_with(0, int32), var_with(1, to_float), var_with(7, len9)},
                                        state_ident),
                              node_with(4, {var(6)}, state)}};
    const AgreementCase cases[] = {
        {"normal mode", 10, false, false, mixed},
        {"single slave mode", 10, true, false, mixed},
        {"SNMP agent, variable map", 21, false, true, mixed},
        {"SNMP agent, fixed map", 21, false, false, mixed},
    };
    for (const AgreementCase& c : cases) {
        SCOPED_TRACE(c.name);
        Project project;
        project.write(c.product_code, c.network, c.single_slave, c.variable_map);
        const fs::path csv = project.home / "map";
        const CliRun run = project.run(c.product_code, {"mbus", "Plant1", "--csv", csv.string()});
        ASSERT_EQ(run.exit_code, 0) << run.err << run.out;
        const Items expected =
            map_items(compute_network_map(c.network, {c.product_code, c.variable_map, c.single_slave}));
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(printed_items(run.out), expected);
        EXPECT_EQ(csv_items(read_file(project.home / "map.csv")), expected);
        EXPECT_NE(run.out.find("Node 2: ID 2 (primary) \"meter 2\" - not polled: no enabled variable"),
                  std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find("Node 1: ID 1 (primary) \"meter 1\" - not polled: node disabled"), std::string::npos);
    }
}

TEST(CliMBus, AFixedMapNetworkOverTheDataAreaIsRefused) {
    Project project;
    // 60 one-byte values: 60 bytes ordinarily, 1200 in a fixed SNMP map.
    MeterNode meter = node(1);
    meter.variables.assign(60, var(0));
    project.write(21, {{meter}}, false, true);
    CliRun run = project.run(21, {"check", "Plant1"});
    EXPECT_EQ(run.exit_code, 0) << run.err;

    project.write(21, {{meter}}, false, false);
    run = project.run(21, {"check", "Plant1"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "Error!! Bytes Used for the configuration are more of 1024\n");
    run = project.run(21, {"mbus", "Plant1"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.out.find("Bytes Used : 1200\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Budget: Error!! Bytes Used for the configuration are more of 1024\n"), std::string::npos);
}

TEST(CliMBus, ANetworkFileReadInPartIsNamedAndRefused) {
    Project project;
    project.write(10, {{node(3, {var(1)})}});
    write_file(project.folder / "M_Bus.xml",
               "<M-Bus_Network><Nodo ID_Primary=\"3\"><Variabile Desc=\"x\" Type=\"0\" Fun_Field=\"0\"/></Nodo>"
               "</M-Bus_Network>");
    CliRun run = project.run(10, {"check", "Plant1"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err,
              "The M-Bus network file cannot be read whole:\n"
              "Node 1 (ID 3), variable 1: Dim is missing or not a number\n");
    run = project.run(10, {"mbus", "Plant1"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("Dim is missing"), std::string::npos);
    run = project.run(9, {"mbus", "Plant1"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "Product code 9 has no M-Bus network\n");
}

}  // namespace
}  // namespace braidor::test
