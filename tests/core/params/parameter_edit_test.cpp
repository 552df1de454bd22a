// Changing parameters by key and value: what a control could hold is taken,
// anything else is refused naming the key; the automatic byte count of
// product code 10 keeps its rules.

#include "params/parameter_edit.h"

#include <gtest/gtest.h>

#include "params_test_support.h"

namespace braidor::params {
namespace {

// Returns a counter that ignores the parameters and always yields the given byte count, so a test
// decides what the automatic byte count produces.
NetworkByteCounter counting(int bytes) {
    return [bytes](const ParameterSet&) -> Result<int> { return bytes; };
}

// Parses each "KEY=value" word and applies all of them in one call through apply_assignments, with
// a default counter of 1 byte. The parse result is dereferenced unchecked, so callers pass only
// words with a key and an equals sign.
Status apply_words(ParameterSet& values, const std::vector<std::string>& words,
                   const NetworkByteCounter& count = counting(1)) {
    // One text table, built on first use, serves every call and supplies the texts that failures
    // carry.
    static const app::UiTextTable texts;
    std::vector<Assignment> assignments;
    for (const std::string& word : words) assignments.push_back(*parse_assignment(word));
    return apply_assignments(values, assignments, count, texts);
}

// For SERIAL_BAUDRATE the word may be a position such as 3 or an item's text such as 921600, which
// lands on position 10. Choice texts match regardless of case ("auth priv" shows "Auth Priv") and
// may also be given by position (1 for the privacy mode shows AES).
TEST(ParameterEdit, TakesWhatTheControlsHold) {
    struct Case {
        int product_code;
        std::string word;
        std::string key;
        std::string shown;  // field_value afterwards
    };
    const Case cases[] = {
        {9, "PROFINET_NB_IN=007", "PROFINET_NB_IN", "007"},  // entries keep the text as typed
        {9, "PROFINET_NB_IN=", "PROFINET_NB_IN", ""},
        {9, "PROFINET_NAME_STA=a=b", "PROFINET_NAME_STA", "a=b"},
        {9, "PROFINET_EN_GAT=1", "PROFINET_EN_GAT", "1"},
        {9, "SERIAL_BAUDRATE=3", "SERIAL_BAUDRATE", "3"},        // a position
        {9, "SERIAL_BAUDRATE=921600", "SERIAL_BAUDRATE", "10"},  // or an item's text
        {9, "SERIAL_DATABITS=7 bits", "SERIAL_DATABITS", "1"},
        {15, "SNMP_VER3_SECURITY_LEVEL=auth priv", "SNMP_VER3_SECURITY_LEVEL", "Auth Priv"},
        {15, "SNMP_VER3_PRIVACY_MODE=1", "SNMP_VER3_PRIVACY_MODE", "AES"},
        {15, "SNMP_VERSION=2", "SNMP_VERSION", "2"},  // the version by its number
        {22, "DMX_CHANNELS=100", "DMX_CHANNELS", "100"},
        {4, "PROFINET_PORT=2001", "PROFINET_PORT", "2001"},
    };
    for (const Case& c : cases) {
        // A fresh set per case keeps one word's effect from reaching the next case.
        ParameterSet values(test::variant(c.product_code));
        const Status done = apply_words(values, {c.word});
        EXPECT_TRUE(done) << c.word << ": " << done.message();
        EXPECT_EQ(field_value(values, *values.variant().find(c.key)), c.shown) << c.word;
    }
}

// Each message must match exactly, naming the key and, for lists, spelling out every accepted
// position and text, so changing a list's items changes these strings.
TEST(ParameterEdit, RefusesWhatNoControlCouldHoldNamingTheKey) {
    struct Case {
        int product_code;
        std::vector<std::string> words;
        std::string message;
    };
    // The last case shows the limit is judged after all words of one call: the pass phrase comes
    // first, yet the mode and hex flag set after it still decide that 31 characters are too many.
    const Case cases[] = {
        {9,
         {"SERIAL_BAUDRATE=11"},
         "SERIAL_BAUDRATE: \"11\" is not accepted; it accepts a position 0..10 or one of \"1200\", \"2400\", "
         "\"4800\", \"9600\", \"19200\", \"38400\", \"57600\", \"115200\", \"230400\", \"460800\", \"921600\""},
        {9, {"PROFINET_EN_GAT=yes"}, "PROFINET_EN_GAT: \"yes\" is not accepted; it accepts 1 or 0"},
        {9,
         {"PROFINET_NAME_STA=" + std::string(32, 'n')},
         "PROFINET_NAME_STA: \"" + std::string(32, 'n') +
             "\" is not accepted; it accepts a text of at most 31 characters"},
        {9, {"CAN_BAUDRATE=1"}, "Product code 9 has no key CAN_BAUDRATE; braidor-cli show lists the keys it has"},
        {9, {"PROFINET_PORT=1234"}, "PROFINET_PORT is fixed at 34964 for product code 9"},
        {2004,
         {"MODBUS_MASTER_TIMEOUT=5"},
         "MODBUS_MASTER_TIMEOUT is not shown for product code 2004 and keeps the value it has (1000)"},
        {15, {"SNMP_VERSION3=1"}, "SNMP_VERSION3 is set through SNMP_VERSION (it accepts one of \"1\", \"2\", \"3\")"},
        {15, {"SNMP_VERSION=0"}, "SNMP_VERSION: \"0\" is not accepted; it accepts one of \"1\", \"2\", \"3\""},
        {9,
         {"PROFINET_NAME_STA=a\nb"},
         "PROFINET_NAME_STA: \"a\nb\" is not accepted; an entry holds no line breaks or control characters"},
        // The hexadecimal pass phrase may be longer, whatever the order of the words.
        {15,
         {"SNMP_VER3_PRIVACY=" + std::string(31, 'a'), "SNMP_VER3_PRIVACY_MODE=AES", "SNMP_VER3_PRIVACY_HEX=1"},
         "SNMP_VER3_PRIVACY: \"" + std::string(31, 'a') +
             "\" is not accepted; it accepts a text of at most 30 characters"},
    };
    for (const Case& c : cases) {
        ParameterSet values(test::variant(c.product_code));
        const Status done = apply_words(values, c.words);
        EXPECT_FALSE(done) << c.words.front();
        EXPECT_EQ(done.message(), c.message);
    }
    // The same combination with 30 characters passes, so the limit is exactly 30 there.
    ParameterSet values(test::variant(15));
    EXPECT_TRUE(apply_words(values, {"SNMP_VER3_PRIVACY=" + std::string(30, 'a'), "SNMP_VER3_PRIVACY_MODE=AES",
                                     "SNMP_VER3_PRIVACY_HEX=1"}));
    // A word with no "=" or with an empty key does not parse, which is why apply_words must not be
    // handed such words.
    EXPECT_FALSE(parse_assignment("PROFINET_NB_IN"));
    EXPECT_FALSE(parse_assignment("=5"));
}

// Switching the automatic count on copies the counter's result into PROFINET_NB_OUT (13 here), and
// from then on NB_OUT refuses hand edits.
TEST(ParameterEdit, AutomaticByteCountWorksOnlyInNormalMode) {
    ParameterSet values(test::variant(10));
    EXPECT_TRUE(apply_words(values, {"PROFINET_AUTO_CALC_BYTE=1"}, counting(13)));
    EXPECT_EQ(values.text("PROFINET_NB_OUT"), "13");
    EXPECT_EQ(apply_words(values, {"PROFINET_NB_OUT=20"}).message(),
              "PROFINET_NB_OUT is counted from the M-Bus network while PROFINET_AUTO_CALC_BYTE is 1");
    // While the automatic count is on, Working_mode=1 fails with text id 858 and the flag stays
    // unset.
    const Status single = apply_words(values, {"Working_mode=1"});
    EXPECT_EQ(single.failure().text_id, 858);
    EXPECT_FALSE(values.flag("Working_mode"));

    // Order inside one call matters: turning the automatic count off first lets Working_mode=1 and
    // a hand-set NB_OUT of 20 follow in the same call.
    EXPECT_TRUE(apply_words(values, {"PROFINET_AUTO_CALC_BYTE=0", "Working_mode=1", "PROFINET_NB_OUT=20"}));
    // The reverse also holds: with Working_mode at 1, switching the automatic count on fails with
    // text id 859, and neither the flag nor the hand-set 20 changes.
    const Status automatic = apply_words(values, {"PROFINET_AUTO_CALC_BYTE=1"}, counting(13));
    EXPECT_EQ(automatic.failure().text_id, 859);
    EXPECT_FALSE(values.flag("PROFINET_AUTO_CALC_BYTE"));
    EXPECT_EQ(values.text("PROFINET_NB_OUT"), "20");

    // A count that fails leaves Number Byte Out as it was.
    EXPECT_TRUE(apply_words(values, {"Working_mode=0"}));
    // A counter that fails passes its own message up unchanged, and the automatic flag's edit does
    // not touch NB_OUT.
    const NetworkByteCounter broken = [](const ParameterSet&) -> Result<int> { return Failure{-1, "bad Dim"}; };
    EXPECT_EQ(apply_words(values, {"PROFINET_AUTO_CALC_BYTE=1"}, broken).message(), "bad Dim");
    EXPECT_EQ(values.text("PROFINET_NB_OUT"), "20");

    // 21 keeps its byte count fixed.
    ParameterSet snmp(test::variant(21));
    // Product code 21 hides this key, so the refusal reports the value it keeps, 0.
    EXPECT_EQ(apply_words(snmp, {"PROFINET_AUTO_CALC_BYTE=1"}).message(),
              "PROFINET_AUTO_CALC_BYTE is not shown for product code 21 and keeps the value it has (0)");
}

}  // namespace
}  // namespace braidor::params
