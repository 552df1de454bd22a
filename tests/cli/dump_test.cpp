/*
 * Checks the dump command on a product-4 configuration with one Modbus read row. A dump of the
 * whole configuration prints each compiled bank file with its size and each section with offset,
 * size and fields. Naming one file prints only that file. A configuration not yet compiled, a file
 * the product does not write or an unknown name exits 1, and a wrong argument count exits 2.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_runner.h"
#include "support/test_support.h"

namespace braidor::test {
namespace {
namespace fs = std::filesystem;

// Prefixes the scratch home and product 4 to the command words.
std::vector<std::string> words(const ScratchDir& home, std::vector<std::string> rest) {
    std::vector<std::string> all = {"--home", home.path().string(), "--product", "4"};
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

TEST(CliDump, PrintsEachSectionOfTheCompiledFilesWithItsFields) {
    ScratchDir home;
    ASSERT_EQ(run_cli(words(home, {"new", "Plant1"})).exit_code, 0);
    // One enabled Holding Register read of 10 points at address 100 from slave 1, polled every
    // 1000 with a limit of 3 errors, gives the Modbus section one entry.
    write_file(home / "PROJECTS" / "Plant1" / "ModbusM_SetAccess.xml",
               "<EtherNetIP_to_Modbus><Modbus_Read><row Enable=\"Y\" Slave_ID=\"1\" Type=\"Holding Register\" "
               "Address=\"100\" NPoint=\"10\" PollTime=\"1000\" MaxError=\"3\" Position=\"0\" Bit=\"0\" Swap=\"Y\" "
               "Swap_Word=\"N\" Mnemonic=\"\"/></Modbus_Read><Modbus_Write/></EtherNetIP_to_Modbus>");
    ASSERT_EQ(run_cli(words(home, {"compile", "Plant1"})).exit_code, 0);

    const CliRun all = run_cli(words(home, {"dump", "Plant1"}));
    ASSERT_EQ(all.exit_code, 0) << all.err;
    // The entry shows the row's values as compiled: Holding Register becomes function_code=3, and
    // data_bytes=20 is twice points=10.
    const std::string entry =
        "  entries: 1\n    1: position=0 bit=0 poll_time=1000 slave_id=1 function_code=3 start_address=100 points=10 "
        "max_errors=3 snmp_format=0 data_bytes=20 options=4\n";
    // bank.bin has 2080 bytes, the 2048-byte main block plus the 32-byte Modbus section that
    // starts at offset 2048.
    EXPECT_EQ(all.out.rfind("bank.bin: 2080 bytes\n[main parameter block] offset 0, 2048 bytes, checksum 0x", 0), 0u)
        << all.out;
    EXPECT_NE(all.out.find("  modbus_access_count = 1\n"), std::string::npos) << all.out;
    EXPECT_NE(all.out.find("[Modbus access section] offset 2048, 32 bytes\n" + entry), std::string::npos) << all.out;
    // Files are separated by a blank line; bank1.bin holds the K64 parameter block.
    EXPECT_NE(all.out.find("\n\nbank1.bin: 2048 bytes\n[K64 parameter block] offset 0"), std::string::npos);
    EXPECT_NE(all.out.find("\n\nbank2.bin: 32 bytes\n[Modbus access section] offset 0, 32 bytes\n" + entry),
              std::string::npos);

    // Naming bank2.bin prints exactly its part of the full dump.
    const CliRun one = run_cli(words(home, {"dump", "Plant1", "bank2.bin"}));
    ASSERT_EQ(one.exit_code, 0) << one.err;
    EXPECT_EQ(one.out, "bank2.bin: 32 bytes\n[Modbus access section] offset 0, 32 bytes\n" + entry);
}

TEST(CliDump, RefusesWhatItCannotShow) {
    ScratchDir home;
    ASSERT_EQ(run_cli(words(home, {"new", "Plant1"})).exit_code, 0);
    const CliRun nothing = run_cli(words(home, {"dump", "Plant1"}));
    EXPECT_EQ(nothing.exit_code, 1);
    // Before a compile there are no bank files to show, and the message says so.
    EXPECT_NE(nothing.err.find("compile the configuration first"), std::string::npos) << nothing.err;

    ASSERT_EQ(run_cli(words(home, {"compile", "Plant1"})).exit_code, 0);
    const CliRun other = run_cli(words(home, {"dump", "Plant1", "bank_K64.bin"}));
    EXPECT_EQ(other.exit_code, 1);
    // The refusal names the product code and the file it does not write.
    EXPECT_EQ(other.err, "Product code 4 writes no bank_K64.bin\n");
    EXPECT_EQ(run_cli(words(home, {"dump", "Nowhere"})).exit_code, 1);
    EXPECT_EQ(run_cli(words(home, {"dump"})).exit_code, 2);
    // Dump takes a name and at most one file, so three words are too many.
    EXPECT_EQ(run_cli(words(home, {"dump", "a", "b", "c"})).exit_code, 2);
}

}  // namespace
}  // namespace braidor::test
