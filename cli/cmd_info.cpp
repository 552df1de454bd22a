// info: what the build's variant is, and which program folder is in use.

#include <ostream>

#include "app/variant.h"
#include "command.h"

namespace braidor::cli {
namespace {

// Any argument gives the usage error. The variant comes from the context's product code alone, so
// no session is started and no configuration is opened.
int run_info(CliContext& ctx) {
    if (!ctx.args.empty()) return usage_error(ctx, "info");
    const app::Variant v = app::variant_for(ctx.product_code);
    ctx.out << "product code: " << v.product_code << "\n"
            << "window title: " << v.window_title() << "\n"
            << "software code: " << v.software_code << "\n"
            << "description: " << v.description << "\n"
            << "version: " << v.version << "\n"
            << "program folder: " << ctx.home_description << "\n";
    return kExitOk;
}

const CommandRegistration registration({"info", "", "print the variant (product code, title, software code, description, version) and the program folder", run_info});

}  // namespace
}  // namespace braidor::cli
