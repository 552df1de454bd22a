#pragma once
// Execute of the update window: builds the job file or the command line of
// the product code and names the updater to start.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/program_runner.h"
#include "common/result.h"
#include "update/job_file.h"

namespace braidor::update {

struct UpdateRequest {
    int product_code = 9;
    std::string ip_address;                 // the four edit texts joined with "."
    UpdateBoxes boxes;
    std::filesystem::path program_folder;   // made absolute here
    std::filesystem::path project_folder;   // made absolute here
};

struct UpdaterLaunch {
    std::filesystem::path updater;          // in the program folder
    std::vector<std::string> arguments;     // each one word; empty for a job-file updater
    std::string command_text;               // the arguments as one parameter text
    std::optional<std::filesystem::path> job_file;  // written for a job-file updater
};

// The parameter text of a TCP updater: the address, " 2007 ", the four
// option words ("FW "/"NO ", "FR ", "PW ", "PR "), then the quoted firmware
// image and the quoted bank file (or bin folder).
std::string tcp_command_text(const std::vector<std::string>& arguments);

// Prepares the transfer: for a job-file product code the job file is written
// into the program folder (a file that cannot be written is a failure, and
// nothing must be started then); for a TCP updater the arguments are built.
Result<UpdaterLaunch> prepare_update(const UpdateRequest& request);

// What the updater is started with: its arguments, in the program folder.
app::ProgramStart updater_start(const UpdaterLaunch& launch, const std::filesystem::path& program_folder);

// The messages of a start that did not end normally.
std::string updater_not_started_message(const std::filesystem::path& updater);
std::string updater_still_running_message(const std::filesystem::path& updater);
// How an updater run ended, as the device log keeps it: "exit status N",
// "not started", "still running after 150 s".
std::string updater_end_text(const app::ProgramEnd& end);
// What the busy indicator says while the updater runs.
std::string updater_wait_text(const std::filesystem::path& updater, std::chrono::seconds elapsed);

}  // namespace braidor::update
