// Every module that the SNMP agent variants write is checked by smilint
// (errors of every severity, level 3) against the SMIv2 base modules of the
// net-snmp package; smilint exits 0 even when it reports errors, so any line
// that it prints fails the test.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/project_files.h"
#include "descriptors/mib_generator.h"
#include "descriptors/mib_variants.h"
#include "descriptors/mib_writer.h"
#include "support/test_support.h"

namespace braidor::descriptors {
namespace {
namespace fs = std::filesystem;

// The SMIv2 base modules shipped inside the net-snmp package under the validators folder; smilint
// finds them through SMIPATH.
fs::path base_modules() { return fs::path(BRAIDOR_VALIDATORS_DIR) / "node_modules" / "net-snmp" / "lib" / "mibs"; }

// What smilint prints at level 3 for the module text, or why it cannot run.
struct Lint {
    // False when smilint could not be run. In that case output holds the reason, which the tests
    // print when they skip.
    bool ran = false;
    std::string output;
};
// Writes the module as GATEWAY.mib in the folder and runs smilint on it. The base modules and the
// folder are on its search path, and stderr is merged into the pipe.
Lint smilint(const std::string& module, const test::ScratchDir& folder) {
    // command -v exits non-zero when the tool is not on PATH.
    if (std::system("command -v smilint >/dev/null 2>&1") != 0) return {false, "smilint (Debian smitools) is not installed"};
    if (!fs::exists(base_modules() / "SNMPv2-SMI.mib"))
        return {false, "the net-snmp package is not installed in " + fs::path(BRAIDOR_VALIDATORS_DIR).string() +
                           " (scripts/install-validators.sh)"};
    const fs::path file = folder / "GATEWAY.mib";
    test::write_file(file, module);
    const std::string command = "SMIPATH='" + base_modules().string() + ":" + folder.path().string() +
                                "' smilint -l 3 '" + file.string() + "' 2>&1";
    // The first lines say enough; a broken template repeats its error on
    // every object.
    Lint lint{true, {}};
    // Counts every line read. Only the first 12 are kept, and the rest are summed up in one
    // closing line.
    int lines = 0;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        // A line longer than 511 characters arrives in several reads and is counted as several
        // lines.
        while (std::fgets(buffer, sizeof buffer, pipe))
            if (++lines <= 12) lint.output += buffer;
        pclose(pipe);
    }
    if (lines > 12) lint.output += "... and " + std::to_string(lines - 12) + " more lines\n";
    return lint;
}

std::string row(const std::string& description, const std::string& type) {
    return "<row Enable=\"Y\" Community_Name=\"Public\" Type=\"" + type + "\" Position=\"0\" Bit=\"0\" NumBits=\"8\" "
           "Description=\"" + description + "\"/>";
}

// Lints each variant twice: once with no table at all, and once with 256 rows in each section, the
// most a page holds. Types alternate in both sections, so INTEGER and OCTET STRING each appear as
// read and write objects.
TEST(MibSmilint, EveryVariantWithEmptyAndFullTables) {
    std::string full_read, full_write;
    for (int k = 1; k <= 256; ++k) {
        full_read += row("in" + std::to_string(k), k % 2 ? "Int" : "String");
        full_write += row("out" + std::to_string(k), k % 2 ? "String" : "Int");
    }
    for (const MibVariant& variant : mib_variants()) {
        for (const bool full : {false, true}) {
            SCOPED_TRACE("product code " + std::to_string(variant.product_code) + (full ? ", full tables" : ", no table"));
            test::ScratchDir project;
            if (full) {
                test::write_file(project / "ParGen.xml", "<Par_Gen><SNMP_MAP>Variable</SNMP_MAP></Par_Gen>");
                test::write_file(project / "SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Read>" + full_read +
                                                                "</SNMP_Trap_Read><SNMP_Trap_Write>" + full_write +
                                                                "</SNMP_Trap_Write></SNMP_Trap>");
            }
            const auto module = generate_mib(variant.product_code, app::ProjectFiles(variant.product_code, project.path()));
            ASSERT_TRUE(module.ok()) << module.failure().message;
            const Lint lint = smilint(*module, project);
            // A missing tool or base module skips the test rather than failing it.
            if (!lint.ran) GTEST_SKIP() << lint.output;
            EXPECT_EQ(lint.output, "");
        }
    }
}

// The descriptions here need mending, clash with each other or with names from the fixed tree and
// the SMI, or carry quotes and control characters. Every one must still yield a module that
// smilint accepts.
TEST(MibSmilint, MendedNamesAndQuotedDescriptions) {
    MibLists lists;
    for (const char* description :
         {"Flow rate", "2nd value", "", "TEMP", "temp", "say \"hi\"", "trapval1", "data", "caf\xC3\xA9", "a\tb\r\nc",
          "enterprises", "x-", "--", "zeroDotZero", "current"})
        lists.read.push_back({description, false});
    // 80 characters, past the 64 that a name is cut to.
    lists.read.push_back({std::string(80, 'z'), true});
    lists.write = {{"Flow rate", true}, {"", false}, {"bufferoutval1", true}};
    test::ScratchDir folder;
    const Lint lint = smilint(mib_document(lists), folder);
    if (!lint.ran) GTEST_SKIP() << lint.output;
    EXPECT_EQ(lint.output, "");
}

}  // namespace
}  // namespace braidor::descriptors
