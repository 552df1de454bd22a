// history NAME [--devices]: the versions of configuration NAME newest first,
// one a line (number, time, user, source, what changed), or with --devices
// the device log (newest first, each run's files with their hashes) and what
// is on each converter. restore NAME N: restores version N, itself recorded
// as a new version.

#include <ostream>

#include "cli_session.h"
#include "command.h"
#include "common/text.h"
#include "project/device_log.h"
#include "project/history_compare.h"

namespace braidor::cli {
namespace {

// Writes each problem to the error stream on its own line and prints nothing for an empty list.
// Callers go on printing whatever was read, so problems never stop a listing.
void print_problems(CliContext& ctx, const std::vector<std::string>& problems) {
    for (const std::string& problem : problems) ctx.err << problem << "\n";
}

// Problems found while reading the device log go to the error stream, but the sends that were read
// are still printed and the exit status stays kExitOk.
int print_devices(CliContext& ctx, const std::filesystem::path& project) {
    const project::DeviceLog log = project::read_device_log(project);
    print_problems(ctx, log.problems);
    // Walks the sends from the last stored to the first, so the printout runs opposite to the
    // log's stored order. Under each send, one tab-indented line per file gives its name and
    // SHA-256.
    for (auto it = log.sends.rbegin(); it != log.sends.rend(); ++it) {
        ctx.out << project::device_send_text(*it) << "\n";
        for (const project::VersionFile& file : it->files) ctx.out << "\t" << file.name << "\t" << file.sha256 << "\n";
    }
    const auto on_converters = project::last_sent_per_address(log);
    // The heading appears only when at least one address has a send, so an empty log prints no "On
    // the converters" section.
    if (!on_converters.empty()) ctx.out << "On the converters:\n";
    for (const auto& [address, send] : on_converters)
        ctx.out << address << "\tversion " << send.version << "\t" << send.time << "\t" << send.status << "\n";
    return kExitOk;
}

// "--devices" may stand anywhere among the arguments, and repeating it changes nothing. Every
// other word counts as a name.
int run_history(CliContext& ctx) {
    bool devices = false;
    std::vector<std::string> words;
    for (const std::string& arg : ctx.args) {
        if (arg == "--devices") devices = true;
        else words.push_back(arg);
    }
    // Exactly one name is needed: none, or two such as "history A B", gives the usage error.
    if (words.size() != 1) return usage_error(ctx, "history");
    app::Session session = start_session(ctx);
    if (!open_configuration(ctx, session, words[0])) return kExitRefused;
    const std::filesystem::path project = session.configuration_path();
    // With --devices the version history is not read at all.
    if (devices) return print_devices(ctx, project);
    const project::HistoryRead history = project::read_history(project);
    // As with the device log, read problems go to the error stream, yet the versions still print
    // and the exit status stays kExitOk.
    print_problems(ctx, history.problems);
    for (const project::VersionLine& line : project::version_lines(ctx.product_code, project, history))
        ctx.out << project::version_line_text(line) << "\n";
    return kExitOk;
}

int run_restore(CliContext& ctx) {
    // Exactly two arguments, the name and the number. No flags are taken.
    if (ctx.args.size() != 2) return usage_error(ctx, "restore");
    const auto number = parse_decimal(ctx.args[1]);
    // A word that does not parse, or the number 0, is a usage error (kExitUsage) rather than a
    // refusal, so "restore Plant1 0" exits before any session is started.
    if (!number || *number < 1) {
        ctx.err << "\"" << ctx.args[1] << "\" is not a version number\n";
        return kExitUsage;
    }
    app::Session session = start_session(ctx);
    if (!open_configuration(ctx, session, ctx.args[0])) return kExitRefused;
    // "braidor-cli restore" is passed as the source recorded with the restore.
    const auto restored = project::restore_version(ctx.product_code, session.configuration_path(),
                                                   static_cast<int>(*number), "braidor-cli restore");
    if (!restored) {
        ctx.err << restored.failure().message << "\n";
        return kExitRefused;
    }
    // A notice goes to the error stream but does not make the command fail.
    if (!restored->notice.empty()) ctx.err << restored->notice << "\n";
    ctx.out << "Version " << *number << " restored";
    // The new number is added only when it is positive: restoring 3 as 7 prints "Version 3
    // restored as version 7", while a non-positive version prints just "Version 3 restored".
    if (restored->version > 0) ctx.out << " as version " << restored->version;
    ctx.out << "\n";
    return kExitOk;
}

const CommandRegistration history_registration(
    {"history", "NAME [--devices]",
     "print the versions of configuration NAME newest first (number, time, user, source, what changed), or its "
     "device log",
     run_history});
const CommandRegistration restore_registration(
    {"restore", "NAME N", "restore version N of configuration NAME (recorded as a new version)", run_restore});

}  // namespace
}  // namespace braidor::cli
