/*
 * Runs the gsdml command, whose output name is put together from fixed text, an optional
 * --user-part and a run of digits. Because of that, the printed path is matched by pattern or by
 * prefix rather than by equality. The refusal cases are a product without the step, a missing
 * project, a user part containing a slash, and an unreadable J1939 table. Usage errors give code
 * 2.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "cli/cli_runner.h"
#include "support/test_support.h"

namespace braidor::test {
namespace {
namespace fs = std::filesystem;

std::vector<std::string> words(const ScratchDir& home, const std::string& product, std::vector<std::string> rest) {
    std::vector<std::string> all = {"--home", home.path().string(), "--product", product};
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

TEST(CliGsdml, WritesTheFileUnderItsComposedName) {
    ScratchDir home;
    ScratchDir out;
    ASSERT_EQ(run_cli(words(home, "9", {"new", "Plant1"})).exit_code, 0);
    const fs::path project = home / "PROJECTS" / "Plant1";

    const CliRun plain = run_cli(words(home, "9", {"gsdml", "Plant1"}));
    EXPECT_EQ(plain.exit_code, 0) << plain.err;
    // Every regex metacharacter in the project path is escaped with a backslash, since \$& stands
    // for the whole match. The path therefore matches literally, followed by a name ending in 20,
    // six more digits and the newline.
    const std::regex name(std::regex_replace(project.string(), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                          R"(/GSDML-V2\.31-Quorvane-GW-3130-20\d{6}\.xml\n)");
    EXPECT_TRUE(std::regex_match(plain.out, name)) << plain.out;
    // The printed path, minus its trailing newline, opens the written file, which must declare
    // UTF-8.
    EXPECT_NE(read_file(plain.out.substr(0, plain.out.size() - 1)).find("encoding=\"UTF-8\""), std::string::npos);

    const CliRun chosen = run_cli(words(home, "9", {"gsdml", "Plant1", "--user-part", "line3", "--out", out.path().string()}));
    EXPECT_EQ(chosen.exit_code, 0) << chosen.err;
    // rfind(…, 0) == 0 is a prefix test, and it shows the user part joined to the name with an
    // underscore before the final dash.
    EXPECT_EQ(chosen.out.rfind((out / "GSDML-V2.31-Quorvane-GW-3130_line3-").string(), 0), 0u) << chosen.out;
    // The --out folder holds exactly one entry, so the command writes nothing else there.
    EXPECT_EQ(std::distance(fs::directory_iterator(out.path()), fs::directory_iterator()), 1);
}

TEST(CliGsdml, RefusalsAndUsage) {
    ScratchDir home;
    ASSERT_EQ(run_cli(words(home, "19", {"new", "Plant1"})).exit_code, 0);
    const CliRun no_step = run_cli(words(home, "19", {"gsdml", "Plant1"}));
    EXPECT_EQ(no_step.exit_code, 1);
    // Only the phrase is required here, not the whole message.
    EXPECT_NE(no_step.err.find("no PROFINET XML step"), std::string::npos) << no_step.err;

    const CliRun missing = run_cli(words(home, "9", {"gsdml", "Nowhere"}));
    EXPECT_EQ(missing.exit_code, 1);
    // Each model on a configuration of its own: Plant1 is product code 19's.
    ASSERT_EQ(run_cli(words(home, "9", {"new", "Plant9"})).exit_code, 0);
    // A user part containing a slash is refused with code 1, and nothing reaches standard output.
    const CliRun bad_part = run_cli(words(home, "9", {"gsdml", "Plant9", "--user-part", "a/b"}));
    EXPECT_EQ(bad_part.exit_code, 1);
    EXPECT_NE(bad_part.err.find("user part"), std::string::npos) << bad_part.err;
    EXPECT_EQ(bad_part.out, "");

    ASSERT_EQ(run_cli(words(home, "6", {"new", "Plant6"})).exit_code, 0);
    // TP_NByte="?" is not a number, so the receive table cannot be read, and the error must begin
    // with the file name and "row 1".
    write_file(home / "PROJECTS" / "Plant6" / "J1939_Rec_Frames.xml", R"(<Receive_J1939><row TP="Y" TP_NByte="?"/></Receive_J1939>)");
    const CliRun unreadable = run_cli(words(home, "6", {"gsdml", "Plant6"}));
    EXPECT_EQ(unreadable.exit_code, 1);
    EXPECT_EQ(unreadable.err.rfind("J1939_Rec_Frames.xml, row 1: ", 0), 0u) << unreadable.err;

    // A missing project name, --out with no value, and an extra positional argument each give
    // usage code 2.
    EXPECT_EQ(run_cli(words(home, "9", {"gsdml"})).exit_code, 2);
    EXPECT_EQ(run_cli(words(home, "9", {"gsdml", "Plant1", "--out"})).exit_code, 2);
    EXPECT_EQ(run_cli(words(home, "9", {"gsdml", "a", "b"})).exit_code, 2);
}

}  // namespace
}  // namespace braidor::test
