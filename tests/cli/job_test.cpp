/*
 * Runs the job command, which prepares an update of the device at --ip. For product 9 it writes
 * Ethernet_Update.xml into the home and prints that path. For product 1 it prints the command line
 * of TCP_3137_Update. With --start it also launches that program and reports its exit status. A
 * shell script installed under the updater's name records its arguments and working folder, so
 * each test can check how the program was started. The last test covers address checking and usage
 * errors.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_runner.h"
#include "support/test_support.h"

namespace braidor::test {
namespace {
namespace fs = std::filesystem;

// Puts --home and --product in front of the given words so each run uses only the scratch home.
std::vector<std::string> words(const ScratchDir& home, const std::string& product, std::vector<std::string> rest) {
    std::vector<std::string> all = {"--home", home.path().string(), "--product", product};
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

// A stand-in updater that records its arguments and working folder.
void install_stand_in(const fs::path& program, int exit_status) {
    // The script writes next to itself, in the folder of $0: pwd goes to updater-cwd.txt and its
    // arguments to updater-args.txt, and then it exits with exit_status.
    write_file(program, "#!/bin/sh\npwd > \"$(dirname \"$0\")/updater-cwd.txt\"\n"
                        "echo \"$@\" > \"$(dirname \"$0\")/updater-args.txt\"\nexit " +
                            std::to_string(exit_status) + "\n");
    // owner_all gives the execute permission the program needs to be started.
    fs::permissions(program, fs::perms::owner_all);
}

TEST(CliJob, WritesTheJobFileAsExecuteDoesAndStartsTheUpdaterOnlyWhenAsked) {
    ScratchDir home;
    ASSERT_EQ(run_cli(words(home, "9", {"new", "Plant1"})).exit_code, 0);
    install_stand_in(home / "Ethernet_Update", 7);
    const fs::path job = home / "Ethernet_Update.xml";

    // With --no-firmware and without --start, the job file leaves out the firmware operation and
    // the script never runs, so no arguments file exists.
    const CliRun written = run_cli(words(home, "9", {"job", "Plant1", "--ip", "192.168.0.10", "--no-firmware"}));
    EXPECT_EQ(written.exit_code, 0) << written.err;
    EXPECT_EQ(written.out, job.string() + "\n");
    const std::string text = read_file(job);
    EXPECT_NE(text.find("<IP_Address_Dev>192.168.0.10</IP_Address_Dev>"), std::string::npos);
    EXPECT_EQ(text.find("Sim3130"), std::string::npos);  // no firmware operation
    // The job file refers to the project's bank file by its full path under bin.
    EXPECT_NE(text.find((home / "PROJECTS" / "Plant1" / "bin" / "bank_K64.bin").string()), std::string::npos);
    EXPECT_FALSE(fs::exists(home / "updater-args.txt"));

    const CliRun started = run_cli(words(home, "9", {"job", "Plant1", "--ip", "10.0.0.1", "--start"}));
    EXPECT_EQ(started.exit_code, 0) << started.err;
    // The updater's exit status 7 is reported on standard output, while the command itself still
    // exits with 0.
    EXPECT_EQ(started.out, job.string() + "\nupdater exit status 7\n");
    // echo with no arguments prints only a newline, so the updater received none and ran in the
    // home folder.
    EXPECT_EQ(read_file(home / "updater-args.txt"), "\n");
    EXPECT_EQ(read_file(home / "updater-cwd.txt"), home.path().string() + "\n");
}

TEST(CliJob, PrintsAndStartsTheCommandLineOfATcpUpdater) {
    ScratchDir home;
    ASSERT_EQ(run_cli(words(home, "1", {"new", "Line A"})).exit_code, 0);
    const fs::path updater = home / "TCP_3137_Update";
    const std::string master = (home / "MASTER").string();
    const std::string bin = (home / "PROJECTS" / "Line A" / "bin").string();
    const CliRun printed =
        run_cli(words(home, "1", {"job", "Line A", "--ip", "192.168.2.205", "--no-read-firmware"}));
    EXPECT_EQ(printed.exit_code, 0) << printed.err;
    // The printed line puts quotes around both file paths. Here --no-read-firmware shows as NO in
    // the place where the started run below has FR.
    EXPECT_EQ(printed.out, updater.string() + " 192.168.2.205 2007 FW NO PW PR \"" + master + "/sim3137.sim\" \"" +
                               bin + "/bank.bin\"\n");
    // The TCP updater path writes no job file.
    EXPECT_FALSE(fs::exists(home / "Ethernet_Update.xml"));

    const CliRun missing = run_cli(words(home, "1", {"job", "Line A", "--ip", "192.168.2.205", "--start"}));
    // Before the script exists, --start fails with code 1 and names the updater's path.
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_NE(missing.err.find(updater.string() + " is missing or cannot be started"), std::string::npos)
        << missing.err;

    install_stand_in(updater, 0);
    const CliRun started = run_cli(words(home, "1", {"job", "Line A", "--ip", "192.168.2.205", "--start"}));
    EXPECT_EQ(started.exit_code, 0) << started.err;
    // echo joins the arguments it received with single spaces, so the quotes of the printed line
    // do not appear; without --no-read-firmware the FR token is present.
    EXPECT_EQ(read_file(home / "updater-args.txt"),
              "192.168.2.205 2007 FW FR PW PR " + master + "/sim3137.sim " + bin + "/bank.bin\n");
}

TEST(CliJob, RefusesAnAddressThatIsNotFourOctets) {
    ScratchDir home;
    ASSERT_EQ(run_cli(words(home, "9", {"new", "Plant1"})).exit_code, 0);
    // Three octets, an octet above 255, letters and five octets are each refused with code 1.
    for (const char* ip : {"10.0.0", "10.0.0.256", "a.b.c.d", "1.2.3.4.5"}) {
        const CliRun run = run_cli(words(home, "9", {"job", "Plant1", "--ip", ip}));
        EXPECT_EQ(run.exit_code, 1) << ip;
        EXPECT_NE(run.err.find("is not an IP address"), std::string::npos) << run.err;
    }
    // None of the refused runs writes a job file.
    EXPECT_FALSE(fs::exists(home / "Ethernet_Update.xml"));
    // A missing --ip, a missing project name and an unknown option each give usage code 2, while
    // an unknown project is a refusal with code 1.
    EXPECT_EQ(run_cli(words(home, "9", {"job", "Plant1"})).exit_code, 2);
    EXPECT_EQ(run_cli(words(home, "9", {"job", "--ip", "1.2.3.4"})).exit_code, 2);
    EXPECT_EQ(run_cli(words(home, "9", {"job", "Plant1", "--ip", "1.2.3.4", "--bogus"})).exit_code, 2);
    EXPECT_EQ(run_cli(words(home, "9", {"job", "Nowhere", "--ip", "1.2.3.4"})).exit_code, 1);
}

}  // namespace
}  // namespace braidor::test
