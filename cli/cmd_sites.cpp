// sites BASE SITES.csv [--compile]: creates or updates one configuration per
// row of a sites table, each a copy of configuration BASE with the row's
// values applied through the windows' checks; optionally compiles each.
// Prints one line per site; exits 1 when a row was refused or a compile
// failed (the other sites are still done). --dry-run writes nothing and
// prints what each site would get instead. On a terminal (or with
// --progress) the site in hand is shown on the error stream as it goes.

#include <unistd.h>

#include <ostream>

#include "project/site_variants.h"
#include "cli_session.h"
#include "command.h"
#include "common/atomic_file.h"

namespace braidor::cli {
namespace {

// "site 3 of 120: Plant3" over the line before; a line break at the end.
project::SiteProgress progress_on(std::ostream& err) {
    return {[&err](int done, int total, const std::string& next_site) {
                if (done < total)
                    err << "\rsite " << done + 1 << " of " << total << ": " << next_site << "\x1b[K" << std::flush;
                else
                    err << "\r" << total << (total == 1 ? " site" : " sites") << " done\x1b[K\n" << std::flush;
            },
            nullptr};
}

int run_sites(CliContext& ctx) {
    std::vector<std::string> words;
    project::SiteRunOptions options;
    bool dry_run = false;
    bool progress = ::isatty(STDERR_FILENO) == 1;
    for (const std::string& arg : ctx.args) {
        if (arg == "--compile") options.compile = true;
        else if (arg == "--dry-run") dry_run = true;
        else if (arg == "--progress") progress = true;
        else words.push_back(arg);
    }
    if (progress) options.progress = progress_on(ctx.err);
    if (words.size() != 2) return usage_error(ctx, "sites");
    app::Session session = start_session(ctx);
    const Result<std::string> bytes = read_whole_file(words[1]);
    if (!bytes) {
        ctx.err << bytes.failure().message << "\n";
        return kExitRefused;
    }
    // The base sets the model (without --product) and must be of it.
    if (open_configuration_in_model(ctx, session, words[0]) != Opened::yes) return kExitRefused;
    const Result<project::SitesTable> sites = project::read_sites_csv(*bytes, ctx.product_code);
    if (!sites) {
        ctx.err << words[1] << ": " << sites.failure().message << "\nNo site was changed.\n";
        return kExitRefused;
    }
    if (dry_run) {
        const auto previews =
            project::preview_sites(session.folders().projects, ctx.product_code, words[0], *sites, session.texts(),
                                   options.progress);
        if (!previews) {
            ctx.err << previews.failure().message << "\n";
            return kExitRefused;
        }
        bool all_pass = true;
        for (const project::SitePreview& preview : *previews) {
            const bool refused = preview.outcome == project::SiteOutcome::refused;
            all_pass = all_pass && !refused;
            (refused ? ctx.err : ctx.out) << project::site_preview_text(preview);
        }
        return all_pass ? kExitOk : kExitRefused;
    }
    const auto results = project::apply_sites(session.folders().projects, ctx.product_code, words[0], *sites,
                                          session.texts(), options);
    if (!results) {
        ctx.err << results.failure().message << "\n";
        return kExitRefused;
    }
    bool all_done = true;
    for (const project::SiteResult& result : *results) {
        const bool failed = result.outcome == project::SiteOutcome::refused || !result.message.empty();
        all_done = all_done && !failed;
        (failed ? ctx.err : ctx.out) << project::site_report_line(result) << "\n";
    }
    for (const std::string& notice :
         project::record_site_versions(session.folders().projects, ctx.product_code, *results, "braidor-cli sites"))
        ctx.err << notice << "\n";
    return all_done ? kExitOk : kExitRefused;
}

const CommandRegistration registration(
    {"sites", "BASE SITES.csv [--compile | --dry-run] [--progress]",
     "create or update one configuration per row of a sites table from configuration BASE", run_sites});

}  // namespace
}  // namespace braidor::cli
