// gsdml NAME [--user-part TEXT] [--out DIR]: writes the PROFINET XML file of
// the configuration NAME under its composed name, as the PROFINET XML step
// does, into DIR (default: the configuration's folder).

#include <filesystem>
#include <ostream>
#include <system_error>

#include "cli_session.h"
#include "command.h"
#include "descriptors/gsdml_file_name.h"
#include "descriptors/gsdml_generator.h"

namespace braidor::cli {
namespace {

// Parses one name plus optional "--user-part TEXT" and "--out DIR" in any order; each option
// consumes the next word, and repeating an option keeps the last value.
int run_gsdml(CliContext& ctx) {
    std::string name;
    std::string user_part;
    std::filesystem::path out_folder;
    bool have_name = false;
    for (std::size_t i = 0; i < ctx.args.size(); ++i) {
        const std::string& word = ctx.args[i];
        if (word == "--user-part" || word == "--out") {
            // An option with no word after it is a usage error.
            if (i + 1 >= ctx.args.size()) return usage_error(ctx, "gsdml");
            if (word == "--out") out_folder = ctx.args[i + 1];
            else user_part = ctx.args[i + 1];
            ++i;
        } else if (!have_name && word.rfind("--", 0) != 0) {
            name = word;
            have_name = true;
        } else {
            return usage_error(ctx, "gsdml");
        }
    }
    if (!have_name) return usage_error(ctx, "gsdml");

    app::Session session = start_session(ctx);
    if (!open_configuration(ctx, session, name)) return kExitRefused;
    // The step check runs after the configuration is opened, so it uses that configuration's
    // product code.
    if (!descriptors::has_gsdml(session.product_code())) {
        ctx.err << "Product code " << session.product_code() << " has no PROFINET XML step\n";
        return kExitRefused;
    }
    // The user part is checked even when it was not given, in which case it is empty, before any
    // folder is looked at.
    if (const Status checked = descriptors::check_gsdml_user_part(user_part); !checked) {
        ctx.err << checked.message() << "\n";
        return kExitRefused;
    }
    // With no --out given, the file goes into the configuration's own folder.
    if (out_folder.empty()) out_folder = session.configuration_path();
    std::error_code ec;
    if (!std::filesystem::is_directory(out_folder, ec)) {
        ctx.err << "Folder \"" << out_folder.string() << "\" does not exist\n";
        return kExitRefused;
    }
    // The name is built from three parts: the variant's fixed part, the user part, and a part
    // derived from today's local date. Runs on different days therefore produce different file
    // names.
    const std::string file_name = descriptors::compose_gsdml_file_name(
        descriptors::gsdml_first_fixed_part(session.variant()), user_part,
        descriptors::gsdml_second_fixed_part(descriptors::local_today()));
    const std::filesystem::path target = out_folder / file_name;
    if (const Status written = descriptors::write_gsdml(session.product_code(), session.files(), target); !written) {
        ctx.err << written.message() << "\n";
        return kExitRefused;
    }
    // The composed path is printed so the caller can find the dated name.
    ctx.out << target.string() << "\n";
    return kExitOk;
}

const CommandRegistration registration({"gsdml", "NAME [--user-part TEXT] [--out DIR]",
                                        "write the PROFINET XML (GSDML) file of the configuration NAME into DIR "
                                        "(default: its folder) and print its path",
                                        run_gsdml});

}  // namespace
}  // namespace braidor::cli
