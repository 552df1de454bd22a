// gsd, eds and mib NAME [--out DIR]: write a device description file of the
// configuration NAME as its main-window step does, into DIR (default: the
// configuration's folder), and print its path. One row per command.

#include <filesystem>
#include <ostream>
#include <system_error>

#include "app/variant.h"
#include "cli_session.h"
#include "command.h"
#include "descriptors/eds_generator.h"
#include "descriptors/eds_variants.h"
#include "descriptors/gsd_generator.h"
#include "descriptors/gsd_variants.h"
#include "descriptors/mib_generator.h"

namespace braidor::cli {
namespace {

namespace fs = std::filesystem;

// One row per description command. run_description_command uses its function pointers to ask
// whether the variant has the step, to build the target path and to write the file.
struct DescriptionCommand {
    const char* name;
    // Also used to word the refusal, for example "has no SNMP MIB step".
    const char* step;  // the main window's step, named when a variant has none
    // Tested against the opened configuration's product code before target or write is called.
    bool (*has)(int product_code);
    // The file inside the chosen folder.
    fs::path (*target)(const app::Session& session, const fs::path& folder);
    // Returns a Status; a failure is printed and ends the command with the refused status.
    Status (*write)(const app::Session& session, const fs::path& target);
};

// The order of the rows matters: the registrations below pick rows by index, 0 for gsd, 1 for eds
// and 2 for mib.
const DescriptionCommand kCommands[] = {
    {"gsd", "PROFIBUS GSD", descriptors::has_gsd,
     [](const app::Session& s, const fs::path& folder) {
         // The variant lookup is dereferenced without a check; it runs only after the row's has
         // test accepted the product code.
         return descriptors::gsd_target(folder / std::string(descriptors::gsd_variant(s.product_code())->model));
     },
     [](const app::Session& s, const fs::path& target) {
         return descriptors::write_gsd(s.product_code(), s.files(), s.texts(), target);
     }},
    {"eds", "EDS File", descriptors::has_eds,
     [](const app::Session& s, const fs::path& folder) {
         // The EDS file name is taken whole from the variant, so no extension is added here.
         return folder / std::string(descriptors::eds_variant(s.product_code())->file_name);
     },
     [](const app::Session& s, const fs::path& target) {
         // The current moment is passed in, so the written file reflects when the command was run.
         return descriptors::write_eds(s.product_code(), s.files(), s.texts(), target, descriptors::eds_moment_now());
     }},
    {"mib", "SNMP MIB", descriptors::has_mib,
     [](const app::Session& s, const fs::path& folder) {
         // The MIB is named after the variant's hardware code, and mib_target finishes the path.
         return descriptors::mib_target(folder / std::string(s.variant().hardware_code));
     },
     [](const app::Session& s, const fs::path& target) {
         return descriptors::write_mib(s.product_code(), s.files(), target);
     }},
};

// Parses the arguments first, then opens the configuration, checks that the variant has the step,
// checks the output folder, and only then writes.
int run_description_command(const DescriptionCommand& command, CliContext& ctx) {
    std::string name;
    fs::path out_folder;
    bool have_name = false;
    // "--out" takes the next word as its folder, and a later "--out" replaces an earlier one. A
    // trailing "--out" with no word after it is a usage error.
    for (std::size_t i = 0; i < ctx.args.size(); ++i) {
        const std::string& word = ctx.args[i];
        if (word == "--out") {
            if (i + 1 >= ctx.args.size()) return usage_error(ctx, command.name);
            out_folder = ctx.args[++i];
        } else if (!have_name && word.rfind("--", 0) != 0) {
            name = word;
            have_name = true;
        } else {
            return usage_error(ctx, command.name);
        }
    }
    if (!have_name) return usage_error(ctx, command.name);

    app::Session session = start_session(ctx);
    if (!open_configuration(ctx, session, name)) return kExitRefused;
    // This check runs after the configuration is opened, so the product code comes from that
    // configuration.
    if (!command.has(session.product_code())) {
        ctx.err << "Product code " << session.product_code() << " has no " << command.step << " step\n";
        return kExitRefused;
    }
    // With no --out given, the file goes into the configuration's own folder.
    if (out_folder.empty()) out_folder = session.configuration_path();
    std::error_code ec;
    // The error_code overload turns a failed status query into a plain "does not exist" refusal
    // instead of an exception.
    if (!fs::is_directory(out_folder, ec)) {
        ctx.err << "Folder \"" << out_folder.string() << "\" does not exist\n";
        return kExitRefused;
    }
    const fs::path target = command.target(session, out_folder);
    const Status written = command.write(session, target);
    if (!written) {
        ctx.err << written.message() << "\n";
        return kExitRefused;
    }
    ctx.out << target.string() << "\n";
    return kExitOk;
}

// Gives each row a plain function with no captured state, of the same shape as the run functions
// of the other commands.
template <std::size_t I>
int run(CliContext& ctx) {
    return run_description_command(kCommands[I], ctx);
}

// The indices passed to run must match the row order in kCommands.
const CommandRegistration gsd({"gsd", "NAME [--out DIR]",
                               "write the PROFIBUS GSD file of the configuration NAME into DIR "
                               "(default: its folder) as <model>.gsd and print its path",
                               run<0>});
const CommandRegistration eds({"eds", "NAME [--out DIR]",
                               "write the CANopen EDS file of the configuration NAME into DIR "
                               "(default: its folder) under the name it gives itself and print its path",
                               run<1>});
const CommandRegistration mib({"mib", "NAME [--out DIR]",
                               "write the SNMP MIB module of the configuration NAME into DIR "
                               "(default: its folder) as <hardware code>.mib and print its path",
                               run<2>});

}  // namespace
}  // namespace braidor::cli
