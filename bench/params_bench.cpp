// One Set Communication round for the variant with the most parameters
// (product code 8, CANopen): read ParGen.xml, run the checks, write it back.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "app/ui_text.h"
#include "params/parameter_checks.h"
#include "params/parameter_file.h"

namespace {

namespace fs = std::filesystem;
using namespace braidor::params;

// Tries random suffixes until create_directory reports that it made a new directory; it returns
// false when the name already exists. The destructor removes the directory and everything in it,
// swallowing errors.
class ScratchFolder {
public:
    ScratchFolder() {
        std::random_device random;
        do path_ = fs::temp_directory_path() / ("braidor-bench-" + std::to_string(random()));
        while (!fs::create_directory(path_));
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Setup writes a new-project ParGen.xml with four flags set, outside the timed loop. If that write
// fails, the benchmark reports an error and runs no iterations.
void BM_ParameterFileReadCheckWrite(benchmark::State& state) {
    const VariantParameters& variant = *variant_parameters(8);
    const braidor::app::UiTextTable texts;
    ScratchFolder project;
    const fs::path file = project.path() / "ParGen.xml";

    ParameterSet start(variant, Start::new_project);
    start.set_flag("PROFINET_ENABLE_DIAGNOSTIC", true);
    start.set_flag("PROFINET_ENABLE_CANOPEN_CMD", true);
    start.set_flag("CANopen_Triggered_SDO_Enable", true);
    start.set_flag("CANopen_Enable_ID_Baud_ProfiNet", true);
    if (!save_parameters(start, file)) {
        state.SkipWithError("cannot write the parameter file");
        return;
    }
    // Each round loads the file, checks it against the poll count of the project folder, and saves
    // it back over the same file. The next round therefore reads what this one wrote. The first
    // failure ends the loop with an error.
    for (auto _ : state) {
        LoadedParameters loaded = load_parameters(variant, file);
        const braidor::Status checked = controllo_dati(loaded.values, count_polls(8, project.path()), texts);
        if (!checked || !save_parameters(loaded.values, file)) {
            state.SkipWithError("the round failed");
            break;
        }
        benchmark::DoNotOptimize(loaded.values);
    }
    // The number of element names of variant 8, reported beside the timing.
    state.counters["keys"] = static_cast<double>(variant.element_names().size());
}
BENCHMARK(BM_ParameterFileReadCheckWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
