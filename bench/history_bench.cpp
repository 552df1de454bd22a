// The configuration history on the largest project: a Modbus master (product
// code 4) with both access tables full to their row limit and its compiled
// bank files. Recording a version after a save that changed one key; and a
// history of 1000 saves (alternately one key and one table row changed, a
// compile every 50 saves), with the size it takes on disk and the time its
// listing takes. Each version records the summary of what it changed.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/project_files.h"
#include "bench_project.h"
#include "common/atomic_file.h"
#include "compiler/compile.h"
#include "project/history.h"
#include "project/history_compare.h"
#include "tables/table_file.h"
#include "tables/table_registry.h"

namespace {

namespace fs = std::filesystem;
using namespace braidor;

constexpr int kProduct = 4;

std::uintmax_t folder_bytes(const fs::path& folder) {
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) bytes += entry.file_size();
    return bytes;
}

// Fills both grids of the Modbus access table to their row limit; row 1 of
// the read grid takes slave as its slave ID.
void write_full_table(const fs::path& project, int slave) {
    const app::ProjectFiles files(kProduct, project);
    const auto read = tables::find_grid(kProduct, "modbus-read");
    tables::TableModel model = tables::make_table_model(*read->table, kProduct, files);
    for (int g = 0; g < model.grid_count(); ++g)
        for (int row = 1; row <= model.row_limit(g); ++row)
            for (const auto& [attribute, value] : std::vector<std::pair<const char*, std::string>>{
                     {"Enable", "Y"}, {"Slave_ID", std::to_string(row == 1 ? slave : row % 247 + 1)},
                     {"Type", "Holding Register"}, {"Address", std::to_string(row * 4)}, {"NPoint", "1"},
                     {"PollTime", "1000"}, {"MaxError", "3"}, {"Position", std::to_string(row * 2 % 1400)},
                     {"Swap", "N"}, {"Swap_Word", "N"}, {"Mnemonic", "point" + std::to_string(row)}}) {
                const int column = model.column_index(g, attribute);
                if (column >= 0) model.set_cell(g, row, column, value);
            }
    (void)tables::save_table(model, *files.path(read->table->file));
}

void write_parameters(const fs::path& project, int ip4) {
    (void)write_file_atomically(project / "ParGen.xml", "<Par_Gen><PROFINET_IP4>" + std::to_string(ip4) +
                                                            "</PROFINET_IP4><PROFINET_NB_IN>1440</PROFINET_NB_IN>"
                                                            "<PROFINET_NB_OUT>1440</PROFINET_NB_OUT></Par_Gen>");
}

struct LargestProject {
    LargestProject() {
        write_parameters(project.folder(), 1);
        write_full_table(project.folder(), 1);
        (void)compiler::compile_project(kProduct, app::ProjectFiles(kProduct, project.folder()));
        project_bytes = folder_bytes(project.folder());
    }
    bench::BenchProject project{"braidor-history-bench-"};
    std::uintmax_t project_bytes = 0;
};

// Records versions after saves that each change what change(folder, save)
// writes; the version's summary is taken from the files that changed.
template <typename Change>
void record_after_changes(benchmark::State& state, Change change) {
    LargestProject largest;
    const fs::path folder = largest.project.folder();
    int saves = 0;
    // A history that already holds versions, as a configuration in use does.
    for (; saves < 100; ++saves) {
        change(folder, saves);
        project::record_version(kProduct, folder, "bench");
    }
    for (auto _ : state) {
        state.PauseTiming();
        change(folder, ++saves);
        state.ResumeTiming();
        benchmark::DoNotOptimize(project::record_version(kProduct, folder, "bench"));
    }
    const project::HistoryRead history = project::read_history(folder);
    if (!history.versions.back().summary) state.SkipWithError("no summary recorded");
    state.counters["project_bytes"] = static_cast<double>(largest.project_bytes);
    state.counters["bank_bytes"] = static_cast<double>(folder_bytes(folder / "bin"));
}

void BM_RecordVersionAfterAKeyChanged(benchmark::State& state) {
    record_after_changes(state, [](const fs::path& folder, int save) { write_parameters(folder, save % 250 + 1); });
}
BENCHMARK(BM_RecordVersionAfterAKeyChanged)->Unit(benchmark::kMillisecond);

// The full table rewritten with one cell changed: both tables are compared.
void BM_RecordVersionAfterATableRowChanged(benchmark::State& state) {
    record_after_changes(state, [](const fs::path& folder, int save) { write_full_table(folder, save % 247 + 1); });
}
BENCHMARK(BM_RecordVersionAfterATableRowChanged)->Unit(benchmark::kMillisecond);

void BM_ThousandSaves(benchmark::State& state) {
    for (auto _ : state) {
        LargestProject largest;
        const fs::path folder = largest.project.folder();
        for (int save = 1; save <= 1000; ++save) {
            if (save % 2) write_parameters(folder, save % 250 + 1);
            else write_full_table(folder, save % 247 + 1);
            const bool compile = save % 50 == 0;
            if (compile) (void)compiler::compile_project(kProduct, app::ProjectFiles(kProduct, folder));
            project::record_version(kProduct, folder, "bench",
                                    compile ? project::VersionKind::compile : project::VersionKind::save);
        }
        state.counters["project_bytes"] = static_cast<double>(largest.project_bytes);
        state.counters["history_bytes"] = static_cast<double>(folder_bytes(project::history_folder(folder)));
        // Listing the history reads the summaries recorded with the versions.
        for (const char* counter : {"first_listing_ms", "second_listing_ms"}) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(project::version_lines(kProduct, folder, project::read_history(folder)));
            state.counters[counter] =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
    }
}
BENCHMARK(BM_ThousandSaves)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
