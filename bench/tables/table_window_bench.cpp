// Opening TFSetAccess with a full Modbus master table (512 read and 512
// write rows): the show that reads the file, fills both grids and paints the
// window. The first opening also builds the window.
//   build/bench/tables/braidor_table_window_bench   (offscreen unless a display is set)

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

#include "app/session.h"
#include "tables/modbus_master_table.h"
#include "tables/table_file.h"
#include "tables/table_registry.h"
#include "tables/grid_view.h"
#include "tables/table_window.h"

namespace {

namespace fs = std::filesystem;
using namespace braidor;

struct Home {
    explicit Home(int code = 4, app::Step step = app::Step::ModMSetAccess) {
        std::random_device random;
        do path = fs::temp_directory_path() / ("braidor-window-bench-" + std::to_string(random()));
        while (!fs::create_directory(path));
        session = std::make_unique<app::Session>(code, path);
        session->create_configuration("Plant1");
        table = tables::table_for_step(code, step);
        tables::TableModel model = tables::make_table_model(*table, code, session->files());
        for (int grid = 0; grid < model.grid_count(); ++grid)
            for (int row = 1; row <= model.row_limit(grid); ++row)
                for (int c = 0; c < model.column_count(grid); ++c)
                    model.set_cell(grid, row, c, model.column(grid, c).editor == tables::EditorKind::check ? "N" : std::to_string(row));
        tables::save_table(model, *session->files().path(table->file));
    }
    ~Home() {
        session.reset();
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
    std::unique_ptr<app::Session> session;
    const tables::TableEntry* table = nullptr;
};

void open_once(QWidget& window) {
    window.show();
    window.repaint();
    QApplication::processEvents();
}

void BM_OpenSetAccessWindowFullTable(benchmark::State& state) {
    Home home;
    tables::RowClipboard clipboard;
    ui::TableWindow window(*home.session, *home.table, clipboard);
    for (auto _ : state) {
        open_once(window);
        state.PauseTiming();
        if (window.model().used_rows(0) != 512) state.SkipWithError("the table was not loaded");
        window.hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenSetAccessWindowFullTable)->Unit(benchmark::kMillisecond);

void BM_FirstOpenSetAccessWindowFullTable(benchmark::State& state) {
    Home home;
    tables::RowClipboard clipboard;
    for (auto _ : state) {
        auto window = std::make_unique<ui::TableWindow>(*home.session, *home.table, clipboard);
        open_once(*window);
        state.PauseTiming();
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstOpenSetAccessWindowFullTable)->Unit(benchmark::kMillisecond);

// One cell edit of the full table as the grid makes it, then Ctrl+Z and
// Ctrl+Y: each step with the grid's repaint. Budget: 50 ms per edit.
void BM_EditUndoRedoFullTable(benchmark::State& state) {
    Home home;
    tables::RowClipboard clipboard;
    ui::TableWindow window(*home.session, *home.table, clipboard);
    open_once(window);
    QAbstractItemModel* grid = window.grid_view(0)->model();
    const QModelIndex cell = grid->index(255, window.model().column_index(0, "Mnemonic"));
    int round = 0;
    for (auto _ : state) {
        grid->setData(cell, QString("edit %1").arg(++round), Qt::EditRole);
        window.repaint();
        window.Undo();
        window.repaint();
        window.Redo();
        window.repaint();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_EditUndoRedoFullTable)->Unit(benchmark::kMillisecond);

// The largest of the other table windows: the Modbus TCP master table (480
// read and 480 write rows) and the DMX default values (512 channels).
void BM_OpenTableWindowFullTable(benchmark::State& state) {
    const int code = static_cast<int>(state.range(0));
    Home home(code, code == 22 ? app::Step::DmxDefault : app::Step::ModMSetAccess);
    tables::RowClipboard clipboard;
    ui::TableWindow window(*home.session, *home.table, clipboard);
    const int rows = code == 22 ? 512 : 480;
    for (auto _ : state) {
        open_once(window);
        state.PauseTiming();
        if (window.model().used_rows(0) != rows) state.SkipWithError("the table was not loaded");
        window.hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTableWindowFullTable)->Arg(11)->Arg(22)->Unit(benchmark::kMillisecond);

// The largest tables of the CANopen and CAN variants: the SDO server
// (500 read and 500 write rows) and the CAN receive frames (500 rows).
void BM_OpenFullTableWindow(benchmark::State& state, int code, app::Step step) {
    Home home(code, step);
    tables::RowClipboard clipboard;
    ui::TableWindow window(*home.session, *home.table, clipboard);
    for (auto _ : state) {
        open_once(window);
        state.PauseTiming();
        if (window.model().used_rows(0) != window.model().row_limit(0)) state.SkipWithError("the table was not loaded");
        window.hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_OpenFullTableWindow, sdo_server, 8, app::Step::SdoServerCanopen)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenFullTableWindow, can_receive, 0, app::Step::CanRecFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
