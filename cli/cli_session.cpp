#include "cli_session.h"

#include <ostream>
#include <system_error>

namespace braidor::cli {

app::Session start_session(const CliContext& ctx) { return app::Session(ctx.product_code, ctx.home); }

bool open_configuration(CliContext& ctx, app::Session& session, const std::string& name) {
    std::error_code ec;
    const bool plain = !name.empty() && name != "." && name != ".." &&
                       name.find_first_of("/\\") == std::string::npos;
    if (!plain || !std::filesystem::is_directory(session.folders().projects / name, ec)) {
        ctx.err << "Configuration \"" << name << "\" does not exist in "
                << session.folders().projects.string() << "\n";
        return false;
    }
    session.activate(name);
    return true;
}

}  // namespace braidor::cli
