// eds NAME [--out DIR]: writes the CANopen EDS file of the configuration
// NAME, as the EDS File step does, into DIR (default: the configuration's
// folder) under the file name the EDS itself gives, and prints its path.

#include <filesystem>
#include <ostream>
#include <system_error>

#include "cli_session.h"
#include "command.h"
#include "descriptors/eds_generator.h"
#include "descriptors/eds_variants.h"

namespace braidor::cli {
namespace {

// Parses one name and an optional "--out DIR", with the last --out winning, and refuses anything
// else.
int run_eds(CliContext& ctx) {
    std::string name;
    std::filesystem::path out_folder;
    bool have_name = false;
    for (std::size_t i = 0; i < ctx.args.size(); ++i) {
        const std::string& word = ctx.args[i];
        if (word == "--out") {
            if (i + 1 >= ctx.args.size()) return usage_error(ctx, "eds");
            out_folder = ctx.args[++i];
        } else if (!have_name && word.rfind("--", 0) != 0) {
            name = word;
            have_name = true;
        } else {
            return usage_error(ctx, "eds");
        }
    }
    if (!have_name) return usage_error(ctx, "eds");

    app::Session session = start_session(ctx);
    // The step check runs before the configuration is opened, so it uses the product code the
    // session started with.
    if (!descriptors::has_eds(session.product_code())) {
        ctx.err << "Product code " << session.product_code() << " has no EDS File step\n";
        return kExitRefused;
    }
    if (!open_configuration(ctx, session, name)) return kExitRefused;
    // With no --out given, the file goes into the configuration's own folder.
    if (out_folder.empty()) out_folder = session.configuration_path();
    std::error_code ec;
    // A folder that cannot be queried is reported the same way as one that does not exist.
    if (!std::filesystem::is_directory(out_folder, ec)) {
        ctx.err << "Folder \"" << out_folder.string() << "\" does not exist\n";
        return kExitRefused;
    }
    // The file name is taken from the variant and used as is, with no extension added.
    const std::filesystem::path target =
        out_folder / std::string(descriptors::eds_variant(session.product_code())->file_name);
    // The current moment is passed in, so the written file reflects when the command was run.
    const Status written = descriptors::write_eds(session.product_code(), session.files(), session.texts(), target,
                                                  descriptors::eds_moment_now());
    if (!written) {
        ctx.err << written.message() << "\n";
        return kExitRefused;
    }
    // The printed path is the folder joined with the variant's file name.
    ctx.out << target.string() << "\n";
    return kExitOk;
}

const CommandRegistration registration({"eds", "NAME [--out DIR]",
                                        "write the CANopen EDS file of the configuration NAME into DIR "
                                        "(default: its folder) under the name it gives itself and print its path",
                                        run_eds});

}  // namespace
}  // namespace braidor::cli
