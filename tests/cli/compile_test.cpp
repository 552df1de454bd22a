/*
 * Checks the compile command by running the real executable under a scratch home. A new product-9
 * configuration compiles to two 2048-byte bank files, listed one per line as path and size. A
 * product-19 configuration writes one 57344-byte bank.bin. Refusals exit 1 with a message and
 * write no bank file, while wrong argument counts exit 2.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_runner.h"
#include "support/test_support.h"

namespace braidor::test {
namespace {
namespace fs = std::filesystem;

// Prefixes the scratch home and product 9 to the command words, so the tests only write what
// differs.
std::vector<std::string> words(const ScratchDir& home, std::vector<std::string> rest) {
    std::vector<std::string> all = {"--home", home.path().string(), "--product", "9"};
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

TEST(CliCompile, WritesTheBankFilesAndListsThem) {
    ScratchDir home;
    ASSERT_EQ(run_cli(words(home, {"new", "Plant1"})).exit_code, 0);
    const fs::path bin = home / "PROJECTS" / "Plant1" / "bin";
    const CliRun run = run_cli(words(home, {"compile", "Plant1"}));
    EXPECT_EQ(run.exit_code, 0) << run.err;
    // Standard output lists bank.bin first, then bank_K64.bin, each as "path size" on its own
    // line.
    EXPECT_EQ(run.out, (bin / "bank.bin").string() + " 2048\n" + (bin / "bank_K64.bin").string() + " 2048\n");
    EXPECT_EQ(read_file(bin / "bank.bin").size(), 2048u);
    EXPECT_EQ(read_file(bin / "bank_K64.bin").size(), 2048u);

    // Another model writes its own bank files, into a configuration of its own.
    ASSERT_EQ(run_cli({"--home", home.path().string(), "--product", "19", "new", "Plant19"}).exit_code, 0);
    // Product 19 needs its own configuration; running it on Plant1 would mix models.
    const CliRun other = run_cli({"--home", home.path().string(), "--product", "19", "compile", "Plant19"});
    EXPECT_EQ(other.exit_code, 0) << other.err;
    EXPECT_EQ(other.out, (home / "PROJECTS" / "Plant19" / "bin" / "bank.bin").string() + " 57344\n");
}

TEST(CliCompile, FailuresExitWithOneAndAMessage) {
    ScratchDir home;
    const CliRun unknown = run_cli(words(home, {"compile", "Nowhere"}));
    EXPECT_EQ(unknown.exit_code, 1);
    // An unknown name is quoted in the message.
    EXPECT_NE(unknown.err.find("Configuration \"Nowhere\" does not exist"), std::string::npos) << unknown.err;

    ASSERT_EQ(run_cli(words(home, {"new", "Broken"})).exit_code, 0);
    // The closing tag of PROFINET_IP1 is missing, so the file cannot be parsed.
    write_file(home / "PROJECTS" / "Broken" / "ParGen.xml", "<Par_Gen><PROFINET_IP1>1</Par_Gen>");
    const CliRun broken = run_cli(words(home, {"compile", "Broken"}));
    EXPECT_EQ(broken.exit_code, 1);
    // rfind with position 0 returning 0 means standard error starts with "ParGen.xml: ".
    EXPECT_EQ(broken.err.rfind("ParGen.xml: ", 0), 0u) << broken.err;
    EXPECT_EQ(broken.out, "");
    // A failed compile leaves no bank file behind.
    EXPECT_FALSE(fs::exists(home / "PROJECTS" / "Broken" / "bin" / "bank.bin"));

    EXPECT_EQ(run_cli(words(home, {"compile"})).exit_code, 2);
    EXPECT_EQ(run_cli(words(home, {"compile", "a", "b"})).exit_code, 2);
}

}  // namespace
}  // namespace braidor::test
