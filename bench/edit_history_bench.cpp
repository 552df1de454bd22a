// Undo and redo in the editing windows' models: one step done, taken back
// and made again, on the largest tables and networks the windows hold.
//   BM_TableDeleteRowUndoRedo: Delete Row at row 1 of a full 512-row Modbus
//     read page, then Undo and Redo (every row moves each time).
//   BM_TableImportUndoRedo: a whole page replaced (as Import CSV does), Undo, Redo.
//   BM_NetworkEditUndoRedo250x20: a variable disabled in a network of 250
//     meters with 20 values each, Undo, Redo; and a node moved, Undo, Redo.

#include <benchmark/benchmark.h>

#include "app/project_files.h"
#include "app/ui_text.h"
#include "mbus/network_edit.h"
#include "tables/modbus_master_table.h"
#include "tables/table_history.h"
#include "tables/table_registry.h"

namespace {

using namespace braidor;

tables::TableModel full_modbus_table() {
    const app::ProjectFiles files(4, std::filesystem::temp_directory_path());
    tables::TableModel model =
        tables::make_table_model(*tables::table_for_step(4, app::Step::ModMSetAccess), 4, files);
    for (int grid = 0; grid < model.grid_count(); ++grid)
        for (int row = 1; row <= model.row_limit(grid); ++row)
            for (int c = 0; c < model.column_count(grid); ++c)
                model.set_cell(grid, row, c, model.column(grid, c).editor == tables::EditorKind::check ? "N" : std::to_string(row));
    return model;
}

void BM_TableDeleteRowUndoRedo(benchmark::State& state) {
    const app::UiTextTable texts;
    tables::TableModel model = full_modbus_table();
    tables::TableHistory history(model, texts);
    for (auto _ : state) {
        history.delete_row(tables::kModbusReadGrid, 1);
        history.undo();
        history.redo();
        history.undo();
    }
}
BENCHMARK(BM_TableDeleteRowUndoRedo)->Unit(benchmark::kMicrosecond);

void BM_TableImportUndoRedo(benchmark::State& state) {
    const app::UiTextTable texts;
    tables::TableModel model = full_modbus_table();
    tables::TableHistory history(model, texts);
    const int grid = tables::kModbusReadGrid;
    const int mnemonic = model.column_index(grid, "Mnemonic");
    int round = 0;
    for (auto _ : state) {
        const std::string text = "import " + std::to_string(++round);
        history.change_grid(grid, "Import CSV", [&] {
            for (int row = 1; row <= model.row_limit(grid); ++row) model.set_cell(grid, row, mnemonic, text);
            return true;
        });
        history.undo();
        history.redo();
    }
}
BENCHMARK(BM_TableImportUndoRedo)->Unit(benchmark::kMicrosecond);

mbus::MeterNetwork network_250x20() {
    mbus::MeterNetwork network;
    for (int n = 0; n < 250; ++n) {
        mbus::MeterNode node;
        node.id_primary = n;
        node.description = "Meter " + std::to_string(n);
        for (int v = 0; v < 20; ++v) {
            mbus::MeterVariable variable;
            variable.desc = "Value " + std::to_string(v);
            variable.dim = v % 7;
            node.variables.push_back(variable);
        }
        network.nodes.push_back(node);
    }
    return network;
}

void BM_NetworkEditUndoRedo250x20(benchmark::State& state) {
    mbus::NetworkEditor editor(network_250x20());
    for (auto _ : state) {
        editor.select(125, 10);
        editor.set_selected_enabled(false);
        editor.undo();
        editor.redo();
        editor.undo();
        editor.select(125);
        editor.move_selected(1);
        editor.undo();
        editor.redo();
        editor.undo();
    }
}
BENCHMARK(BM_NetworkEditUndoRedo250x20)->Unit(benchmark::kMicrosecond);

}  // namespace
