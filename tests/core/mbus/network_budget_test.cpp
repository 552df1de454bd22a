/*
 * Tests check_budget, which weighs the bytes a meter network places in the converter against the
 * NetworkLimits of a product variant. It gives a verdict of fits, warning or refused, with a
 * message from the UI text table. Further tests count the bytes for Number Byte Out from a network
 * or from the network file. The last test checks that the limits and the stored Number Byte Out
 * are read from and written to the parameter file.
 */
#include <gtest/gtest.h>

#include "app/ui_text.h"
#include "mbus/network_budget.h"
#include "network_test_support.h"
#include "params/parameter_file.h"
#include "params/parameter_set.h"
#include "params/variant_parameters.h"
#include "support/test_support.h"

namespace braidor::mbus {
namespace {

using test::node;
using test::node_with;
using test::var;
using test::var_with;

// A network of n one-byte values on one node.
MeterNetwork bytes_network(int n) {
    // bytes_used then equals n, plus 4 in single slave mode, as the first test checks.
    MeterNode meter = node(1);
    meter.variables.assign(static_cast<std::size_t>(n), var(0));
    return {{meter}};
}

NetworkLimits limits(int product_code, bool auto_calc, int working_mode, int byte_limit, bool variable_map = false) {
    NetworkLimits l;
    // The map takes the product code, the variable map flag and whether working mode is 1, the
    // single slave mode of the cases below.
    l.map = {product_code, variable_map, working_mode == 1};
    l.auto_calculation = auto_calc;
    l.working_mode = working_mode;
    l.byte_limit = byte_limit;
    return l;
}

TEST(NetworkBudget, RefusesOrWarnsAtTheLimitOfEachVariant) {
    const app::UiTextTable texts;
    struct Case {
        const char* name;
        int bytes;
        NetworkLimits limits;
        BudgetVerdict verdict;
        std::string message;
    };
    const std::string over = "Error!! Bytes Used for the configuration are more of ";
    const std::string warning =
        "Warning!! Bytes Used for the configuration are major of the Bytes set in the Set Communication Section";
    // For product 21 the byte limit is a hard ceiling. For product 10 the ceiling is the data
    // area: automatic calculation ignores byte_limit, and a byte_limit set by hand only warns when
    // passed. In single slave mode, 1435 values plus 4 bytes make 1439 and fit, while 1436 make
    // 1440 and are refused.
    const Case cases[] = {
        {"21 at 1024", 1024, limits(21, false, 0, 1024, true), BudgetVerdict::fits, ""},
        {"21 one over", 1025, limits(21, false, 0, 1024, true), BudgetVerdict::refused, over + "1024"},
        {"10 automatic at 1439", 1439, limits(10, true, 0, 20), BudgetVerdict::fits, ""},
        {"10 automatic one over", 1440, limits(10, true, 0, 20), BudgetVerdict::refused, over + "1440"},
        {"10 by hand over its Number Byte Out", 101, limits(10, false, 0, 100), BudgetVerdict::warning,
         warning + " (100)"},
        {"10 by hand at its Number Byte Out", 100, limits(10, false, 0, 100), BudgetVerdict::fits, ""},
        {"10 single slave is not bounded by its Number Byte Out", 1435, limits(10, false, 1, 100),
         BudgetVerdict::fits, ""},
        // Past the data area the converter has no room, whatever the mode.
        {"10 single slave past the data area", 1436, limits(10, false, 1, 100), BudgetVerdict::refused, over + "1440"},
        {"10 by hand past the data area", 1440, limits(10, false, 0, 100), BudgetVerdict::refused, over + "1440"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BudgetCheck check = check_budget(bytes_network(c.bytes), c.limits, texts);
        // Single slave mode places every meter's values from byte 4.
        EXPECT_EQ(check.bytes_used, c.bytes + (c.limits.working_mode == 1 ? 4 : 0));
        EXPECT_EQ(check.verdict, c.verdict);
        // Accepted cases expect an empty message.
        EXPECT_EQ(check.message.message, c.message);
    }
}

TEST(NetworkBudget, FixedSnmpMapIsCheckedWithItsOwnSizes) {
    const app::UiTextTable texts;
    // 52 one-byte values fit easily by their ordinary sizes, but take 20
    // bytes each in a fixed map: 1040 bytes.
    const MeterNetwork network = bytes_network(52);
    // With a variable map the 52 values count one byte each and fit under 1024.
    EXPECT_EQ(check_budget(network, limits(21, false, 0, 1024, true), texts).verdict, BudgetVerdict::fits);
    const BudgetCheck fixed = check_budget(network, limits(21, false, 0, 1024, false), texts);
    EXPECT_EQ(fixed.bytes_used, 1040);
    EXPECT_EQ(fixed.verdict, BudgetVerdict::refused);
    // This refusal is checked by its text id rather than its wording.
    EXPECT_EQ(fixed.message.text_id, 936);
}

TEST(NetworkBudget, NumberByteOutCountsWhatTheConverterPlaces) {
    params::ParameterSet values(*params::variant_parameters(10));
    // An empty network still counts 1 byte, not 0.
    EXPECT_EQ(bytes_used_for_number_byte_out({}, values), 1);
    // Node 1 carries the identification flag and two variables: a time point with tp_mod_regs and
    // a forced 32-bit integer. Node 2 only sets node_state.
    const MeterNetwork network{{node_with(1,
                                          {var_with(3,
                                                    [](MeterVariable& v) {
                                                        v.type = kTypeTimePoint;
                                                        v.tp_mod_regs = true;
                                                    }),
                                           var_with(1, [](MeterVariable& v) { v.force_integer32 = true; })},
                                          [](MeterNode& n) { n.ident_num = true; }),
                                node_with(2, {}, [](MeterNode& n) { n.node_state = true; })}};
    // identification 4 + time point 6 + Int32 4; the node without a variable adds nothing
    EXPECT_EQ(bytes_used_for_number_byte_out(network, values), 14);
}

TEST(NetworkBudget, NumberByteOutFromTheNetworkFile) {
    braidor::test::ScratchDir dir;
    const params::ParameterSet values(*params::variant_parameters(10));
    // A missing network file is not an error and counts like an empty network.
    const auto missing = bytes_used_in_network_file(dir / "M_Bus.xml", values);
    ASSERT_TRUE(missing.ok());
    EXPECT_EQ(*missing, 1);
    braidor::test::write_file(dir / "M_Bus.xml",
                              "<M-Bus_Network><Nodo ID_Primary=\"2\" Ident_Num=\"1\">"
                              "<Variabile Desc=\"a\" Type=\"20\" Fun_Field=\"0\" Dim=\"3\" Enable=\"1\" "
                              "TP_Mod_Regs=\"1\"/></Nodo></M-Bus_Network>");
    const auto counted = bytes_used_in_network_file(dir / "M_Bus.xml", values);
    ASSERT_TRUE(counted.ok());
    // Identification 4 plus a time point with TP_Mod_Regs 6 gives 10, matching the per-item sizes
    // of the previous test.
    EXPECT_EQ(*counted, 10);
    braidor::test::write_file(dir / "M_Bus.xml",
                              "<M-Bus_Network><Nodo><Variabile Desc=\"a\" Type=\"0\" Fun_Field=\"0\" "
                              "Dim=\"x\"/></Nodo></M-Bus_Network>");
    const auto refused = bytes_used_in_network_file(dir / "M_Bus.xml", values);
    ASSERT_FALSE(refused.ok());
    // One attribute that is not a number makes the whole count fail, with a message naming that
    // attribute.
    EXPECT_NE(refused.failure().message.find("Dim is missing or not a number"), std::string::npos);
}

TEST(NetworkBudget, LimitsAndTheStoredNumberByteOutGoThroughTheParameterFile) {
    braidor::test::ScratchDir dir;
    const auto file = dir / "ParGen.xml";
    // Without a parameter file the limits fall back to each variant's default: 1439 for product 10
    // and 1024 for product 21.
    EXPECT_EQ(load_network_limits(file, 10).byte_limit, 1439);
    EXPECT_EQ(load_network_limits(file, 21).byte_limit, 1024);

    ASSERT_TRUE(store_number_byte_out(file, 10, 57).ok());
    // Storing into a missing file succeeds without creating it.
    EXPECT_FALSE(std::filesystem::exists(file));

    params::ParameterSet values(*params::variant_parameters(10));
    values.set_flag("PROFINET_AUTO_CALC_BYTE", true);
    values.set_text("PROFINET_NB_OUT", "300");
    ASSERT_TRUE(params::save_parameters(values, file).ok());
    const NetworkLimits read = load_network_limits(file, 10);
    EXPECT_TRUE(read.auto_calculation);
    EXPECT_EQ(read.byte_limit, 300);

    ASSERT_TRUE(store_number_byte_out(file, 10, 57).ok());
    const params::LoadedParameters after = params::load_parameters(*params::variant_parameters(10), file);
    // Only PROFINET_NB_OUT is replaced; the automatic flag saved earlier is kept.
    EXPECT_EQ(after.values.text("PROFINET_NB_OUT"), "57");
    EXPECT_TRUE(after.values.flag("PROFINET_AUTO_CALC_BYTE"));

    braidor::test::write_file(file, "<Par_Gen><PROFINET_NB_OUT>3");
    ASSERT_TRUE(store_number_byte_out(file, 10, 99).ok());
    // A file that does not parse is left byte for byte as it was, and the call still reports
    // success.
    EXPECT_EQ(braidor::test::read_file(file), "<Par_Gen><PROFINET_NB_OUT>3");
}

}  // namespace
}  // namespace braidor::mbus
