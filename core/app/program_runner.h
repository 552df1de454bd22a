#pragma once
// Starting an external program (the updater) with a parameter string and
// awaiting its end for a bounded time (Start_Program).

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace braidor::app {

enum class ProgramRun {
    finished,     // the program ended within the time
    timed_out,    // still running when the time ran out; the caller goes on
    not_started,  // the program could not be started
};

// A program to start: each argument reaches it as one word, untouched by
// any shell, and it runs in working_folder (empty: the caller's folder).
struct ProgramStart {
    std::filesystem::path program;
    std::vector<std::string> arguments;
    bool hidden = false;
    std::filesystem::path working_folder;
};

struct ProgramEnd {
    ProgramRun run = ProgramRun::not_started;
    int exit_status = -1;  // when finished: its exit status (128 + signal when killed)
};

class ProgramRunner {
public:
    virtual ~ProgramRunner() = default;
    // Starts the program and waits for its end, polling every 10 ms, at most
    // `limit`; a program still running then goes on by itself.
    virtual ProgramEnd run(const ProgramStart& start, std::chrono::milliseconds limit) = 0;
    // Starts program with the parameter string (split as a shell would) and
    // waits for its end, polling every 10 ms, at most `limit`.
    virtual ProgramRun start_and_await(const std::filesystem::path& program,
                                       const std::string& parameters, bool hidden,
                                       std::chrono::milliseconds limit) = 0;
};

inline constexpr std::chrono::milliseconds kProgramWaitLimit{150000};

// The runner of this platform.
ProgramRunner& system_program_runner();

}  // namespace braidor::app
