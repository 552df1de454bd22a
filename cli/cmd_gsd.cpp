// gsd NAME [--out DIR]: writes the PROFIBUS GSD file of the configuration
// NAME, as the PROFIBUS GSD step does, into DIR (default: the
// configuration's folder) under the name <model>.gsd, and prints its path.

#include <filesystem>
#include <ostream>
#include <system_error>

#include "cli_session.h"
#include "command.h"
#include "descriptors/gsd_generator.h"
#include "descriptors/gsd_variants.h"

namespace braidor::cli {
namespace {

// Parses one name and an optional "--out DIR", with the last --out winning; an unknown "--" word
// or a second name is a usage error.
int run_gsd(CliContext& ctx) {
    std::string name;
    std::filesystem::path out_folder;
    bool have_name = false;
    for (std::size_t i = 0; i < ctx.args.size(); ++i) {
        const std::string& word = ctx.args[i];
        if (word == "--out") {
            if (i + 1 >= ctx.args.size()) return usage_error(ctx, "gsd");
            out_folder = ctx.args[++i];
        } else if (!have_name && word.rfind("--", 0) != 0) {
            name = word;
            have_name = true;
        } else {
            return usage_error(ctx, "gsd");
        }
    }
    if (!have_name) return usage_error(ctx, "gsd");

    app::Session session = start_session(ctx);
    // The step check runs before the configuration is opened, so it uses the product code the
    // session started with.
    if (!descriptors::has_gsd(session.product_code())) {
        ctx.err << "Product code " << session.product_code() << " has no PROFIBUS GSD step\n";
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
    // gsd_target builds the final path from the folder joined with the variant's model name.
    const std::filesystem::path target =
        descriptors::gsd_target(out_folder / std::string(descriptors::gsd_variant(session.product_code())->model));
    const Status written = descriptors::write_gsd(session.product_code(), session.files(), session.texts(), target);
    if (!written) {
        ctx.err << written.message() << "\n";
        return kExitRefused;
    }
    // The path printed is the one passed to write_gsd, so it is where the file was written.
    ctx.out << target.string() << "\n";
    return kExitOk;
}

const CommandRegistration registration({"gsd", "NAME [--out DIR]",
                                        "write the PROFIBUS GSD file of the configuration NAME into DIR "
                                        "(default: its folder) as <model>.gsd and print its path",
                                        run_gsd});

}  // namespace
}  // namespace braidor::cli
