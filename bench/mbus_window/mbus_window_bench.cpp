// The network editor with 250 meters of 20 values each: opening it (file
// read, model, data map and tree), one edit, and OK (check and save).
// Runs on the offscreen platform unless another is set.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "app/session.h"
#include "mbus/meter_bus_window.h"
#include "mbus/network_file.h"
#include "params/parameter_file.h"
#include "params/variant_parameters.h"

namespace {

namespace fs = std::filesystem;
using namespace braidor;

mbus::MeterNetwork large_network() {
    mbus::MeterNetwork network;
    for (int n = 0; n < 250; ++n) {
        mbus::MeterNode node;
        node.id_primary = n;
        node.description = "Meter " + std::to_string(n);
        node.node_state = true;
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

struct Plant {
    fs::path home = fs::temp_directory_path() / ("braidor_mbus_window_bench_" + std::to_string(::getpid()));
    app::Session session{10, home};
    Plant() {
        (void)session.create_configuration("Plant1");
        (void)mbus::save_network(large_network(), 10, *session.files().path(app::ProjectFile::MBus));
        // Single slave mode: each meter's values start at 4, so the network
        // is not bounded by the data area and OK saves without a question.
        params::ParameterSet values(*params::variant_parameters(10));
        values.set_flag("Working_mode", true);
        (void)params::save_parameters(values, session.files().parameter_file());
    }
    ~Plant() {
        std::error_code ec;
        fs::remove_all(home, ec);
    }
};

void BM_OpenNetworkWindow250x20(benchmark::State& state) {
    Plant plant;
    ui::TFMeter_Bus window(plant.session);
    for (auto _ : state) {
        window.show();  // reads the file, builds the model, the map and the tree
        QApplication::processEvents();
        state.PauseTiming();
        window.hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenNetworkWindow250x20)->Unit(benchmark::kMillisecond);

// A variable modified, and with `undo_redo` then Ctrl+Z and Ctrl+Y, each
// with the tree, panel and byte count brought up to date. Budget: 50 ms a step.
void modify_variable(benchmark::State& state, bool undo_redo) {
    Plant plant;
    ui::TFMeter_Bus window(plant.session);
    window.show();
    auto* tree = window.findChild<QTreeWidget*>("TV_Network");
    tree->setCurrentItem(tree->topLevelItem(0)->child(125)->child(10));
    auto* desc = window.findChild<QLineEdit*>("E_Var_Desc");
    auto* modify = window.findChild<QPushButton*>("Btn_Variable");
    int i = 0;
    for (auto _ : state) {
        desc->setText(QString("Value %1").arg(++i));
        modify->click();
        if (undo_redo) {
            window.Undo();
            window.Redo();
        }
        QApplication::processEvents();
    }
}

void BM_ModifyVariable250x20(benchmark::State& state) { modify_variable(state, false); }
BENCHMARK(BM_ModifyVariable250x20)->Unit(benchmark::kMillisecond);

void BM_ModifyUndoRedoVariable250x20(benchmark::State& state) { modify_variable(state, true); }
BENCHMARK(BM_ModifyUndoRedoVariable250x20)->Unit(benchmark::kMillisecond);

void BM_SaveNetworkWindow250x20(benchmark::State& state) {
    Plant plant;
    ui::TFMeter_Bus window(plant.session);
    for (auto _ : state) {
        state.PauseTiming();
        window.show();
        QApplication::processEvents();
        state.ResumeTiming();
        window.findChild<QPushButton*>("Btn_OK")->click();
    }
}
BENCHMARK(BM_SaveNetworkWindow250x20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
