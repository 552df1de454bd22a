/*
 * Runs the decode command on one hand-written meter telegram given by file, by "-" or by plain
 * standard input. It checks the text output line by line and the JSON output field by field. Bad
 * input exits 1, wrong usage exits 2, and in both cases standard output stays empty.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "cli/cli_runner.h"
#include "support/test_support.h"

namespace braidor::test {
namespace {

// Meter 12345678 of manufacturer KAM at primary address 5 with three records
// (volume 12.345, the same in storage 5 tariff 1, 42 in the plain-text unit
// kWh) and DIF 1Fh: more records follow. Lower case, split over lines.
const std::string kTelegram =
    "68 23 23 68 08 05 72 78 56 34 12 2d 2c 01 07 55 00 00 00\n"
    "04 13 39 30 00 00 c2 12 13 39 30 02 7c 03 68 57 6b 2a 00 1f 0d 16\n";

// The text lines are checked by substring, so only the lines named here are pinned, each byte for
// byte.
TEST(DecodeCommand, PrintsTheMeterAndOneLinePerRecord) {
    ScratchDir dir;
    write_file(dir / "telegram.hex", kTelegram);
    const CliRun run = run_cli({"decode", (dir / "telegram.hex").string()});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.out.find("Primary address:   5\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Secondary address: 12345678\n"), std::string::npos);
    EXPECT_NE(run.out.find("Manufacturer:      KAM\n"), std::string::npos);
    EXPECT_NE(run.out.find("Medium:            Water\n"), std::string::npos);
    EXPECT_NE(run.out.find("Records: 3\n"), std::string::npos);
    EXPECT_NE(run.out.find("  1. DIF $04 | DIFE  | VIF $13 | VIFE  | Storage 0 | Tariff 0 | Unit 0 | Istantaneous value"
                           " | Volume m3 | Value 12.345 | Type of Data 2 | VIFE index 0\n"),
              std::string::npos);
    EXPECT_NE(run.out.find("  2. DIF $C2 | DIFE $12 | VIF $13 | VIFE  | Storage 5 | Tariff 1 | Unit 0"), std::string::npos);
    EXPECT_NE(run.out.find("Plain-text unit kWh | Value 42"), std::string::npos);
    EXPECT_NE(run.out.find("More telegrams follow: yes\n"), std::string::npos);

    // The same text on standard input, with "-" or without a file.
    EXPECT_EQ(run_cli({"decode", "-"}, kTelegram).out, run.out);
    // Without a file argument, decode reads standard input and must print the same text.
    EXPECT_EQ(run_cli({"decode"}, kTelegram).out, run.out);
}

TEST(DecodeCommand, JsonHoldsTheSameAsOneDocument) {
    const CliRun run = run_cli({"decode", "--json"}, kTelegram);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // parse throws unless the whole output is one JSON document, which fails the test.
    const nlohmann::json doc = nlohmann::json::parse(run.out);
    EXPECT_EQ(doc["meter"], nlohmann::json({{"primary_address", 5},
                                            {"secondary_address", "12345678"},
                                            {"manufacturer", "KAM"},
                                            {"version", 1},
                                            {"medium", "Water"},
                                            {"status", 0}}));
    EXPECT_EQ(doc["more_follows"], true);
    ASSERT_EQ(doc["records"].size(), 3u);
    const nlohmann::json& second = doc["records"][1];
    EXPECT_EQ(second["dif"], "$C2");
    // The expected DIFE text keeps its trailing space, so the comparison pins the exact string.
    EXPECT_EQ(second["dife"], "$12 ");
    // Unlike dif, which is text, vif is a number: 0x13 is 19.
    EXPECT_EQ(second["vif"], 0x13);
    EXPECT_EQ(second["storage_number"], 5);
    EXPECT_EQ(second["tariff"], 1);
    EXPECT_EQ(second["subunit"], 0);
    EXPECT_EQ(second["function"], "Istantaneous value");
    EXPECT_EQ(second["data_coding"], "16 Bit Integer");
    EXPECT_EQ(second["description"], "Volume m3");
    EXPECT_EQ(second["value"], "12.345");
    EXPECT_EQ(second["type_data"], 2);
    EXPECT_EQ(second["vife_index"], 0);
    // The third record carries the plain-text unit from the telegram.
    EXPECT_EQ(doc["records"][2]["vif_ascii"], "kWh");
}

TEST(DecodeCommand, RefusesBadInputAndWrongUsage) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string input;
        int exit_code;
        const char* message;
    };
    std::string bad_checksum = kTelegram;
    // The text ends in "0d 16\n", so size() - 6 points at "0d", the byte before the final 16. It
    // becomes "0e" and the checksum no longer matches.
    bad_checksum.replace(bad_checksum.size() - 6, 2, "0e");
    const Case cases[] = {
        {"bad checksum", {"decode"}, bad_checksum, 1, "Not a valid long frame: the checksum"},
        {"single character", {"decode"}, "E5", 1, "Not a valid long frame"},
        {"not hexadecimal", {"decode"}, "68 zz", 1, "Not hexadecimal text"},
        {"missing file", {"decode", "/nonexistent/telegram.hex"}, "", 1, "cannot read"},
        {"two files", {"decode", "a.hex", "b.hex"}, "", 2, "usage:"},
        {"unknown option", {"decode", "--xml"}, "", 2, "usage:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = run_cli(c.args, c.input);
        EXPECT_EQ(run.exit_code, c.exit_code);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // No refused case prints anything on standard output.
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
}  // namespace braidor::test
