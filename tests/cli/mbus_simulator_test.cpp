// The converter simulator as its own program: braidor-cli scans it.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "cli/cli_runner.h"
#include "support/test_support.h"

namespace braidor::test {
namespace {

// Starts the simulator with its output on a pipe; the first line names the port.
struct SimulatorProcess {
    // Forks the simulator with its standard output on the pipe and then blocks in fgets until the
    // child writes its first line or closes its output, so the tests read first_line only after
    // the simulator has started. If pipe fails, pid stays -1 and first_line stays empty.
    explicit SimulatorProcess(std::vector<std::string> args) {
        int out[2];
        if (pipe(out) != 0) return;
        pid = fork();
        // Child branch: after dup2 both pipe ends are closed so that only standard output refers
        // to the pipe; exit status 127 is left if execv cannot start the program.
        if (pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            std::vector<char*> argv{const_cast<char*>(BRAIDOR_MBUS_SIMULATOR)};
            // The argv entries point into the strings of args, which stay alive until execv
            // replaces the process image.
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(BRAIDOR_MBUS_SIMULATOR, argv.data());
            _exit(127);
        }
        // The parent drops its write end so that fgets sees end-of-file rather than hanging if the
        // child exits without writing.
        close(out[1]);
        output = fdopen(out[0], "r");
        char line[256] = {};
        if (output && std::fgets(line, sizeof line, output)) first_line = line;
    }
    // Sends SIGTERM and reaps the child once; resetting pid makes later calls, including the
    // destructor's, skip kill and waitpid, and on such a call status stays 0, which reads as exit
    // code 0.
    int stop() {
        int status = 0;
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, &status, 0);
            pid = -1;
        }
        if (output) std::fclose(output);
        output = nullptr;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ~SimulatorProcess() { stop(); }
    std::string port() const {
        const auto colon = first_line.rfind(':');
        const auto space = first_line.find(' ', colon);
        return colon == std::string::npos ? "" : first_line.substr(colon + 1, space - colon - 1);
    }

    pid_t pid = -1;
    FILE* output = nullptr;
    std::string first_line;
};

TEST(MbusSimulatorProgram, ListensOnThePortItNamesAndEndsOnTerminate) {
    SimulatorProcess sim({"--port", "0", "--meters", std::string(BRAIDOR_TEST_DATA_DIR) + "/mbus-meters", "--lose",
                          "12"});
    // The first line must report the three meters loaded from the data folder before any scan is
    // run.
    ASSERT_NE(sim.first_line.find("with 3 meters"), std::string::npos) << sim.first_line;
    ScratchDir home;
    const CliRun run = run_cli({"--home", home.path().string(), "scan", "--ip", "127.0.0.1", "--port", sim.port(),
                                "--from", "3", "--to", "12", "--pause", "0", "--baud", "38400"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.out.find("Meters found: 2"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("ID = 12\t[NOT FOUND]"), std::string::npos);
    // Exit status 0 after SIGTERM means the simulator ends normally on terminate instead of being
    // killed by the signal.
    EXPECT_EQ(sim.stop(), 0);
}

TEST(MbusSimulatorProgram, RefusesWrongWords) {
    // A --port with no value must end the program with usage status 2.
    SimulatorProcess sim({"--port"});
    EXPECT_EQ(sim.stop(), 2);
}

}  // namespace
}  // namespace braidor::test
