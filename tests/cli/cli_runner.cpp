/*
 * Runs the braidor-cli executable named by BRAIDOR_CLI through the shell, quoting each argument as
 * one word. Standard input comes from a scratch file, and standard output and error are redirected
 * into scratch files that are read back into a CliRun. The scratch folder lives only for the call.
 */
#include "cli/cli_runner.h"

#include <sys/wait.h>

#include <cstdlib>

#include "support/test_support.h"

namespace braidor::test {
namespace {

// Wraps the word in single quotes and turns each embedded quote into '\'' (close, escaped quote,
// reopen), so it's becomes 'it'\''s'.
std::string shell_quote(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

}  // namespace

CliRun run_cli(const std::vector<std::string>& args, const std::string& stdin_text) {
    ScratchDir scratch;
    write_file(scratch / "stdin", stdin_text);
    std::string command = shell_quote(BRAIDOR_CLI);
    for (const std::string& arg : args) command += " " + shell_quote(arg);
    command += " <" + shell_quote((scratch / "stdin").string()) + " >" +
               shell_quote((scratch / "stdout").string()) + " 2>" +
               shell_quote((scratch / "stderr").string());
    const int status = std::system(command.c_str());
    CliRun run;
    // The exit code is the program's own status only when it exited normally; any other end, such
    // as a signal, gives -1.
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = read_file(scratch / "stdout");
    run.err = read_file(scratch / "stderr");
    return run;
}

}  // namespace braidor::test
