#pragma once
// The command table of braidor-cli. A command is a function over a context
// that holds the options and the command's own arguments; each command file
// registers itself with a static CommandRegistration.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace braidor::cli {

// Exit statuses: done, input refused (message on stderr), wrong usage.
inline constexpr int kExitOk = 0;
inline constexpr int kExitRefused = 1;
inline constexpr int kExitUsage = 2;

struct CliContext {
    std::filesystem::path home;  // the program folder
    int product_code = 0;
    std::vector<std::string> args;  // the words after the command name
    std::ostream& out;
    std::ostream& err;
    std::istream& in;
    std::string home_description = {};  // the program folder and why it is the one in use
    // --product was given, or a configuration of the command chose the model:
    // every further configuration must be of that model.
    bool product_chosen = false;
};

using CommandFn = int (*)(CliContext&);

struct Command {
    std::string name;
    std::string usage;  // the words after the name, for the help text
    std::string summary;
    CommandFn run = nullptr;
};

struct CommandRegistration {
    explicit CommandRegistration(Command command);
};

const std::vector<Command>& commands();

// Prints "usage: braidor-cli ... <name> <usage>" to ctx.err; returns kExitUsage.
int usage_error(CliContext& ctx, const std::string& name);

}  // namespace braidor::cli
