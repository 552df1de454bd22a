/*
 * Checks whether node and the canopen package are present, then runs eds-parse.js under node on
 * one file and collects its merged output and exit code. Calling eds_parser_missing first lets a
 * test skip with its reason. run_eds_parser reports a failed start only by leaving exit_code at -1
 * and output empty.
 */
#include "eds_node_validator.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace braidor::test {
namespace {
namespace fs = std::filesystem;

fs::path validators() { return fs::path(BRAIDOR_VALIDATORS_DIR); }
fs::path script() { return fs::path(BRAIDOR_TEST_DATA_DIR).parent_path() / "validators" / "eds-parse.js"; }

std::string quoted(const std::string& text) {
    std::string out = "'";
    // Wraps text for a POSIX shell: each single quote becomes '\'' (close, escaped quote, reopen),
    // so a path such as it's.eds reaches node as one argument.
    for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

std::optional<std::string> eds_parser_missing() {
    if (std::system("command -v node >/dev/null 2>&1") != 0)
        return "node is not installed (scripts/install-validators.sh installs it)";
    std::error_code ec;
    if (!fs::exists(validators() / "node_modules" / "canopen" / "source" / "eds.js", ec))
        return "the npm package canopen is not in " + (validators() / "node_modules").string() +
               " (scripts/install-validators.sh " + validators().string() + " installs it)";
    return std::nullopt;
}

ValidatorRun run_eds_parser(const fs::path& file) {
    const std::string command = "NODE_PATH=" + quoted((validators() / "node_modules").string()) + " node " +
                                quoted(script().string()) + " " + quoted(file.string()) + " 2>&1";
    ValidatorRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), got);
    const int status = pclose(pipe);
    // A child stopped by a signal has no exit status, so it is reported as -1, the same as a
    // failed popen.
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace braidor::test
