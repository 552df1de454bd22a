// dump NAME [FILE]: prints the bank files of the configuration NAME (or only
// FILE, e.g. "bank.bin") section by section with their fields by name: what
// the converter will receive.

#include <algorithm>
#include <ostream>
#include <system_error>

#include "cli_session.h"
#include "command.h"
#include "common/atomic_file.h"
#include "compiler/bank_dump.h"
#include "compiler/parameter_source.h"
#include "compiler/recipes.h"

namespace braidor::cli {
namespace {

constexpr const char* kName = "dump";

int run_dump(CliContext& ctx) {
    // Takes one or two words: the configuration name and, optionally, one bank file name.
    if (ctx.args.empty() || ctx.args.size() > 2) return usage_error(ctx, kName);
    app::Session session = start_session(ctx);
    if (!open_configuration(ctx, session, ctx.args[0])) return kExitRefused;
    const int code = session.product_code();
    // A product code with no recipe cannot be dumped, and the command stops before any file is
    // read.
    const compiler::Recipe* recipe = compiler::recipe_for(code);
    if (recipe == nullptr) {
        ctx.err << "No compile recipe for product code " << code << "\n";
        return kExitRefused;
    }
    // The parameters are loaded only to decide whether the SNMP map is variable; dump_bank_file
    // needs that flag to lay out the fields.
    const auto parameters = compiler::ParameterSource::load(session.files().parameter_file());
    if (!parameters) {
        ctx.err << parameters.failure().message << "\n";
        return kExitRefused;
    }
    const bool variable_map = compiler::snmp_map_variable(recipe->snmp_map, *parameters);

    // The list of files the product code writes. A named FILE must appear in it, for example
    // "bank.bin", otherwise the command is refused before any file is touched.
    std::vector<std::string> names = compiler::bank_file_names(code);
    if (ctx.args.size() == 2) {
        if (std::find(names.begin(), names.end(), ctx.args[1]) == names.end()) {
            ctx.err << "Product code " << code << " writes no " << ctx.args[1] << "\n";
            return kExitRefused;
        }
        names = {ctx.args[1]};
    }
    bool any = false;
    for (const std::string& name : names) {
        const auto path = session.files().bin() / name;
        std::error_code ec;
        // A missing file is an error only when the user named it; in a full dump it is skipped, so
        // a partial bin folder still prints the files that exist.
        if (!std::filesystem::exists(path, ec)) {
            if (ctx.args.size() == 2) {
                ctx.err << "There is no " << path.string() << "; compile the configuration first\n";
                return kExitRefused;
            }
            continue;
        }
        // A bank file that is a folder or cannot be read is said, not passed over.
        const Result<std::string> read = read_whole_file(path);
        if (!read) {
            ctx.err << read.failure().message << " (not a readable bank file)\n";
            return kExitRefused;
        }
        // The read text is copied byte for byte into the buffer the dumper takes.
        const std::vector<std::uint8_t> bytes(read->begin(), read->end());
        const auto dump = compiler::dump_bank_file(code, variable_map, name, bytes);
        if (!dump) {
            ctx.err << dump.failure().message << "\n";
            return kExitRefused;
        }
        // A blank line separates consecutive dumps, and none is printed before the first one.
        if (any) ctx.out << "\n";
        ctx.out << compiler::format_bank_dump(*dump);
        any = true;
    }
    // No bank file existed at all, so the command points to compiling first instead of printing
    // nothing.
    if (!any) {
        ctx.err << "There are no bank files in " << session.files().bin().string()
                << "; compile the configuration first\n";
        return kExitRefused;
    }
    return kExitOk;
}

const CommandRegistration registration({kName, "NAME [FILE]",
                                        "print the bank files of the configuration NAME section by section, "
                                        "with their fields by name",
                                        run_dump});

}  // namespace
}  // namespace braidor::cli
