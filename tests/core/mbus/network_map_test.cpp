/*
 * Checks how compute_network_map places each node's node state, identification number and
 * variables as byte positions and sizes under four map settings. Each case compares the describe()
 * text and bytes_used with expected values. Further tests check the option byte under each setting
 * and that map_settings derives its settings from parameter sets. The last test checks how
 * address_map_csv quotes description texts.
 */
#include <gtest/gtest.h>

#include "mbus/network_export.h"
#include "mbus/network_map.h"
#include "network_test_support.h"
#include "params/parameter_set.h"
#include "params/variant_parameters.h"

namespace braidor::mbus {
namespace {

using test::describe;
using test::node;
using test::node_with;
using test::var;
using test::var_with;

// Each setting holds a product number, whether the SNMP map is the variable one, and single slave
// mode. SettingsComeFromTheParameterValues ties these to "SNMP_MAP" and "Working_mode".
constexpr MapSettings kProfinet{10, false, false};
constexpr MapSettings kSingleSlave{10, false, true};
constexpr MapSettings kSnmpFixed{21, false, false};
constexpr MapSettings kSnmpVariable{21, true, false};

struct MapCase {
    const char* name;
    MeterNetwork network;
    MapSettings settings;
    std::string expected;
    int bytes_used;
};

// Helpers passed to node_with and var_with, each changing a few fields of an otherwise default
// node or variable.
const auto with_state = [](MeterNode& n) { n.node_state = true; };
const auto with_state_and_ident = [](MeterNode& n) {
    n.node_state = true;
    n.ident_num = true;
};
const auto disabled_node = [](MeterNode& n) {
    n.enable = false;
    n.node_state = true;
};
const auto scaled = [](MeterVariable& v) { v.scale = true; };
const auto disabled = [](MeterVariable& v) { v.enable = false; };
// The six-byte time point needs both the Time Point type and tp_mod_regs. six_not_time_point sets
// only the flag, and its case expects the ordinary size.
const auto time_point_six = [](MeterVariable& v) {
    v.type = kTypeTimePoint;
    v.tp_mod_regs = true;
};
const auto six_not_time_point = [](MeterVariable& v) { v.tp_mod_regs = true; };
const auto int32 = [](MeterVariable& v) { v.force_integer32 = true; };
const auto to_float = [](MeterVariable& v) { v.conv_float = true; };
const auto length5 = [](MeterVariable& v) { v.length = 5; };
const auto length_negative = [](MeterVariable& v) { v.length = -5; };

// Each position is the previous item's position plus its size, and bytes_used is where the last
// item ends, or 1 when nothing is mapped. Dimensions 0 to 6 take 1, 2, 4, 8, 3, 6 and 4 bytes, so
// they sit at 0, 1, 3, 7, 15, 18 and 24. Dimension 7 takes its length, 5 here or 0 by default, and
// unknown dimension 9 takes 2, ending at 35. In single slave mode every node restarts at 4, so 13
// is where the longer node ends. Under the fixed SNMP map positions run on across nodes, so node 2
// starts at 51.
std::vector<MapCase> map_cases() {
    return {
        {"empty network", {}, kProfinet, "", 1},
        {"node state then a 16-bit value with its scale byte",
         {{node_with(5, {var_with(1, scaled)}, with_state)}}, kProfinet, "[ns 0/1 1/2+s]", 4},
        {"disabled node counts nothing even with enabled variables",
         {{node_with(1, {var(2)}, disabled_node), node(2, {var(0)})}}, kProfinet, "[disabled][0/1]", 1},
        {"node state without an enabled variable counts nothing",
         {{node_with(1, {var_with(2, disabled)}, with_state_and_ident), node_with(2, {}, with_state),
           node_with(3, {var(1)}, with_state)}},
         kProfinet, "[no variable][no variable][ns 0/1 1/2]", 3},
        {"disabled variable takes no room",
         {{node(1, {var(2), var_with(3, disabled), var(0)})}}, kProfinet, "[0/4 - 4/1]", 5},
        {"every dimension's size, an unknown one counts 2",
         {{node(1, {var(0), var(1), var(2), var(3), var(4), var(5), var(6), var_with(7, length5), var(7), var(9)})}},
         kProfinet, "[0/1 1/2 3/4 7/8 15/3 18/6 24/4 28/5 33/0 33/2]", 35},
        {"a negative length read from a file takes no room",
         {{node(1, {var_with(7, length_negative), var(1)})}}, kProfinet, "[0/0 0/2]", 2},
        {"single slave mode starts every node at 4",
         {{node_with(1, {var(2)}, with_state), node(2, {var(3), var(0)})}}, kSingleSlave, "[ns 4/1 5/4][4/8 12/1]",
         13},
        {"six-byte time point only for type Time Point; Int32; float ignored on 10",
         {{node_with(1, {var_with(3, time_point_six), var_with(1, six_not_time_point), var_with(0, int32),
                         var_with(1, to_float)},
                     [](MeterNode& n) { n.var_list_type = 1; })}},
         kProfinet, "[0/6 6/2 8/4 12/2]", 14},
        {"product 21 with a fixed map: 3, 8 and 20 bytes, no scale byte",
         {{node_with(1, {var_with(0, scaled), var_with(0, int32)}, with_state_and_ident), node(2, {var(1)})}},
         kSnmpFixed, "[ns 0/3 id 3/8 11/20 31/20][51/20]", 71},
        {"product 21 with a variable map: ordinary sizes, float as 4, no scale byte",
         {{node_with(1, {var_with(0, scaled), var_with(1, to_float), var_with(3, time_point_six)},
                     with_state_and_ident)}},
         kSnmpVariable, "[ns 0/1 id 1/4 5/1 6/4 10/6]", 16},
    };
}

TEST(NetworkMap, PlacesEveryItemAsTheConverterDoes) {
    for (const MapCase& c : map_cases()) {
        SCOPED_TRACE(c.name);
        const NetworkMap map = compute_network_map(c.network, c.settings);
        EXPECT_EQ(describe(map), c.expected);
        EXPECT_EQ(map.bytes_used(), c.bytes_used);
    }
}

TEST(NetworkMap, OptionBitsFollowTheMapSettings) {
    // One variable has all five option flags set, so each setting's option byte shows only the
    // flags that setting keeps. Under the fixed SNMP map none remain.
    const MeterNetwork network{{node(1, {var_with(1, [](MeterVariable& v) {
                                             v.bcd_to_int = true;
                                             v.swap = 1;
                                             v.tp_mod_regs = true;
                                             v.force_integer32 = true;
                                             v.conv_float = true;
                                         })})}};
    auto bits = [&](const MapSettings& s) { return compute_network_map(network, s).nodes[0].variables[0].options; };
    EXPECT_EQ(bits(kProfinet), 0x0F);
    EXPECT_EQ(bits(kSnmpVariable), 0x1F);
    EXPECT_EQ(bits(kSnmpFixed), 0x00);
}

TEST(NetworkMap, SettingsComeFromTheParameterValues) {
    // Each parameter set starts from the defaults of variant 10 or 21. Setting "Working_mode" or
    // "SNMP_MAP" changes exactly one member of the derived settings.
    params::ParameterSet profinet(*params::variant_parameters(10));
    EXPECT_EQ(map_settings(profinet), kProfinet);
    profinet.set_flag("Working_mode", true);
    EXPECT_EQ(map_settings(profinet), kSingleSlave);

    params::ParameterSet snmp(*params::variant_parameters(21));
    snmp.set_item("SNMP_MAP", 0);
    EXPECT_EQ(map_settings(snmp), kSnmpFixed);
    snmp.set_item("SNMP_MAP", 1);
    EXPECT_EQ(map_settings(snmp), kSnmpVariable);
}

TEST(NetworkMap, AddressMapQuotesTextsThatHoldTheSeparator) {
    MeterNetwork network{{node(7, {var(1, "Flow; return")})}};
    network.nodes[0].description = "Hall \"A\"";
    // Fields are separated by "; ". Texts here are wrapped in quotes with inner quotes doubled, so
    // Hall "A" becomes "Hall ""A""", and the description holding the separator stays one field.
    const std::string csv = address_map_csv(network, compute_network_map(network, kProfinet));
    EXPECT_NE(csv.find("7; \"Hall \"\"A\"\"\"; \"Flow; return\"; "), std::string::npos) << csv;
}

}  // namespace
}  // namespace braidor::mbus
