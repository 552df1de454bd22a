#include "app/program_runner.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <system_error>
#include <thread>

extern char** environ;

namespace braidor::app {
namespace {

std::string shell_quoted(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

class PosixProgramRunner final : public ProgramRunner {
public:
    ProgramRun start_and_await(const std::filesystem::path& program, const std::string& parameters,
                               bool /*hidden: there is no console window to hide here*/,
                               std::chrono::milliseconds limit) override {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(program, ec) || ::access(program.c_str(), X_OK) != 0)
            return ProgramRun::not_started;
        // "exec" keeps the program's own process under the awaited id.
        std::string command = "exec " + shell_quoted(program.string());
        if (!parameters.empty()) command += " " + parameters;
        const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
        pid_t pid = 0;
        if (::posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
            return ProgramRun::not_started;
        const auto start = std::chrono::steady_clock::now();
        for (;;) {
            int status = 0;
            const pid_t done = ::waitpid(pid, &status, WNOHANG);
            if (done == pid || done < 0) return ProgramRun::finished;
            if (std::chrono::steady_clock::now() - start >= limit) {
                reap_later(pid);
                return ProgramRun::timed_out;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

private:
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
