#pragma once
// Runs the independent EDS parser (the npm package canopen, through
// tests/validators/eds-parse.js) on a file.

#include <filesystem>
#include <optional>
#include <string>

namespace braidor::test {

struct ValidatorRun {
    int exit_code = -1;
    std::string output;  // standard output and error
};

// Why the parser cannot run here (node or the package missing), or nothing.
std::optional<std::string> eds_parser_missing();

ValidatorRun run_eds_parser(const std::filesystem::path& file);

}  // namespace braidor::test
