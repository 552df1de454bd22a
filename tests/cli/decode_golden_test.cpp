// The text and JSON output of `braidor-cli decode` for every telegram of the
// shared meter corpus and for the hand-made telegrams beside the expected
// files, compared byte for byte with the expected files under
// tests/data/decode-golden/<set>/: NAME.txt (text output), NAME.json (JSON
// output) and NAME.err (exit status and standard error, present only when
// the command failed or warned). NAME is the file name of a hand-made
// telegram; a corpus telegram, whose file names are not ours, is named by a
// fingerprint of its bytes (its file name shows in a failure).
//
// After an intended change of the output, rewrite the expected files with
//   BRAIDOR_UPDATE_GOLDEN=1 ./braidor_cli_tests --gtest_filter='DecodeGolden*'
// and review the difference before committing it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "support/test_support.h"

namespace braidor::test {
namespace {
namespace fs = std::filesystem;

const fs::path kGoldenDir = fs::path(BRAIDOR_TEST_DATA_DIR) / "decode-golden";

bool updating() {
    const char* update = std::getenv("BRAIDOR_UPDATE_GOLDEN");
    return update && *update && std::string(update) != "0";
}

std::vector<fs::path> hex_files(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".hex") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// FNV-1a of a file's bytes, as eight hexadecimal digits.
std::string fingerprint(const fs::path& file) {
    std::uint32_t hash = 2166136261u;
    for (const unsigned char c : read_file(file)) hash = (hash ^ c) * 16777619u;
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(hash));
    return digits;
}

// Exit status and standard error, empty for a clean run.
std::string error_text(const CliRun& run) {
    if (run.exit_code == 0 && run.err.empty()) return {};
    return "exit " + std::to_string(run.exit_code) + "\n" + run.err;
}

void expect_file(const fs::path& expected_file, const std::string& actual) {
    if (updating()) {
        if (actual.empty() && expected_file.extension() == ".err")
            fs::remove(expected_file);
        else
            write_file(expected_file, actual);
        return;
    }
    const std::string expected = fs::exists(expected_file) ? read_file(expected_file) : std::string();
    if (expected_file.extension() != ".err") {
        ASSERT_TRUE(fs::exists(expected_file)) << "no expected output " << expected_file;
    }
    EXPECT_EQ(actual, expected) << "output differs from " << expected_file;
}

// Decodes every telegram of `telegrams` in both forms and compares with the
// expected files of `set`; expected files whose telegram is gone fail too.
void check_set(const fs::path& telegrams, const std::string& set, bool by_fingerprint) {
    const fs::path expected_dir = kGoldenDir / set;
    if (updating()) fs::create_directories(expected_dir);
    std::vector<std::string> names;
    for (const fs::path& hex : hex_files(telegrams)) {
        const std::string name = by_fingerprint ? fingerprint(hex) : hex.stem().string();
        names.push_back(name);
        SCOPED_TRACE(set + "/" + hex.filename().string());
        const CliRun text = run_cli({"decode", hex.string()});
        const CliRun json = run_cli({"decode", "--json", hex.string()});
        EXPECT_EQ(error_text(json), error_text(text));
        expect_file(expected_dir / (name + ".txt"), text.out);
        expect_file(expected_dir / (name + ".json"), json.out);
        expect_file(expected_dir / (name + ".err"), error_text(text));
    }
    ASSERT_FALSE(names.empty()) << "no telegrams in " << telegrams;
    for (const auto& entry : fs::directory_iterator(expected_dir)) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() == ".hex") continue;
        EXPECT_NE(std::find(names.begin(), names.end(), stem), names.end())
            << "expected output without telegram: " << entry.path();
    }
}

TEST(DecodeGolden, HandMadeTelegrams) { check_set(kGoldenDir / "hand-made", "hand-made", false); }

TEST(DecodeGolden, CorpusTelegrams) {
    const fs::path shared = shared_dir();
    if (shared.empty() || !fs::is_directory(shared / "mbus-corpus"))
        GTEST_SKIP() << "the shared meter corpus is not beside the checkout";
    for (const char* set : {"test-frames", "error-frames", "unsupported-frames"}) {
        SCOPED_TRACE(set);
        check_set(shared / "mbus-corpus" / set, set, true);
    }
}

}  // namespace
}  // namespace braidor::test
