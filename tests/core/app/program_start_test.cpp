/*
 * Tests that the system program runner starts a program with each argument passed as written,
 * without shell expansion, in the given working folder, and returns its exit status. When the
 * program or the working folder does not exist, the run ends as not_started.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/program_runner.h"
#include "support/test_support.h"

namespace braidor::app {
namespace {

TEST(ProgramStart, ArgumentsReachTheProgramUntouchedInItsWorkingFolder) {
    test::ScratchDir dir;
    const auto folder = dir / "run here";
    std::filesystem::create_directories(folder);
    const auto program = dir / "stand-in";
    // A shell script writes its working folder and each argument in brackets next to itself, then
    // exits with 3 so the status can be checked.
    test::write_file(program,
                     "#!/bin/sh\npwd > \"$(dirname \"$0\")/cwd.txt\"\n"
                     "for a in \"$@\"; do echo \"[$a]\"; done > \"$(dirname \"$0\")/argv.txt\"\nexit 3\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    // The arguments hold a space, a command substitution, quotes and backticks, and each must
    // arrive exactly as written.
    const ProgramEnd end = system_program_runner().run(
        {program, {"a b", "$(touch injected)", "\"q\"", "`x`"}, false, folder}, std::chrono::seconds(10));
    EXPECT_EQ(end.run, ProgramRun::finished);
    EXPECT_EQ(end.exit_status, 3);
    EXPECT_EQ(test::read_file(dir / "argv.txt"), "[a b]\n[$(touch injected)]\n[\"q\"]\n[`x`]\n");
    EXPECT_EQ(test::read_file(dir / "cwd.txt"), folder.string() + "\n");
    // No "injected" file shows that "$(touch injected)" was never run by a shell.
    EXPECT_FALSE(std::filesystem::exists(folder / "injected"));
    EXPECT_EQ(system_program_runner().run({dir / "missing", {}, false, {}}, std::chrono::seconds(1)).run, ProgramRun::not_started);
    EXPECT_EQ(system_program_runner().run({program, {}, false, dir / "no folder"}, std::chrono::seconds(1)).run,
              ProgramRun::not_started);
}

}  // namespace
}  // namespace braidor::app
