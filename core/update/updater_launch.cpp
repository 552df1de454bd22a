/*
 * Turns an update request into what the updater is started with. prepare_update looks up the
 * product row and makes the program and project folders absolute. It then names the updater in the
 * program folder and branches on the transfer. TCP transfers get a word list of arguments and its
 * joined command text. Job-file transfers get a job file written into the program folder.
 * updater_start hands the launch's updater and arguments over to be run in the program folder; the
 * remaining functions only build message and log texts about a run.
 */
#include "update/updater_launch.h"

#include <system_error>

#include "update/update_products.h"

namespace braidor::update {
namespace {

// A folder that cannot be made absolute is kept as given instead of failing the update; otherwise
// the path is normalized, so "a/./b/../c" becomes "a/c".
std::filesystem::path absolute_path(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.lexically_normal();
}

// Each box gives its own word or "NO", so with only firmware and read_configuration ticked the
// four words are FW NO NO PR. tcp_bank_file passes project/bin/bank.bin as the last argument; the
// other TCP transfer passes the bin folder itself.
std::vector<std::string> tcp_arguments(const UpdateRequest& request, const UpdateProduct& product,
                                       const std::filesystem::path& master, const std::filesystem::path& project) {
    const UpdateBoxes& boxes = request.boxes;
    const std::filesystem::path bank =
        product.transfer == Transfer::tcp_bank_file ? project / "bin" / "bank.bin" : project / "bin";
    return {request.ip_address,
            "2007",
            boxes.firmware ? "FW" : "NO",
            boxes.read_firmware ? "FR" : "NO",
            boxes.configuration ? "PW" : "NO",
            boxes.read_configuration ? "PR" : "NO",
            (master / tcp_firmware_file_name(product.firmware_number)).string(),
            bank.string()};
}

}  // namespace

std::string tcp_command_text(const std::vector<std::string>& arguments) {
    std::string text;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) text += ' ';
        text += i >= 6 ? "\"" + arguments[i] + "\"" : arguments[i];
    }
    return text;
}

Result<UpdaterLaunch> prepare_update(const UpdateRequest& request) {
    const UpdateProduct* product = update_product(request.product_code);
    if (product == nullptr)
        return Failure{-1, "Product code " + std::to_string(request.product_code) + " has no device update"};
    const std::filesystem::path program = absolute_path(request.program_folder);
    const std::filesystem::path project = absolute_path(request.project_folder);
    const std::filesystem::path master = program / "MASTER";
    UpdaterLaunch launch;
    launch.updater = updater_path(program, product->updater);
    // TCP updaters get everything on the command line, so job_file stays empty for them; job-file
    // updaters get no arguments.
    if (!uses_job_file(product->transfer)) {
        launch.arguments = tcp_arguments(request, *product, master, project);
        launch.command_text = tcp_command_text(launch.arguments);
        return launch;
    }
    JobFileInput input;
    input.product_code = request.product_code;
    input.ip_address = request.ip_address;
    input.boxes = request.boxes;
    input.master_folder = master;
    input.bin_folder = project / "bin";
    // Only rows flagged reads_snmp_map_type read the project's ParGen.xml; for the others
    // snmp_map_type keeps its default.
    if (product->reads_snmp_map_type)
        input.snmp_map_type = job_snmp_map_type(request.product_code, project / "ParGen.xml");
    const std::filesystem::path job_file = program / kJobFileName;
    const Status written = write_job_file(input, job_file);
    // A failed write returns no launch, so the caller has no updater to start.
    if (!written) return Failure{-1, written.message() + "\nThe updater was not started."};
    launch.job_file = job_file;
    return launch;
}

app::ProgramStart updater_start(const UpdaterLaunch& launch, const std::filesystem::path& program_folder) {
    return {launch.updater, launch.arguments, false, absolute_path(program_folder)};
}

std::string updater_not_started_message(const std::filesystem::path& updater) {
    return "The updater " + updater.string() + " is missing or cannot be started.";
}

std::string updater_still_running_message(const std::filesystem::path& updater) {
    return "The updater " + updater.string() + " is still running after 150 s; the program no longer waits for it.";
}

// finished leaves the switch and falls through to the exit status, e.g. "exit status 3"; the two
// other cases never report a status.
std::string updater_end_text(const app::ProgramEnd& end) {
    switch (end.run) {
        case app::ProgramRun::not_started: return "not started";
        case app::ProgramRun::timed_out: return "still running after 150 s";
        case app::ProgramRun::finished: break;
    }
    return "exit status " + std::to_string(end.exit_status);
}

std::string updater_wait_text(const std::filesystem::path& updater, std::chrono::seconds elapsed) {
    return "Waiting for " + updater.filename().string() + " to finish... " + std::to_string(elapsed.count()) +
           " s (at most 150 s)";
}

}  // namespace braidor::update
