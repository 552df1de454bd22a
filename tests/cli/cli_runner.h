#pragma once
// Runs the real braidor-cli executable and captures what it prints.

#include <string>
#include <vector>

namespace braidor::test {

struct CliRun {
    int exit_code = -1;
    std::string out;
    std::string err;
};

// Runs braidor-cli with args (each passed as one word); stdin_text is fed to
// its standard input.
CliRun run_cli(const std::vector<std::string>& args, const std::string& stdin_text = {});

}  // namespace braidor::test
