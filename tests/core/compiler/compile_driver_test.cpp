// The compile driver: which bank files every product code writes and how
// long they are, what a compile does with broken input or an unwritable
// file, and that compiling twice gives the same files.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "app/variant.h"
#include "compiler/recipes.h"
#include "core/compiler/compiler_test_support.h"

namespace braidor::compiler {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

using Files = std::vector<std::pair<std::string, std::size_t>>;

// Lengths in bytes of the pieces a bank file is built from; each expected size below is a sum of
// them, e.g. product code 1 expects one bank.bin of kDeviceNet + kBlock = 14336 + 2048 = 16384
// bytes.
constexpr std::size_t kBlock = 2048, kSnmp = 24576, kFrames = 32768, kCanopen = 57344, kGuard = 512,
                      kTcpAccess = 30720, kDeviceNet = 14336, kDmx = 512;

// The bank files of a project without parameter file and table files.
const std::map<int, Files> kEmptyProjectFiles = {
    {0, {{"bank1.bin", kBlock}, {"bank2.bin", 0}, {"bank3.bin", kBlock}}},
    {1, {{"bank.bin", kDeviceNet + kBlock}}},
    {2, {{"bank.bin", kBlock}}},
    {3, {{"bank.bin", kBlock}}},
    {4, {{"bank.bin", kBlock}, {"bank1.bin", kBlock}, {"bank2.bin", 0}}},
    {5, {{"bank.bin", kBlock}}},
    {6, {{"bank1.bin", kBlock}, {"bank2.bin", kFrames}, {"bank3.bin", kBlock}}},
    {7, {{"bank1.bin", kBlock}, {"bank2.bin", kFrames}}},
    {8, {{"bank1.bin", kBlock + kGuard}, {"bank2.bin", kCanopen}, {"bank3.bin", kBlock}, {"bank4.bin", kCanopen + kGuard}}},
    {9, {{"bank.bin", kBlock}, {"bank_K64.bin", kBlock}}},
    {10, {{"bank.bin", kBlock + 9}, {"bank1.bin", kBlock}, {"bank2.bin", 9}, {"bank3.bin", 0}}},
    {11, {{"bank1.bin", kBlock}, {"bank2.bin", kTcpAccess}, {"bank3.bin", kBlock}}},
    {12, {{"bank.bin", kBlock}, {"bank1.bin", kBlock}}},
    {13, {{"bank.bin", kBlock}, {"bank1.bin", kBlock}}},
    {14, {{"bank1.bin", kBlock}, {"bank2.bin", kFrames}}},
    {15, {{"bank1.bin", kBlock + kSnmp}, {"bank2.bin", 0}}},
    {16, {{"bank.bin", kBlock + kSnmp}}},
    {17, {{"bank.bin", kBlock + kSnmp}, {"bank1.bin", kBlock}, {"bank1_K64.bin", kBlock}, {"bank2_K64.bin", kSnmp}}},
    {18, {{"bank.bin", kSnmp + kBlock}, {"bank1.bin", kBlock}, {"bank2.bin", kSnmp}}},
    {19, {{"bank.bin", kSnmp + kBlock + kTcpAccess}}},
    {20, {{"bank.bin", kBlock + kSnmp}}},
    {21, {{"bank.bin", kBlock + 9}, {"bank1.bin", kBlock}, {"bank2.bin", 9}, {"bank3.bin", 0}}},
    {22, {{"bank.bin", kBlock + kDmx}}},
    {23, {{"bank.bin", kBlock}}},
    {24, {{"bank1.bin", kBlock}, {"bank2.bin", kCanopen}}},
    {25, {{"bank.bin", kBlock}}},
    {26, {{"bank.bin", kBlock}}},
    {27, {{"bank1.bin", kBlock}, {"bank2.bin", 0}}},
    {28, {{"bank1.bin", kBlock}, {"bank2.bin", kFrames}}},
    {29, {{"bank1.bin", kBlock}, {"bank2.bin", kDmx}}},
    {30, {{"bank.bin", kSnmp + kBlock}}},
    {31, {{"bank.bin", kBlock}}},
    {32, {{"bank1.bin", kBlock + kSnmp}, {"bank2.bin", kFrames}}},
    {33, {{"bank1.bin", kBlock + kGuard + kSnmp}, {"bank2.bin", kCanopen}}},
    {34, {{"bank1.bin", kBlock + kSnmp}, {"bank2.bin", 0}}},
    {35, {{"bank.bin", kBlock}, {"bank1.bin", kBlock}, {"bank2.bin", kSnmp}}},
    {36, {{"bank.bin", kBlock}, {"bank_K64.bin", kBlock}}},
    {37, {{"bank.bin", kBlock + kSnmp}}},
    {1018, {{"bank.bin", kSnmp + kBlock}, {"bank1.bin", kBlock}, {"bank2.bin", kSnmp}}},
    {2004, {{"bank.bin", kBlock}, {"bank1.bin", kBlock}, {"bank2.bin", 0}}},
};

// A parameter file that every reader accepts (the M-Bus variants require
// their meter line keys).
void write_usable_parameters(const test::Project& project) {
    // The name "plant" written here is the one
    // BlocksBehindSectionsCarryTheFinalRecordsAndChecksums expects to find inside the parameter
    // block of product code 18.
    project.write_parameters({{"PROFINET_NAME_STA", "plant"}, {"PROFINET_EN_GAT", "1"}, {"Meter_Baud", "5"},
                              {"Meter_Par", "0"}, {"Meter_Req_Delay", "100"}, {"SNMP_VERSION1", "1"}});
}

// Keys the map by file name, so comparing two results does not depend on the order the directory
// lists its entries; only the folder's own entries are read, not subfolders, and std::filesystem
// throws if the folder is missing.
std::map<std::string, Bytes> files_in(const fs::path& folder) {
    std::map<std::string, Bytes> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string text = braidor::test::read_file(entry.path());
        files[entry.path().filename().string()] = Bytes(text.begin(), text.end());
    }
    return files;
}

// Starts by comparing the table's keys with app::product_codes() as sets, so a product code
// without a row, or a row for a retired code, fails before any compile runs.
TEST(CompileDriver, EveryProductCodeWritesItsBankFilesWithTheirLengths) {
    std::set<int> codes;
    for (int code : app::product_codes()) codes.insert(code);
    std::set<int> covered;
    for (const auto& entry : kEmptyProjectFiles) covered.insert(entry.first);
    EXPECT_EQ(codes, covered) << "every product code has a row here";

    for (const auto& [code, expected] : kEmptyProjectFiles) {
        // A fresh project with no parameter file and no table files, which is what
        // kEmptyProjectFiles describes.
        test::Project project;
        const auto written = compile_project(code, project.files(code));
        ASSERT_TRUE(written.ok()) << code << ": " << written.failure().message;
        Files actual;
        for (const WrittenBankFile& file : *written) {
            actual.push_back({file.name, file.size});
            // Every bank file must land in the bin folder under the project folder, and its size
            // on disk must match the reported size.
            EXPECT_EQ(file.path, project.folder() / "bin" / file.name);
            EXPECT_EQ(fs::file_size(file.path), file.size) << code << " " << file.name;
        }
        // Compared as a vector, so the names, the lengths and the order in which the compile
        // reports the files must all match the row.
        EXPECT_EQ(actual, expected) << "product code " << code;
        // Zero-length files such as bank2.bin still count as written; equal counts mean the
        // compile leaves no file in bin beyond those it reports.
        EXPECT_EQ(files_in(project.folder() / "bin").size(), expected.size()) << code;
    }
}

// Each table file a recipe reads must be one the product code uses; a recipe listing a foreign
// file fails here for each of its product codes.
TEST(CompileDriver, RecipesReadOnlyTableFilesTheirProductCodeUses) {
    for (const Recipe& recipe : recipes())
        for (int code : recipe.product_codes)
            for (const TableRead& read : recipe.tables)
                EXPECT_TRUE(app::uses_project_file(code, read.file))
                    << code << " " << app::project_file_info(read.file).name;
}

// Product code 18 writes bank.bin as kSnmp zero bytes followed by one 2048-byte parameter block.
TEST(CompileDriver, BlocksBehindSectionsCarryTheFinalRecordsAndChecksums) {
    test::Project project;
    write_usable_parameters(project);
    const Bytes bank = project.bank(18, "bank.bin");
    ASSERT_EQ(bank.size(), kSnmp + kBlock);
    EXPECT_EQ(Bytes(bank.begin(), bank.begin() + kSnmp), Bytes(kSnmp, 0));
    const Bytes block(bank.begin() + kSnmp, bank.end());
    // Plain byte sum over the first 2044 bytes of the block; it must equal what
    // test::stored_checksum reads from the block.
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < 2044; ++i) sum += block[i];
    EXPECT_EQ(test::stored_checksum(block), sum);
    // Bytes 440 to 444 of the block must hold the PROFINET_NAME_STA value written by
    // write_usable_parameters.
    EXPECT_EQ(std::string(block.begin() + 440, block.begin() + 445), "plant");
    EXPECT_EQ(block[116 + 1], 0x04);  // 1024 bytes in
}

// Compiles each product code twice into the same bin folder; the second compile must write
// byte-for-byte the same files and no extra ones.
TEST(CompileDriver, CompilingTwiceGivesIdenticalFiles) {
    for (int code : app::product_codes()) {
        test::Project project;
        write_usable_parameters(project);
        ASSERT_TRUE(compile_project(code, project.files(code)).ok()) << code;
        const auto first = files_in(project.folder() / "bin");
        ASSERT_TRUE(compile_project(code, project.files(code)).ok()) << code;
        EXPECT_EQ(files_in(project.folder() / "bin"), first) << code;
    }
}

// Each case pairs a product code with a table file it reads; parameters picks the SNMP map where
// that decides whether the trap file is read at all.
TEST(CompileDriver, MalformedFilesStopTheCompileBeforeAnyFileIsWritten) {
    struct Case {
        int code;
        const char* file;
        const char* parameters;  // nullptr: no parameter file
    };
    const Case cases[] = {
        {9, "ParGen.xml", nullptr},
        {4, "ModbusM_SetAccess.xml", "<Par_Gen/>"},
        {8, "NodeGuard.xml", "<Par_Gen/>"},
        {10, "M_Bus.xml", nullptr},
        {18, "SNMP_Trap.xml", nullptr},  // no parameter file: the SNMP map counts as variable
        {16, "SNMP_Trap.xml", "<Par_Gen><SNMP_MapType>1</SNMP_MapType></Par_Gen>"},
        {37, "SNMP_Trap.xml", "<Par_Gen/>"},
    };
    for (const Case& c : cases) {
        test::Project project;
        // A stale bank.bin with known contents shows whether a failed compile touched the bin
        // folder.
        braidor::test::write_file(project.folder() / "bin" / "bank.bin", "previous");
        if (c.parameters) project.write("ParGen.xml", c.parameters);
        // The row element is never closed, so the XML cannot be parsed.
        project.write(c.file, "<Root><row a=\"1\"></Root>");
        const auto compiled = compile_project(c.code, project.files(c.code));
        ASSERT_FALSE(compiled.ok()) << c.code << " " << c.file;
        // rfind with start position 0 can only match at the beginning, so this checks that the
        // message starts with the file name and ": ".
        EXPECT_EQ(compiled.failure().message.rfind(std::string(c.file) + ": ", 0), 0u) << compiled.failure().message;
        EXPECT_NE(compiled.failure().message.find("offset"), std::string::npos) << compiled.failure().message;
        // After the failure the bin folder must hold exactly the stale bank.bin, unchanged: no
        // bank file of the product code is written.
        EXPECT_EQ(files_in(project.folder() / "bin"),
                  (std::map<std::string, Bytes>{{"bank.bin", Bytes{'p', 'r', 'e', 'v', 'i', 'o', 'u', 's'}}}));
    }
}

// The same kind of broken file as above, but in a file the recipe does not read for that product
// code and map; the compile must succeed, which shows the file was never parsed.
TEST(CompileDriver, TableFilesOutsideTheRecipeAreNotRead) {
    struct Case {
        int code;
        const char* file;
        const char* parameters;
    };
    const Case cases[] = {
        {16, "SNMP_Trap.xml", "<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>"},  // fixed map
        {19, "SNMP_Trap.xml", nullptr},  // no parameter file: fixed map for 16, 17 and 19
        {21, "SNMP_Trap.xml", "<Par_Gen><Meter_Baud>1</Meter_Baud><Meter_Par>0</Meter_Par>"
                              "<Meter_Req_Delay>0</Meter_Req_Delay></Par_Gen>"},
        {9, "ModbusM_SetAccess.xml", nullptr},
    };
    for (const Case& c : cases) {
        test::Project project;
        if (c.parameters) project.write("ParGen.xml", c.parameters);
        project.write(c.file, "<broken");
        const auto compiled = compile_project(c.code, project.files(c.code));
        // failure() is only called when the compile failed.
        EXPECT_TRUE(compiled.ok()) << c.code << ": " << (compiled.ok() ? "" : compiled.failure().message);
    }
}

TEST(CompileDriver, ABankFileThatCannotBeWrittenIsReportedByName) {
    test::Project project;
    // A directory named like the bank file makes writing that single file fail; the message must
    // name the file.
    fs::create_directories(project.folder() / "bin" / "bank_K64.bin");  // a folder in the way
    const auto compiled = compile_project(9, project.files(9));
    ASSERT_FALSE(compiled.ok());
    EXPECT_NE(compiled.failure().message.find("bank_K64.bin"), std::string::npos) << compiled.failure().message;

    test::Project no_bin;
    // Here the bin folder itself is a regular file, so no bank file can be written and the message
    // must mention bin.
    fs::remove_all(no_bin.folder() / "bin");
    braidor::test::write_file(no_bin.folder() / "bin", "a file, not a folder");
    const auto blocked = compile_project(9, no_bin.files(9));
    ASSERT_FALSE(blocked.ok());
    EXPECT_NE(blocked.failure().message.find("bin"), std::string::npos) << blocked.failure().message;
}

// The compile creates a missing bin folder; product code 9 writes only bank.bin and bank_K64.bin.
TEST(CompileDriver, MissingBinFolderIsCreatedAndForeignBankFilesAreLeftAlone) {
    test::Project project;
    fs::remove_all(project.folder() / "bin");
    ASSERT_TRUE(compile_project(9, project.files(9)).ok());
    EXPECT_EQ(fs::file_size(project.folder() / "bin" / "bank.bin"), kBlock);

    // bank3.bin is not among product code 9's files, so a later compile must neither delete nor
    // overwrite it.
    braidor::test::write_file(project.folder() / "bin" / "bank3.bin", "from another configuration");
    ASSERT_TRUE(compile_project(9, project.files(9)).ok());
    EXPECT_EQ(braidor::test::read_file(project.folder() / "bin" / "bank3.bin"), "from another configuration");
}

TEST(CompileDriver, RefusesWithoutConfigurationOrRecipe) {
    // A ProjectFiles with no files is reported as no open configuration.
    const auto no_project = compile_project(9, app::ProjectFiles(9, {}));
    ASSERT_FALSE(no_project.ok());
    EXPECT_EQ(no_project.failure().message, "No configuration is open");
    test::Project project;
    // 99 has no recipe; the message names the product code.
    const auto unknown = compile_project(99, project.files(99));
    ASSERT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.failure().message, "No compile recipe for product code 99");
}

}  // namespace
}  // namespace braidor::compiler
