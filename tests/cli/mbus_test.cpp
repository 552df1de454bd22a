// braidor-cli mbus NAME and check NAME over M-Bus networks, run as the real
// executable: the positions it prints and the address map it exports are
// the network's data map.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "cli/cli_runner.h"
#include "core/mbus/network_test_support.h"
#include "mbus/network_budget.h"
#include "mbus/network_edit.h"
#include "mbus/network_file.h"
#include "mbus/network_map.h"
#include "params/auto_byte_count.h"
#include "params/parameter_file.h"
#include "params/parameter_set.h"
#include "params/variant_parameters.h"
#include "support/test_support.h"
#include "mbus/network_byte_counter.h"

namespace braidor::test {
namespace {
namespace fs = std::filesystem;
using namespace braidor::mbus;
using mbus::test::node;
using mbus::test::node_with;
using mbus::test::var;
using mbus::test::var_with;

using Items = std::vector<std::pair<int, int>>;  // position, size

// Flattens a computed map into (position, size) pairs in node order, skipping nodes and variables
// that are not polled. Node state and ident come first, and only when their sizes are nonzero.
// Each polled variable then adds its value, plus a one-byte item at scale_position when it has a
// scale byte. The printout, the CSV and the dumped banks are each compared against this order.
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

// Reads each line holding " position " as "position P <word> S". For example, " position 12 size
// 4" gives (12, 4). Lines without that word are ignored.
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

// Skips the header, splits each line on ';' and takes the fourth and fifth fields as position and
// size. Lines with fewer than five fields are skipped, and std::stoi throws on a field that is not
// a number, which fails the test.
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

using Fields = std::map<std::string, int>;

// The node and variable entries of the meter section in a dump's text.
struct DumpedMeters {
    std::vector<Fields> nodes;
    std::vector<Fields> variables;
};

// A line starting with '[' opens a section, and entries are collected only inside "[M-Bus meter
// section]". Within it, "  nodes:" or "  variables:" picks the target list, and any other line not
// indented by four spaces ends that list. An entry's text after its first ':' is split into
// key=value words, so "    0: a=1 b=2" becomes {a:1, b:2}.
DumpedMeters dumped_meters(const std::string& dump) {
    DumpedMeters meters;
    std::vector<Fields>* part = nullptr;
    bool in_section = false;
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("[", 0) == 0) {
            in_section = line.rfind("[M-Bus meter section]", 0) == 0;
            // Clearing the target list at every section header keeps entries of a later section
            // from being added to the meter lists.
            part = nullptr;
            continue;
        }
        if (!in_section) continue;
        if (line.rfind("  nodes:", 0) == 0) part = &meters.nodes;
        else if (line.rfind("  variables:", 0) == 0) part = &meters.variables;
        else if (line.rfind("    ", 0) != 0) part = nullptr;
        else if (part != nullptr) {
            Fields fields;
            std::istringstream words(line.substr(line.find(':') + 1));
            for (std::string word; words >> word;) {
                const auto eq = word.find('=');
                fields[word.substr(0, eq)] = std::stoi(word.substr(eq + 1));
            }
            part->push_back(fields);
        }
    }
    return meters;
}

// The items the compiled meter section places, with the compiler's bytes
// used: sizes are the distances between the positions the records hold.
Items section_items(const DumpedMeters& meters, int& bytes_used) {
    Items items;
    bytes_used = 0;
    // Variable records are consumed in order: each node owns the next variable_count records after
    // those of the nodes before it.
    std::size_t next = 0;
    for (const Fields& node : meters.nodes) {
        const std::size_t count = static_cast<std::size_t>(node.at("variable_count"));
        // A node with no variables is rejected too, because the ident size below is measured to
        // the first variable's value_position.
        if (next + count > meters.variables.size() || count == 0) {
            ADD_FAILURE() << "variables missing from the dump";
            return items;
        }
        const Fields& first = meters.variables[next];
        // A node-state size is the gap up to ident_position, so a state at 0 with ident at 2 gives
        // (0, 2).
        if (node.at("node_state") == 1)
            items.emplace_back(node.at("node_state_position"), node.at("ident_position") - node.at("node_state_position"));
        if (node.at("ident_num") == 1)
            items.emplace_back(node.at("ident_position"), first.at("value_position") - node.at("ident_position"));
        for (std::size_t i = next; i < next + count; ++i) {
            const Fields& v = meters.variables[i];
            // A value at 10 whose scale_position is 14 gives (10, 4); with scale=1, a one-byte
            // item (14, 1) follows.
            items.emplace_back(v.at("value_position"), v.at("scale_position") - v.at("value_position"));
            if (v.at("scale") == 1) items.emplace_back(v.at("scale_position"), 1);
            // The bytes used are the furthest end over all variables: scale_position plus the
            // scale byte, so 14 with a scale byte gives 15.
            bytes_used = std::max(bytes_used, v.at("scale_position") + v.at("scale"));
        }
        next += count;
    }
    // A section with no records reports 1 instead of 0.
    if (bytes_used == 0) bytes_used = 1;
    return items;
}

// Sets up a scratch home with PROJECTS/Plant1, writes the project's parameter and network files
// into it, and runs the CLI with --home and --product already given.
struct Project {
    ScratchDir home;
    fs::path folder = home / "PROJECTS" / "Plant1";
    Project() { fs::create_directories(folder); }

    // single_slave is applied only for product 10 and variable_map only for product 21; other
    // product codes save the variant's parameters unchanged.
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

// For each mode, the same network must get identical positions from the compute_network_map
// library call, the CLI printout, the exported CSV, the editor map rebuilt from the saved files,
// and the meter sections of both compiled banks. The compiled byte count must also match across
// these.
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
    // Node 1 is disabled, node 2's only variable is disabled, node 3 mixes scaled, disabled,
    // time-point, forced 32-bit, float and length-9 variables, and node 4 has node state only.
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
        // The path is given without an extension, and the file is read back as map.csv.
        const fs::path csv = project.home / "map";
        const CliRun run = project.run(c.product_code, {"mbus", "Plant1", "--csv", csv.string()});
        ASSERT_EQ(run.exit_code, 0) << run.err << run.out;
        const Items expected =
            map_items(compute_network_map(c.network, {c.product_code, c.variable_map, c.single_slave}));
        // An empty expected list would make every comparison below pass without checking anything.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(printed_items(run.out), expected);
        EXPECT_EQ(csv_items(read_file(project.home / "map.csv")), expected);

        // The editor's offsets: the window's network and limits as it opens them.
        const NetworkEditor editor(load_network(project.folder / "M_Bus.xml", c.product_code).network);
        const NetworkLimits limits = load_network_limits(project.folder / "ParGen.xml", c.product_code);
        // limits.map carries the product code and mode flags read back from ParGen.xml, so the
        // editor map matches only if those settings were saved and reloaded correctly.
        const NetworkMap editor_map = compute_network_map(editor.network(), limits.map);
        EXPECT_EQ(map_items(editor_map), expected);

        // The positions the converter receives, read back from both compiled meter sections.
        const CliRun compiled = project.run(c.product_code, {"compile", "Plant1"});
        ASSERT_EQ(compiled.exit_code, 0) << compiled.err;
        // Both bank files must carry the same meter section.
        for (const char* bank : {"bank.bin", "bank2.bin"}) {
            SCOPED_TRACE(bank);
            const CliRun dumped = project.run(c.product_code, {"dump", "Plant1", bank});
            ASSERT_EQ(dumped.exit_code, 0) << dumped.err;
            int compiled_bytes = 0;
            EXPECT_EQ(section_items(dumped_meters(dumped.out), compiled_bytes), expected) << dumped.out;
            EXPECT_EQ(compiled_bytes, editor_map.bytes_used());
            // The byte count printed by the earlier mbus run must be the same figure the compiler
            // placed.
            EXPECT_NE(run.out.find("Bytes Used : " + std::to_string(compiled_bytes) + " of "), std::string::npos);
            // Only product 10 is checked with the project's network byte counter, fed with the
            // reloaded parameter values.
            if (c.product_code == 10) {
                const auto values =
                    params::load_parameters(*params::variant_parameters(10), project.folder / "ParGen.xml").values;
                const auto counted = mbus::project_network_counter(project.folder)(values);
                ASSERT_TRUE(counted.ok());
                EXPECT_EQ(*counted, compiled_bytes);
            }
        }
        // Nodes left out of the map are still listed, each with the reason it is not polled.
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
    // Sixty copies of var(0); the existing comment gives their size as one byte each.
    meter.variables.assign(60, var(0));
    project.write(21, {{meter}}, false, true);
    CliRun run = project.run(21, {"check", "Plant1"});
    EXPECT_EQ(run.exit_code, 0) << run.err;

    // The same network is saved again with only the map mode changed, so the refusal comes from
    // the fixed map alone.
    project.write(21, {{meter}}, false, false);
    run = project.run(21, {"check", "Plant1"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "Error!! Bytes Used for the configuration are more of 1024\n");
    run = project.run(21, {"mbus", "Plant1"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.out.find("Bytes Used : 1200 of 1024 (data area)\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Budget: Error!! Bytes Used for the configuration are more of 1024\n"), std::string::npos);
    run = project.run(21, {"compile", "Plant1"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("Error!! Bytes Used for the configuration are more of 1024"), std::string::npos) << run.err;
    // A refused compile leaves no bank file behind.
    EXPECT_FALSE(fs::exists(project.folder / "bin" / "bank.bin"));
    EXPECT_FALSE(fs::exists(project.folder / "bin" / "bank3.bin"));
}

// The bytes used are printed against the limit the budget holds them to,
// with where that limit comes from.
TEST(CliMBus, TheBudgetIsPrintedAsAFigure) {
    struct Case {
        const char* number_byte_out;
        bool auto_calculation;
        const char* figure;
    };
    // Two nodes with three polled variables; used is taken from compute_network_map for product 10
    // in normal mode, so the expected text follows that library computation.
    const MeterNetwork network{{node(1, {var(6), var(6)}), node(2, {var(2)})}};
    const int used = compute_network_map(network, {10, false, false}).bytes_used();
    const std::string bytes = "Bytes Used : " + std::to_string(used);
    // An explicit Number Byte Out is the limit, even one of 3 below the bytes used, and the
    // command still exits 0; automatic calculation, or a value of 5000, shows the data-area limit
    // instead.
    for (const Case c : {Case{"200", false, " of 200 (Number Byte Out)\n"}, Case{"3", false, " of 3 (Number Byte Out)\n"},
                         Case{"200", true, " of 1439 (data area)\n"}, Case{"5000", false, " of 1439 (data area)\n"}}) {
        SCOPED_TRACE(c.figure);
        Project project;
        params::ParameterSet values(*params::variant_parameters(10));
        values.set_text("PROFINET_NB_OUT", c.number_byte_out);
        values.set_flag("PROFINET_AUTO_CALC_BYTE", c.auto_calculation);
        ASSERT_TRUE(params::save_parameters(values, project.folder / "ParGen.xml").ok());
        ASSERT_TRUE(save_network(network, 10, project.folder / "M_Bus.xml").ok());
        const CliRun run = project.run(10, {"mbus", "Plant1"});
        EXPECT_EQ(run.exit_code, 0) << run.err;
        EXPECT_NE(run.out.find(bytes + c.figure), std::string::npos) << run.out;
    }
}

TEST(CliMBus, ANetworkFileReadInPartIsNamedAndRefused) {
    Project project;
    project.write(10, {{node(3, {var(1)})}});
    // Only the network file is overwritten, so ParGen.xml stays valid; the variable lacks its Dim
    // attribute.
    write_file(project.folder / "M_Bus.xml",
               "<M-Bus_Network><Nodo ID_Primary=\"3\"><Variabile Desc=\"x\" Type=\"0\" Fun_Field=\"0\"/></Nodo>"
               "</M-Bus_Network>");
    CliRun run = project.run(10, {"check", "Plant1"});
    EXPECT_EQ(run.exit_code, 1);
    // Nodes are counted from 1 in file order, with the meter's ID shown alongside.
    EXPECT_EQ(run.err,
              "The M-Bus network file cannot be read whole:\n"
              "Node 1 (ID 3), variable 1: Dim is missing or not a number\n");
    run = project.run(10, {"mbus", "Plant1"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("Dim is missing"), std::string::npos);
    // Product code 9 gets its own refusal for the mbus command.
    run = project.run(9, {"mbus", "Plant1"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "Product code 9 has no M-Bus network\n");
}

}  // namespace
}  // namespace braidor::test
