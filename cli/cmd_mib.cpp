// mib NAME [--out DIR]: writes the SNMP MIB module of the configuration NAME,
// as the SNMP MIB step does, into DIR (default: the configuration's folder)
// under the name <hardware code>.mib (GW-3110.mib), and prints its path.

#include <filesystem>
#include <ostream>
#include <system_error>

#include "app/variant.h"
#include "cli_session.h"
#include "command.h"
#include "descriptors/mib_generator.h"

namespace braidor::cli {
namespace {

// Arguments are one name plus an optional "--out DIR". A second name, an unknown "--" word, or a
// trailing "--out" with no folder gives the usage error.
int run_mib(CliContext& ctx) {
    std::string name;
    std::filesystem::path out_folder;
    bool have_name = false;
    for (std::size_t i = 0; i < ctx.args.size(); ++i) {
        const std::string& word = ctx.args[i];
        if (word == "--out") {
            if (i + 1 >= ctx.args.size()) return usage_error(ctx, "mib");
            out_folder = ctx.args[++i];
        } else if (!have_name && word.rfind("--", 0) != 0) {
            name = word;
            have_name = true;
        } else {
            return usage_error(ctx, "mib");
        }
    }
    if (!have_name) return usage_error(ctx, "mib");

    app::Session session = start_session(ctx);
    // Checked before the configuration is opened, so on such a product even an existing name is
    // refused.
    if (!descriptors::has_mib(session.product_code())) {
        ctx.err << "Product code " << session.product_code() << " has no SNMP MIB step\n";
        return kExitRefused;
    }
    if (!open_configuration(ctx, session, name)) return kExitRefused;
    if (out_folder.empty()) out_folder = session.configuration_path();
    std::error_code ec;
    // With the error_code overload, a folder that cannot be examined is reported as missing
    // instead of throwing.
    if (!std::filesystem::is_directory(out_folder, ec)) {
        ctx.err << "Folder \"" << out_folder.string() << "\" does not exist\n";
        return kExitRefused;
    }
    // mib_target turns the folder joined with the variant's hardware code into the path that is
    // written and printed.
    const std::filesystem::path target =
        descriptors::mib_target(out_folder / std::string(session.variant().hardware_code));
    // On failure only the message is printed. The path is printed only after a successful write.
    const Status written = descriptors::write_mib(session.product_code(), session.files(), target);
    if (!written) {
        ctx.err << written.message() << "\n";
        return kExitRefused;
    }
    ctx.out << target.string() << "\n";
    return kExitOk;
}

const CommandRegistration registration({"mib", "NAME [--out DIR]",
                                        "write the SNMP MIB module of the configuration NAME into DIR "
                                        "(default: its folder) as <hardware code>.mib and print its path",
                                        run_mib});

}  // namespace
}  // namespace braidor::cli
