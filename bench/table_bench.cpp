// One round of the Modbus master access table as its window does it with a
// full table (512 read and 512 write rows, every row enabled): load the
// table file, run the check, write the file. And the undo history of the
// window on the same full table: Delete Row at row 1 (every row moves), then
// Undo, Redo and Undo; a whole page changed (as Import CSV does), Undo, Redo.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "app/project_files.h"
#include "app/ui_text.h"
#include "tables/modbus_master_table.h"
#include "tables/table_check.h"
#include "tables/table_file.h"
#include "tables/table_history.h"
#include "tables/table_registry.h"

namespace {

namespace fs = std::filesystem;
using namespace braidor::tables;

// A uniquely named temporary folder that lives as long as the object.
class ScratchProject {
public:
    // create_directory returns false when the path already exists, so a name already taken is
    // skipped and another random suffix is drawn.
    ScratchProject() {
        std::random_device random;
        do path_ = fs::temp_directory_path() / ("braidor-table-bench-" + std::to_string(random()));
        while (!fs::create_directory(path_));
    }
    // Uses the error_code overload, so a failed removal cannot throw out of the destructor.
    ~ScratchProject() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Writes rows 1 through row_limit(grid). Attributes the grid has no column for (index below 0) are
// skipped. Example: row 250 gets Slave_ID 250 % 247 + 1 = 4, Address 2500 and Position 249 % 510 =
// 249.
void fill(TableModel& model, int grid) {
    for (int row = 1; row <= model.row_limit(grid); ++row) {
        auto set = [&](const char* attribute, std::string value) {
            const int c = model.column_index(grid, attribute);
            if (c >= 0) model.set_cell(grid, row, c, std::move(value));
        };
        set("Slave_ID", std::to_string(row % 247 + 1));
        set("Type", "Holding Register");
        set("Address", std::to_string(row * 10));
        set("NPoint", "1");
        set("PollTime", "1000");
        set("OnChange", "N");
        set("MaxError", "3");
        set("Position", std::to_string((row - 1) % 510));
        set("Swap", "N");
        set("Swap_Word", "N");
        set("Mnemonic", "poll " + std::to_string(row));
    }
}

// The filled table is checked and saved once, before timing. Every timed round therefore loads a
// file that passed the check, and writes it back to the same path.
void BM_ModbusTableLoadCheckSave(benchmark::State& state) {
    const braidor::app::UiTextTable texts;
    ScratchProject project;
    const braidor::app::ProjectFiles files(4, project.path());
    const TableEntry& table = *table_for_step(4, braidor::app::Step::ModMSetAccess);
    const fs::path file = *files.path(braidor::app::ProjectFile::ModbusMSetAccess);
    TableModel start = make_table_model(table, 4, files);
    fill(start, kModbusReadGrid);
    fill(start, kModbusWriteGrid);
    // Without a valid file, every round would measure a failing path, so the benchmark is skipped
    // instead.
    if (!check_table(start, texts) || !save_table(start, file)) {
        state.SkipWithError("the full table does not pass its check");
        return;
    }
    for (auto _ : state) {
        TableModel model = make_table_model(table, 4, files);
        const TableLoad load = load_table(model, file);
        const braidor::Status checked = check_table(model, texts);
        // A round counts only when the load reports the read state, the check passes and the save
        // succeeds. The first failure ends the loop.
        if (load.state != TableFileState::read || !checked || !save_table(model, file)) {
            state.SkipWithError("the round failed");
            break;
        }
        benchmark::DoNotOptimize(model);
    }
    // The row count is the fixed 512 + 512. The size is that of the file the last round wrote.
    state.counters["rows"] = 1024;
    state.counters["file_kB"] = static_cast<double>(fs::file_size(file)) / 1024.0;
}
BENCHMARK(BM_ModbusTableLoadCheckSave)->Unit(benchmark::kMillisecond);

// The files object only supplies paths; this model is filled in memory and never saved.
TableModel full_modbus_table() {
    const braidor::app::ProjectFiles files(4, fs::temp_directory_path());
    TableModel model = make_table_model(*table_for_step(4, braidor::app::Step::ModMSetAccess), 4, files);
    fill(model, kModbusReadGrid);
    fill(model, kModbusWriteGrid);
    return model;
}

// Deleting row 1 shifts every following row. Each iteration ends on an undo of that delete, so the
// next iteration starts from the same table.
void BM_TableDeleteRowUndoRedo(benchmark::State& state) {
    const braidor::app::UiTextTable texts;
    TableModel model = full_modbus_table();
    TableHistory history(model, texts);
    for (auto _ : state) {
        history.delete_row(kModbusReadGrid, 1);
        history.undo();
        history.redo();
        history.undo();
    }
}
BENCHMARK(BM_TableDeleteRowUndoRedo)->Unit(benchmark::kMicrosecond);

void BM_TableImportUndoRedo(benchmark::State& state) {
    const braidor::app::UiTextTable texts;
    TableModel model = full_modbus_table();
    TableHistory history(model, texts);
    // Looked up once; the column index does not change between rounds.
    const int mnemonic = model.column_index(kModbusReadGrid, "Mnemonic");
    int round = 0;
    for (auto _ : state) {
        // A new text each round ("import 1", "import 2", ...) makes every cell differ from the
        // value left by the previous round's redo.
        const std::string text = "import " + std::to_string(++round);
        // All row_limit rows of the read grid are rewritten inside one change_grid call, so Undo
        // and Redo each act on the whole page.
        history.change_grid(kModbusReadGrid, "Import CSV", [&] {
            for (int row = 1; row <= model.row_limit(kModbusReadGrid); ++row)
                model.set_cell(kModbusReadGrid, row, mnemonic, text);
            return true;
        });
        history.undo();
        history.redo();
    }
}
BENCHMARK(BM_TableImportUndoRedo)->Unit(benchmark::kMicrosecond);

}  // namespace
