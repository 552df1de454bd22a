// The reference variant (product code 9, PROFINET / serial): its two bank
// files compared whole against byte tables, for the defaults of the Set
// Communication window, for a project without parameter file and for the
// edge cases of the serial reader.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/compiler/compiler_test_support.h"

namespace braidor::compiler {
namespace {

using test::At;
using test::Bytes;
using test::ip;
using test::Keys;
using test::TextAt;

// The parameter file that the Set Communication window writes with its
// defaults.
const Keys kWindowDefaults = {
    {"PROFINET_IP1", "192"},  {"PROFINET_IP2", "168"},  {"PROFINET_IP3", "0"},    {"PROFINET_IP4", "5"},
    {"PROFINET_SM1", "255"},  {"PROFINET_SM2", "255"},  {"PROFINET_SM3", "255"},  {"PROFINET_SM4", "0"},
    {"PROFINET_GAT1", "192"}, {"PROFINET_GAT2", "168"}, {"PROFINET_GAT3", "0"},   {"PROFINET_GAT4", "1"},
    {"PROFINET_EN_GAT", "0"}, {"PROFINET_NAME_STA", "devicename1"},              {"PROFINET_NB_IN", "500"},
    {"PROFINET_NB_OUT", "500"}, {"SERIAL_SERIAL", "0"}, {"SERIAL_BAUDRATE", "7"}, {"SERIAL_PARITY", "0"},
    {"SERIAL_DATABITS", "0"},
};

// Sets each changed key in place or appends it, then drops every key listed in removed. Removal
// runs last, so a key that is both changed and removed ends up absent.
Keys changed(Keys keys, const Keys& changes, const std::vector<std::string>& removed = {}) {
    for (const auto& [key, value] : changes) {
        auto found = std::find_if(keys.begin(), keys.end(), [&](const auto& k) { return k.first == key; });
        if (found != keys.end()) found->second = value;
        else keys.push_back({key, value});
    }
    std::erase_if(keys, [&](const auto& k) { return std::find(removed.begin(), removed.end(), k.first) != removed.end(); });
    return keys;
}

// Main block of the window defaults, as the worked example gives it.
const std::vector<At> kMainOfWindowDefaults = {
    {0, 4, 125000}, {12, 4, 115200}, {16, 2, 8}, {18, 2, 0}, {40, 4, ip(192, 168, 0, 5)},
    {44, 4, ip(255, 255, 255, 0)}, {48, 4, ip(255, 255, 255, 255)}, {52, 2, 10000}, {54, 2, 10001},
    {56, 2, 10001}, {58, 2, 0}, {60, 4, 115200}, {64, 2, 8}, {66, 2, 0}, {96, 1, 2}, {97, 1, 9},
    {98, 1, 0}, {99, 1, 0}, {116, 4, 500}, {120, 4, 500}, {131, 1, 255}};
// Places the station name at offset 680 of the main block; the K64 block holds it at 1012.
const TextAt kMainName{680, "devicename1"};

// K64 block of the window defaults: the K64 reset values with the fields the
// serial reader writes.
const std::vector<At> kK64OfWindowDefaults = {
    {0, 4, 250000}, {4, 4, 250000}, {12, 4, 9600}, {40, 4, ip(192, 168, 0, 5)}, {44, 4, ip(255, 255, 255, 0)},
    {48, 4, ip(255, 255, 255, 255)}, {52, 2, 10000}, {54, 2, 10001}, {56, 2, 10001}, {96, 1, 2}, {97, 1, 9},
    {116, 4, 500}, {120, 4, 500}, {400, 4, 115200}, {412, 4, 115200}, {416, 4, 115200},
    {430, 1, 1}, {433, 1, 1}, {434, 1, 1}, {436, 8, 0x0808080808080808}};
const TextAt kK64Name{1012, "devicename1"};

// Appends the case's changes after the base values, so block_of receives each change after the
// default it alters; texts pass through as given.
Bytes with_changes(std::vector<At> values, const std::vector<At>& changes, std::vector<TextAt> texts) {
    values.insert(values.end(), changes.begin(), changes.end());
    return test::block_of(values, texts);
}

// Product code 9 yields exactly two files, bank.bin then bank_K64.bin, each equal to the block
// built from the lists above.
TEST(ReferenceVariant, WindowDefaultsGiveTheDocumentedBlocks) {
    test::Project project;
    project.write_parameters(kWindowDefaults);
    const std::vector<BankFile> files = project.build(9);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].name, "bank.bin");
    EXPECT_EQ(files[0].bytes, test::block_of(kMainOfWindowDefaults, {kMainName}));
    EXPECT_EQ(files[1].name, "bank_K64.bin");
    EXPECT_EQ(files[1].bytes, test::block_of(kK64OfWindowDefaults, {kK64Name}));
    // Product code 36 compiles exactly like 9.
    EXPECT_EQ(project.build(36)[0].bytes, files[0].bytes);
    EXPECT_EQ(project.build(36)[1].bytes, files[1].bytes);
}

TEST(ReferenceVariant, WithoutParameterFileOnlyResetAndFixedValuesAppear) {
    test::Project project;
    EXPECT_EQ(project.bank(9, "bank.bin"),
              test::block_of({{0, 4, 125000}, {12, 4, 9600}, {16, 2, 8}, {52, 2, 10000}, {54, 2, 10001},
                              {56, 2, 10001}, {60, 4, 9600}, {64, 2, 8}, {96, 1, 2}, {97, 1, 8}, {131, 1, 255}}));
    EXPECT_EQ(project.bank(9, "bank_K64.bin"),
              test::block_of({{0, 4, 250000}, {4, 4, 250000}, {12, 4, 9600}, {40, 4, ip(192, 168, 2, 205)},
                              {44, 4, ip(255, 255, 255, 0)}, {48, 4, ip(255, 255, 255, 255)}, {52, 2, 10000},
                              {54, 2, 10001}, {56, 2, 10001}, {96, 1, 2}, {97, 1, 8}, {436, 8, 0x0808080808080808}}));
}

TEST(ReferenceVariant, SerialReaderEdgeCases) {
    struct Case {
        const char* what;
        Keys changes;
        std::vector<std::string> removed;
        std::vector<At> main;  // changes to the main block of the window defaults
        std::vector<At> k64;   // changes to its K64 block
    };
    const At gateway_off{48, 4, ip(255, 255, 255, 255)};
    // A baud rate goes to the main block twice, at 12 and 60, and to the K64 block three times, at
    // 400, 412 and 416. Data bits likewise go to 16 and 64 and to single bytes at 436, 439 and
    // 440.
    const auto baud = [](std::uint64_t rate) {
        return std::pair{std::vector<At>{{12, 4, rate}, {60, 4, rate}},
                         std::vector<At>{{400, 4, rate}, {412, 4, rate}, {416, 4, rate}}};
    };
    const auto data_bits = [](std::uint64_t bits) {
        return std::pair{std::vector<At>{{16, 2, bits}, {64, 2, bits}},
                         std::vector<At>{{436, 1, bits}, {439, 1, bits}, {440, 1, bits}}};
    };
    // Only "1" enables the gateway; "true" and a missing key leave it off. Octet 300 keeps its low
    // byte, 300 − 256 = 44, in byte 40 alone. The unchanged address in the fifth case shows that a
    // missing third octet and a non-numeric fourth give 0 and 5 here. A byte count of 70000 is
    // kept whole in its 4-byte field.
    std::vector<Case> cases = {
        {"gateway enabled", {{"PROFINET_EN_GAT", "1"}, {"PROFINET_GAT1", "10"}, {"PROFINET_GAT2", "0"},
                             {"PROFINET_GAT3", "0"}, {"PROFINET_GAT4", "1"}}, {},
         {{48, 4, ip(10, 0, 0, 1)}}, {{48, 4, ip(10, 0, 0, 1)}}},
        {"gateway \"true\"", {{"PROFINET_EN_GAT", "true"}}, {}, {gateway_off}, {gateway_off}},
        {"gateway key missing", {}, {"PROFINET_EN_GAT"}, {gateway_off}, {gateway_off}},
        {"octet 300 keeps its low byte", {{"PROFINET_IP1", "300"}}, {}, {{40, 1, 44}}, {{40, 1, 44}}},
        {"octet not a number takes its default", {{"PROFINET_IP4", "x"}}, {"PROFINET_IP3"}, {}, {}},
        {"missing counts take their defaults", {}, {"PROFINET_NB_IN", "PROFINET_NB_OUT"}, {}, {}},
        {"byte counts", {{"PROFINET_NB_IN", "16"}, {"PROFINET_NB_OUT", "70000"}}, {},
         {{116, 4, 16}, {120, 4, 70000}}, {{116, 4, 16}, {120, 4, 70000}}},
        {"serial line 1", {{"SERIAL_SERIAL", "1"}}, {}, {{97, 1, 8}}, {{97, 1, 8}}},
        {"serial line missing", {}, {"SERIAL_SERIAL"}, {{97, 1, 8}}, {{97, 1, 8}}},
        {"parity 2", {{"SERIAL_PARITY", "2"}}, {},
         {{18, 2, 2}, {66, 2, 2}}, {{424, 1, 2}, {427, 1, 2}, {428, 1, 2}}},
    };
    // Index 0 gives 1200, 3 gives 9600, 9 gives 460800 and 10 gives 921600. Indexes 11 and -1 fall
    // back to 9600, while a non-numeric or missing index gives 115200, the rate of index 7 in the
    // window defaults.
    const std::pair<const char*, std::uint64_t> bauds[] = {{"0", 1200}, {"3", 9600}, {"9", 460800}, {"10", 921600},
                                                           {"11", 9600}, {"abc", 115200}, {"-1", 9600}};
    for (const auto& [index, rate] : bauds)
        cases.push_back({"baud index", {{"SERIAL_BAUDRATE", index}}, {}, baud(rate).first, baud(rate).second});
    cases.push_back({"baud index missing", {}, {"SERIAL_BAUDRATE"}, baud(115200).first, baud(115200).second});
    // Index 1 gives 7 data bits; 0, 2, a non-numeric index and a missing key all give 8.
    const std::pair<const char*, std::uint64_t> bits[] = {{"1", 7}, {"0", 8}, {"2", 8}, {"x", 8}};
    for (const auto& [index, count] : bits)
        cases.push_back({"data bits", {{"SERIAL_DATABITS", index}}, {}, data_bits(count).first, data_bits(count).second});
    cases.push_back({"data bits missing", {}, {"SERIAL_DATABITS"}, data_bits(8).first, data_bits(8).second});

    // Each case rebuilds from the window defaults with its own changes and removals and compares
    // both files whole.
    for (const Case& c : cases) {
        test::Project project;
        project.write_parameters(changed(kWindowDefaults, c.changes, c.removed));
        const std::vector<BankFile> files = project.build(9);
        ASSERT_EQ(files.size(), 2u) << c.what;
        EXPECT_EQ(files[0].bytes, with_changes(kMainOfWindowDefaults, c.main, {kMainName})) << c.what;
        EXPECT_EQ(files[1].bytes, with_changes(kK64OfWindowDefaults, c.k64, {kK64Name})) << c.what;
    }
}

// A 40-character name is cut to its first 32 characters at offset 680. With the key removed, the
// block matches the one built with "devicename1".
TEST(ReferenceVariant, NameOfStationFillsAtMostItsField) {
    test::Project project;
    const std::string long_name(40, 'n');
    project.write_parameters(changed(kWindowDefaults, {{"PROFINET_NAME_STA", long_name}}));
    const Bytes main = project.bank(9, "bank.bin");
    EXPECT_EQ(main, test::block_of(kMainOfWindowDefaults, {{680, long_name.substr(0, 32)}}));
    project.write_parameters(changed(kWindowDefaults, {}, {"PROFINET_NAME_STA"}));
    EXPECT_EQ(project.bank(9, "bank.bin"), test::block_of(kMainOfWindowDefaults, {kMainName}));
}

}  // namespace
}  // namespace braidor::compiler
