/*
 * Runs external programs on POSIX: run spawns the program directly with its argument words and an
 * optional working folder, start_and_await hands a parameter string to /bin/sh, and both poll the
 * child through await until it ends or the limit passes. A child still running then is handed to a
 * detached thread that waits for it, so it does not stay a zombie. system_program_runner returns
 * one shared instance.
 */
#include "app/program_runner.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace braidor::app {
namespace {

// Wraps a word in single quotes for /bin/sh, each quote inside becoming '\'' so that it's becomes
// 'it'\''s'.
std::string shell_quoted(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

bool startable(const std::filesystem::path& program) {
    std::error_code ec;
    return std::filesystem::is_regular_file(program, ec) && ::access(program.c_str(), X_OK) == 0;
}

int exit_status_of(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A killed child reports 128 plus its signal number, as shells do, e.g. 137 for signal 9.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

class PosixProgramRunner final : public ProgramRunner {
public:
    ProgramEnd run(const ProgramStart& start, std::chrono::milliseconds limit) override {
        std::error_code ec;
        if (!startable(start.program)) return {};
        if (!start.working_folder.empty() && !std::filesystem::is_directory(start.working_folder, ec)) return {};
        std::vector<std::string> words{start.program.string()};
        words.insert(words.end(), start.arguments.begin(), start.arguments.end());
        std::vector<char*> argv;
        // argv points into the strings of words, which must outlive the posix_spawn call below.
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        if (!start.working_folder.empty())
            ::posix_spawn_file_actions_addchdir_np(&actions, start.working_folder.c_str());
        pid_t pid = 0;
        const int spawned = ::posix_spawn(&pid, start.program.c_str(), &actions, nullptr, argv.data(), environ);
        ::posix_spawn_file_actions_destroy(&actions);
        // A failed spawn returns the default ProgramEnd, that is not_started.
        if (spawned != 0) return {};
        return await(pid, limit);
    }

    ProgramRun start_and_await(const std::filesystem::path& program, const std::string& parameters,
                               bool /*hidden: there is no console window to hide here*/,
                               std::chrono::milliseconds limit) override {
        if (!startable(program)) return ProgramRun::not_started;
        // "exec" keeps the program's own process under the awaited id.
        std::string command = "exec " + shell_quoted(program.string());
        // The parameter string is not quoted, so the shell splits and expands it.
        if (!parameters.empty()) command += " " + parameters;
        const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
        pid_t pid = 0;
        if (::posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
            return ProgramRun::not_started;
        return await(pid, limit).run;
    }

private:
    static ProgramEnd await(pid_t pid, std::chrono::milliseconds limit) {
        const auto start = std::chrono::steady_clock::now();
        for (;;) {
            int status = 0;
            const pid_t done = ::waitpid(pid, &status, WNOHANG);
            if (done == pid) return {ProgramRun::finished, exit_status_of(status)};
            // A waitpid error ends the wait as finished with no known status (-1).
            if (done < 0) return {ProgramRun::finished, -1};
            // The limit is checked after each poll, so a zero limit still polls once.
            if (std::chrono::steady_clock::now() - start >= limit) {
                reap_later(pid);
                return {ProgramRun::timed_out, -1};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // The program goes on; a detached waiter collects it when it ends.
    static void reap_later(pid_t pid) {
        std::thread([pid] {
            int status = 0;
            ::waitpid(pid, &status, 0);
        }).detach();
    }
};

}  // namespace

ProgramRunner& system_program_runner() {
    static PosixProgramRunner runner;
    return runner;
}

}  // namespace braidor::app
