// Inputs that cannot be read stop a command before it writes anything and
// are said, run as the real executable: damaged table files, bank files that
// are folders, absurdly large files, endless standard input.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <filesystem>

#include "cli/cli_runner.h"
#include "support/test_support.h"

namespace braidor::test {
namespace {
namespace fs = std::filesystem;

// Each test gets a scratch home with the project's bin folder created. cli() prepends --home and
// --product and passes input to the executable as standard input.
struct RefusedInput : ::testing::Test {
    RefusedInput() { fs::create_directories(project / "bin"); }
    CliRun cli(const std::string& product, std::vector<std::string> words, const std::string& input = {}) {
        std::vector<std::string> args = {"--home", home.path().string(), "--product", product};
        args.insert(args.end(), words.begin(), words.end());
        return run_cli(args, input);
    }
    ScratchDir home;
    fs::path project = home / "PROJECTS" / "Plant1";
};

// For every damaged table, an export with --overwrite onto an existing CSV must exit 1, name the
// problem, say nothing was exported and leave both the CSV and the table file byte for byte as
// they were.
TEST_F(RefusedInput, ExportOfATableFileNotReadWholeWritesNothing) {
    const fs::path table = project / "ModbusM_SetAccess.xml";
    const fs::path csv = home / "good.csv";
    const std::string good = "kept as it is;\r\n";
    struct Case {
        const char* name;
        std::string file;
        const char* said;
    };
    const Case cases[] = {
        {"truncated", "<EtherNetIP_to_Modbus><Modbus_Read><row Slave_ID=\"1\" Type=", "ModbusM_SetAccess.xml: "},
        {"not XML", "Slave_ID;Type\n1;Coil\n", "ModbusM_SetAccess.xml: "},
        {"empty", "", "ModbusM_SetAccess.xml: "},
        {"a row not read whole", "<EtherNetIP_to_Modbus><Modbus_Read><row Slave_ID=\"1\"/></Modbus_Read></EtherNetIP_to_Modbus>",
         "could not be read completely"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(table, c.file);
        write_file(csv, good);
        CliRun run = cli("4", {"export-csv", "Plant1", "modbus-read", csv.string(), "--overwrite"});
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Nothing was exported."), std::string::npos) << run.err;
        EXPECT_EQ(read_file(csv), good);
        EXPECT_EQ(read_file(table), c.file);
        // Without a target file the export goes to standard output, which must stay empty when it
        // is refused.
        run = cli("4", {"export-csv", "Plant1", "modbus-read"});
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(RefusedInput, DumpOfABankFileThatIsAFolderSaysSo) {
    // A real compile provides the banks first, then bank_K64.bin is replaced by a folder of the
    // same name.
    ASSERT_EQ(cli("9", {"compile", "Plant1"}).exit_code, 0);
    fs::remove(project / "bin" / "bank_K64.bin");
    fs::create_directories(project / "bin" / "bank_K64.bin");
    // Both naming the bank and dumping without a bank name must report the folder.
    for (const std::vector<std::string>& words : {std::vector<std::string>{"dump", "Plant1", "bank_K64.bin"},
                                                  std::vector<std::string>{"dump", "Plant1"}}) {
        const CliRun run = cli("9", words);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_NE(run.err.find("bank_K64.bin (not a readable bank file)"), std::string::npos) << run.err;
    }
}

TEST_F(RefusedInput, AnAddressMapOfANetworkNotReadWholeIsNotWritten) {
    write_file(project / "M_Bus.xml", "<M_Bus><Node");
    const fs::path csv = home / "map.csv";
    const CliRun run = cli("10", {"mbus", "Plant1", "--csv", csv.string()});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("the address map was not written"), std::string::npos) << run.err;
    // Checks that nothing beginning with "map" is left in home, neither the CSV nor any partial
    // file.
    for (const auto& entry : fs::directory_iterator(home.path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("map")) << entry.path();
}

// Far larger than any real file: refused before it is read, quickly and
// without taking memory for it (the file is sparse: it takes no disk).
TEST_F(RefusedInput, AnAbsurdlyLargeParameterFileIsRefusedUnread) {
    const fs::path parameters = project / "ParGen.xml";
    write_file(parameters, "<Par_Gen><PROFINET_NAME_STA>");
    // 300 << 20 is 300 MiB; resize_file extends the file past its short XML text.
    fs::resize_file(parameters, std::uintmax_t{300} << 20);
    for (const std::vector<std::string>& words : {std::vector<std::string>{"set", "Plant1", "PROFINET_NB_IN=64"},
                                                  std::vector<std::string>{"show", "Plant1"},
                                                  std::vector<std::string>{"compile", "Plant1"}}) {
        SCOPED_TRACE(words[0]);
        const auto started = std::chrono::steady_clock::now();
        const CliRun run = cli("9", words);
        // Each command must fail within five seconds.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_NE(run.err.find("ParGen.xml is 300 MB, more than any file the program reads (at most 64 MB); it is "
                               "not read"),
                  std::string::npos)
            << run.err;
    }
    EXPECT_EQ(fs::file_size(parameters), std::uintmax_t{300} << 20);
    EXPECT_FALSE(fs::exists(project / "bin" / "bank.bin"));
    // RUSAGE_CHILDREN gives the largest resident size among all children reaped so far, in
    // kilobytes on Linux. Below 200 * 1024 means no command loaded the 300 MB file.
    rusage children{};
    ASSERT_EQ(::getrusage(RUSAGE_CHILDREN, &children), 0);
    EXPECT_LT(children.ru_maxrss, 200 * 1024) << "kilobytes at most of any command run so far";
}

TEST_F(RefusedInput, DecodeStopsReadingStandardInputBeyondOneTelegram) {
    // Two MiB of 'A' are fed on standard input, far past the 261-byte limit named in the message.
    const CliRun digits = cli("10", {"decode"}, std::string(2 * 1024 * 1024, 'A'));
    EXPECT_EQ(digits.exit_code, 1);
    EXPECT_EQ(digits.err, "braidor-cli decode: standard input holds more than one telegram (at most 261 bytes); "
                          "reading stopped there\n");
    // "-" names standard input explicitly; a megabyte of newlines is cut off the same way.
    const CliRun blanks = cli("10", {"decode", "-"}, std::string(1024 * 1024, '\n'));
    EXPECT_EQ(blanks.exit_code, 1);
    EXPECT_NE(blanks.err.find("reading stopped there"), std::string::npos);
}

}  // namespace
}  // namespace braidor::test
