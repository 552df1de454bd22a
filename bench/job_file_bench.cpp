// Building the update job file in memory: product code 12 (common operations
// and the third processor, all boxes) and the M-Bus builder of 21.

#include <benchmark/benchmark.h>

#include "update/job_file.h"

namespace {

void BM_BuildJobFile(benchmark::State& state) {
    braidor::update::JobFileInput input;
    input.product_code = static_cast<int>(state.range(0));
    input.ip_address = "192.168.2.205";
    input.master_folder = "/opt/braidor/MASTER";
    input.bin_folder = "/opt/braidor/PROJECTS/Plant1/bin";
    for (auto _ : state) {
        auto text = braidor::update::build_job_file(input);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_BuildJobFile)->Arg(12)->Arg(21);

}  // namespace
