// Time from starting the configurator to its first painted main window, and
// the resident memory at that moment. Each iteration starts the probe as a
// new process on the platform of the environment: offscreen with
// QT_QPA_PLATFORM=offscreen, an X server under xvfb-run or a real display.
// One untimed start comes first, so the figures are those of a warm start.
//   QT_QPA_PLATFORM=offscreen build/bench/startup/braidor_startup_bench

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

extern char** environ;

namespace {

struct Start {
    double seconds = -1;
    long resident_kb = -1;
};

Start start_once(int product_code) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[1]);
    std::string probe = BRAIDOR_STARTUP_PROBE;
    std::string product_option = "--product";
    std::string code = std::to_string(product_code);
    char* argv[] = {probe.data(), product_option.data(), code.data(), nullptr};

    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, probe.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_ends[1]);
    FILE* output = fdopen(pipe_ends[0], "r");
    Start start;
    long resident_kb = -1;
    const bool painted = spawned == 0 && std::fscanf(output, "painted %ld", &resident_kb) == 1;
    const auto end = std::chrono::steady_clock::now();
    std::fclose(output);
    if (spawned == 0) waitpid(pid, nullptr, 0);
    if (!painted) return start;
    start.seconds = std::chrono::duration<double>(end - begin).count();
    start.resident_kb = resident_kb;
    return start;
}

void BM_StartToFirstPaintedMainWindow(benchmark::State& state) {
    const int product_code = static_cast<int>(state.range(0));
    start_once(product_code);  // libraries and fonts into the page cache
    double resident_kb = 0;
    int starts = 0;
    for (auto _ : state) {
        const Start start = start_once(product_code);
        if (start.seconds < 0) {
            state.SkipWithError("the probe ended without painting its main window");
            break;
        }
        state.SetIterationTime(start.seconds);
        resident_kb += static_cast<double>(start.resident_kb);
        ++starts;
    }
    if (starts > 0) state.counters["resident_MB"] = resident_kb / starts / 1024.0;
}
// 9: the reference variant; 33: the largest step column.
BENCHMARK(BM_StartToFirstPaintedMainWindow)->Arg(9)->Arg(33)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
