// One compile of the largest project per iteration: variant 8 (CANopen), the
// four images with the CANopen and node guarding sections written to disk.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/project_files.h"
#include "compiler/compile.h"

namespace {

namespace fs = std::filesystem;

// A project folder under the temporary folder, removed afterwards.
class BenchProject {
public:
    BenchProject() {
        std::random_device random;
        folder_ = fs::temp_directory_path() / ("braidor-bench-" + std::to_string(random()));
        fs::create_directories(folder_ / "bin");
        std::ofstream(folder_ / "ParGen.xml")
            << "<Par_Gen>\n  <PROFINET_IP1>192</PROFINET_IP1>\n  <PROFINET_IP2>168</PROFINET_IP2>\n"
               "  <PROFINET_IP3>0</PROFINET_IP3>\n  <PROFINET_IP4>5</PROFINET_IP4>\n"
               "  <PROFINET_NAME_STA>bench-station</PROFINET_NAME_STA>\n  <CANopen_IDDev>3</CANopen_IDDev>\n"
               "  <CANopen_BAUDRATE>6</CANopen_BAUDRATE>\n  <CANopen_Sync_Enable>1</CANopen_Sync_Enable>\n"
               "</Par_Gen>\n";
    }
    ~BenchProject() {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    const fs::path& folder() const { return folder_; }

private:
    fs::path folder_;
};

void BM_CompileLargestProject(benchmark::State& state) {
    BenchProject project;
    const braidor::app::ProjectFiles files(8, project.folder());
    for (auto _ : state) {
        auto written = braidor::compiler::compile_project(8, files);
        if (!written) state.SkipWithError(written.failure().message.c_str());
        benchmark::DoNotOptimize(written);
    }
}
BENCHMARK(BM_CompileLargestProject)->Unit(benchmark::kMicrosecond);

void BM_BuildLargestProjectInMemory(benchmark::State& state) {
    BenchProject project;
    const braidor::app::ProjectFiles files(8, project.folder());
    for (auto _ : state) {
        auto built = braidor::compiler::build_bank_files(8, files);
        benchmark::DoNotOptimize(built);
    }
}
BENCHMARK(BM_BuildLargestProjectInMemory)->Unit(benchmark::kMicrosecond);

}  // namespace
