// job NAME --ip A.B.C.D [--no-firmware] [--no-read-firmware] [--no-conf]
//     [--no-read-conf] [--start]: prepares the device update of the
// configuration NAME exactly as Execute of the update window does with those
// boxes: writes the update job file (or prints the TCP updater's command
// line) and, with --start, starts the updater and waits for it.

#include <ostream>

#include "app/program_runner.h"
#include "cli_session.h"
#include "command.h"
#include "project/device_log.h"
#include "update/ip_address.h"
#include "update/updater_launch.h"

namespace braidor::cli {
namespace {

// Holds the parsed command line. The ip is kept as typed. The boxes start from UpdateBoxes'
// defaults, each --no-* flag clears one of them, and start stays false unless --start is given.
struct JobArguments {
    std::string name;
    std::string ip;
    update::UpdateBoxes boxes;
    bool start = false;
};

// Flags may come in any order around the name, and a repeated --ip keeps the last value. Both an
// --ip and a name are required for success.
bool parse(const std::vector<std::string>& args, JobArguments& parsed) {
    bool have_ip = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word == "--ip") {
            // "--ip" given as the last word has no value and fails.
            if (i + 1 >= args.size()) return false;
            parsed.ip = args[++i];
            have_ip = true;
        } else if (word == "--no-firmware") {
            parsed.boxes.firmware = false;
        } else if (word == "--no-read-firmware") {
            parsed.boxes.read_firmware = false;
        } else if (word == "--no-conf") {
            parsed.boxes.configuration = false;
        } else if (word == "--no-read-conf") {
            parsed.boxes.read_configuration = false;
        } else if (word == "--start") {
            parsed.start = true;
        } else if (word.starts_with("--") || !parsed.name.empty()) {
            return false;
        } else {
            parsed.name = word;
        }
    }
    return have_ip && !parsed.name.empty();
}

int run_job(CliContext& ctx) {
    JobArguments job;
    if (!parse(ctx.args, job)) return usage_error(ctx, "job");
    const auto octets = update::valid_ip(job.ip);
    // The address must pass both valid_ip and parse_ipv4. It is checked before any session is
    // started, so a bad address is refused without opening the configuration.
    if (!octets || !update::parse_ipv4(job.ip)) {
        ctx.err << "\"" << job.ip << "\" is not an IP address (four numbers from 0 to 255 joined with \".\")\n";
        return kExitRefused;
    }
    app::Session session = start_session(ctx);
    if (!open_configuration(ctx, session, job.name)) return kExitRefused;
    update::UpdateRequest request;
    request.product_code = session.product_code();
    // The request carries the octets joined again by join_octets, not the text exactly as typed.
    request.ip_address = update::join_octets(*octets);
    request.boxes = job.boxes;
    request.program_folder = session.folders().program;
    request.project_folder = session.configuration_path();
    const auto launch = update::prepare_update(request);
    if (!launch) {
        ctx.err << launch.failure().message << "\n";
        return kExitRefused;
    }
    // Prints the job file's path when one was written; otherwise prints the updater's path
    // followed by its command text.
    if (launch->job_file)
        ctx.out << launch->job_file->string() << "\n";
    else
        ctx.out << launch->updater.string() << " " << launch->command_text << "\n";
    // Without --start the command ends after printing, so nothing is recorded in the device log.
    if (!job.start) return kExitOk;

    const app::ProgramEnd end = app::system_program_runner().run(
        update::updater_start(*launch, session.folders().program), app::kProgramWaitLimit);
    // The send is recorded however the run ended, including not started and timed out. The bank
    // files are listed only when the configuration box is on; otherwise an empty list is recorded.
    const project::RecordOutcome logged = project::record_device_send(
        ctx.product_code, session.configuration_path(), request.ip_address,
        job.boxes.configuration ? project::bank_files_to_send(session.configuration_path()) : std::vector<std::string>{},
        update::updater_end_text(end));
    // A recording notice goes to the error stream but leaves the exit status as the run decides.
    if (!logged.notice.empty()) ctx.err << logged.notice << "\n";
    switch (end.run) {
        case app::ProgramRun::not_started:
            ctx.err << update::updater_not_started_message(launch->updater) << "\n";
            return kExitRefused;
        case app::ProgramRun::timed_out:
            ctx.err << update::updater_still_running_message(launch->updater) << "\n";
            return kExitRefused;
        case app::ProgramRun::finished:
            // A finished run exits with kExitOk whatever the updater's own exit status. That
            // status is only printed.
            ctx.out << "updater exit status " << end.exit_status << "\n";
            return kExitOk;
    }
    // Reached only if end.run holds none of the three values handled above.
    return kExitOk;
}

const CommandRegistration registration(
    {"job", "NAME --ip A.B.C.D [--no-firmware] [--no-read-firmware] [--no-conf] [--no-read-conf] [--start]",
     "write the update job file of the configuration NAME (or print the TCP updater's command line); "
     "--start also starts the updater and waits for it",
     run_job});

}  // namespace
}  // namespace braidor::cli
