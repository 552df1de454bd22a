// braidor-cli [--home DIR] [--product N] COMMAND [ARGS...]

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/program_folder.h"
#include "app/variant.h"
#include "command.h"
#include "common/text.h"

#ifndef BRAIDOR_PRODUCT_CODE
// Used when the build defines no code; --product, or a configuration that a command opens, can
// still choose another model.
#define BRAIDOR_PRODUCT_CODE 9
#endif

namespace braidor::cli {
namespace {

// A function-local static, so registrations made from other files' static objects find the table
// already built, whatever order those files are initialised in.
std::vector<Command>& command_table() {
    static std::vector<Command> table;
    return table;
}

void print_help(std::ostream& out) {
    out << "usage: braidor-cli [--home DIR] [--product N] COMMAND [ARGS...]\n"
           "  --home DIR    program folder (default: the folder of this program, or the\n"
           "                user's data folder when that folder is not writable)\n"
           "  --product N   product code (default: the model that the configuration a\n"
           "                command names was made for; else "
        << BRAIDOR_PRODUCT_CODE << ")\ncommands:\n";
    // Sorts a copy, so the table keeps its registration order.
    std::vector<Command> sorted = command_table();
    std::sort(sorted.begin(), sorted.end(),
              [](const Command& a, const Command& b) { return a.name < b.name; });
    for (const Command& command : sorted)
        out << "  " << command.name << (command.usage.empty() ? "" : " ") << command.usage
            << "\n      " << command.summary << "\n";
}

std::filesystem::path executable_folder(const char* argv0) {
    std::error_code ec;
    // On Linux this gives the real path of the running program; if it cannot be read, argv[0] is
    // made absolute against the current folder instead.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) self = std::filesystem::absolute(argv0, ec);
    return self.parent_path();
}

}  // namespace

CommandRegistration::CommandRegistration(Command command) {
    command_table().push_back(std::move(command));
}

const std::vector<Command>& commands() { return command_table(); }

// Prints a line only for a registered name; an unknown name prints nothing but still returns
// kExitUsage.
int usage_error(CliContext& ctx, const std::string& name) {
    for (const Command& command : command_table())
        if (command.name == name)
            ctx.err << "usage: braidor-cli [--home DIR] [--product N] " << name
                    << (command.usage.empty() ? "" : " ") << command.usage << "\n";
    return kExitUsage;
}

}  // namespace braidor::cli

int main(int argc, char** argv) {
    using namespace braidor::cli;
    std::vector<std::string> words(argv + 1, argv + argc);
    // The default folder is chosen between the program's own folder and the XDG data folder; a
    // --home word below replaces it with origin given.
    braidor::app::ProgramFolderChoice home = braidor::app::choose_program_folder(
        executable_folder(argv[0]), braidor::app::xdg_data_folder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")));
    int product_code = BRAIDOR_PRODUCT_CODE;
    bool product_chosen = false;

    std::size_t i = 0;
    // Global options are read only before the command name: the first word that is neither --home
    // nor --product ends the loop, so a --help after the command reaches the command instead.
    for (; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "--help" || word == "-h") {
            print_help(std::cout);
            return kExitOk;
        }
        if (word != "--home" && word != "--product") break;
        if (i + 1 >= words.size()) {
            std::cerr << "braidor-cli: " << word << " needs a value\n";
            return kExitUsage;
        }
        const std::string& value = words[++i];
        if (word == "--home") {
            home = {value, braidor::app::ProgramFolderOrigin::given};
        } else {
            const auto code = braidor::parse_decimal(value);
            // The code must parse as a decimal, lie in 0..65535 and be a known product code.
            if (!code || *code < 0 || *code > 65535 ||
                !braidor::app::is_known_product_code(static_cast<int>(*code))) {
                std::cerr << "braidor-cli: --product takes a product code, not \"" << value << "\"\n";
                return kExitUsage;
            }
            product_code = static_cast<int>(*code);
            product_chosen = true;
        }
    }
    // Options with no command print the help to the error stream and end with kExitUsage.
    if (i >= words.size()) {
        print_help(std::cerr);
        return kExitUsage;
    }
    const std::string name = words[i];
    const auto& table = commands();
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const Command& c) { return c.name == name; });
    if (found == table.end()) {
        std::cerr << "braidor-cli: unknown command \"" << name << "\"\n";
        print_help(std::cerr);
        return kExitUsage;
    }
    // The command gets only the words after its own name.
    CliContext ctx{home.folder, product_code, {words.begin() + static_cast<long>(i) + 1, words.end()},
                   std::cout, std::cerr, std::cin, braidor::app::describe_program_folder(home), product_chosen};
    return found->run(ctx);
}
