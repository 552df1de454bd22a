// What the configuration lock costs a `set`: one round of braidor-cli set in
// process (read ParGen.xml, change a key, run the checks, write it back)
// without and with taking and letting go of the configuration's lock, and
// the lock alone.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/configuration_lock.h"
#include "bench_project.h"
#include "app/ui_text.h"
#include "params/auto_byte_count.h"
#include "params/parameter_checks.h"
#include "params/parameter_edit.h"
#include "params/parameter_file.h"
#include "params/poll_counts.h"

namespace {

namespace fs = std::filesystem;
using namespace braidor;

// Makes one in-process set: it loads the variant's ParGen.xml, assigns PROFINET_NB_IN, runs
// controllo_dati and saves. The && chain stops at the first step that fails, so a failed check
// skips the save and the round returns false.
bool set_round(const params::VariantParameters& variant, const fs::path& file, int value,
               const app::UiTextTable& texts) {
    params::LoadedParameters loaded = params::load_parameters(variant, file);
    const std::vector<params::Assignment> assignments = {{"PROFINET_NB_IN", std::to_string(value)}};
    // The byte counter always returns 0, so no step of the round reads a network file.
    const params::NetworkByteCounter no_network = [](const params::ParameterSet&) -> Result<int> { return 0; };
    return params::apply_assignments(loaded.values, assignments, no_network, texts) &&
           params::controllo_dati(loaded.values, {}, texts) && params::save_parameters(loaded.values, file);
}

// Arg 0: without the lock; 1: with it.
void BM_SetRound(benchmark::State& state) {
    const bool locked = state.range(0) == 1;
    const params::VariantParameters& variant = *params::variant_parameters(9);
    const app::UiTextTable texts;
    bench::BenchProject configuration;
    const fs::path file = configuration.folder() / "ParGen.xml";
    int value = 1;
    for (auto _ : state) {
        // A fresh lock object is made each iteration and, only in the locked case, replaced by the
        // taken one. It leaves scope at the end of the iteration, so each locked round times both
        // taking and letting go.
        app::ConfigurationLock lock;
        if (locked) {
            Result<app::ConfigurationLock> taken = app::ConfigurationLock::take(configuration.folder(), app::kLockWait);
            if (!taken) {
                state.SkipWithError(taken.failure().message.c_str());
                break;
            }
            lock = std::move(*taken);
        }
        if (!set_round(variant, file, value, texts)) {
            state.SkipWithError("the set round failed");
            break;
        }
        // The value cycles 1 to 400, with 400 going back to 1. Each round therefore writes a value
        // that differs from the previous one.
        value = value % 400 + 1;
    }
}
BENCHMARK(BM_SetRound)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ConfigurationLockTakeAndLetGo(benchmark::State& state) {
    bench::BenchProject configuration;
    for (auto _ : state) {
        Result<app::ConfigurationLock> taken =
            app::ConfigurationLock::take(configuration.folder(), std::chrono::milliseconds(0));
        if (!taken) {
            state.SkipWithError(taken.failure().message.c_str());
            break;
        }
        benchmark::DoNotOptimize(taken->held());
    }
}
BENCHMARK(BM_ConfigurationLockTakeAndLetGo)->Unit(benchmark::kMicrosecond);

}  // namespace
