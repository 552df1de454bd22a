// The M-Bus network of a large plant: 250 meters with 20 values each, read,
// placed in the data area, exported as an address map and written back; and
// the editor's undo history on it: a variable disabled, Undo, Redo, Undo, then
// a node moved, Undo, Redo, Undo.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "mbus/network_edit.h"
#include "mbus/network_export.h"
#include "mbus/network_file.h"
#include "mbus/network_map.h"

namespace {

namespace fs = std::filesystem;
using namespace braidor::mbus;

// 250 nodes of 20 variables each, 5000 variables in all, with primary ids 0..249. Because v stays
// below 20, type is just v. dim cycles 0..6, and scale is true for v = 0, 3, …, 18, which is 7 of
// the 20.
MeterNetwork large_network() {
    MeterNetwork network;
    for (int n = 0; n < 250; ++n) {
        MeterNode node;
        node.id_primary = n;
        node.description = "Meter " + std::to_string(n);
        node.node_state = node.ident_num = true;
        for (int v = 0; v < 20; ++v) {
            MeterVariable variable;
            variable.desc = "Value " + std::to_string(v);
            variable.type = v % 26;
            variable.dim = v % 7;
            variable.scale = v % 3 == 0;
            node.variables.push_back(variable);
        }
        network.nodes.push_back(node);
    }
    return network;
}

// Writes the network once, before the timed loop, so the load benchmark times only the reading.
// The destructor removes the file and ignores any error through ec; the file name is fixed rather
// than unique.
struct NetworkFile {
    fs::path file = fs::temp_directory_path() / "braidor_bench_M_Bus.xml";
    NetworkFile() { (void)save_network(large_network(), 10, file); }
    ~NetworkFile() {
        std::error_code ec;
        fs::remove(file, ec);
    }
};

// Each iteration reads the same file again; the node count is kept live so the load is not
// optimized away.
void BM_LoadNetwork250x20(benchmark::State& state) {
    const NetworkFile file;
    for (auto _ : state) {
        LoadedNetwork loaded = load_network(file.file, 10);
        benchmark::DoNotOptimize(loaded.network.nodes.size());
    }
}
BENCHMARK(BM_LoadNetwork250x20)->Unit(benchmark::kMillisecond);

void BM_MapNetwork250x20(benchmark::State& state) {
    const MeterNetwork network = large_network();
    for (auto _ : state) {
        NetworkMap map = compute_network_map(network, {10, false, false});
        benchmark::DoNotOptimize(map.extent);
    }
}
BENCHMARK(BM_MapNetwork250x20)->Unit(benchmark::kMicrosecond);

void BM_SaveNetwork250x20(benchmark::State& state) {
    const MeterNetwork network = large_network();
    const fs::path file = fs::temp_directory_path() / "braidor_bench_M_Bus_save.xml";
    // Each iteration overwrites the same file; it is removed once, after the loop.
    for (auto _ : state) benchmark::DoNotOptimize(save_network(network, 10, file).ok());
    std::error_code ec;
    fs::remove(file, ec);
}
BENCHMARK(BM_SaveNetwork250x20)->Unit(benchmark::kMillisecond);

// The map is computed once, outside the loop, so only the CSV export is timed.
void BM_AddressMap250x20(benchmark::State& state) {
    const MeterNetwork network = large_network();
    const NetworkMap map = compute_network_map(network, {10, false, false});
    for (auto _ : state) benchmark::DoNotOptimize(address_map_csv(network, map).size());
}
BENCHMARK(BM_AddressMap250x20)->Unit(benchmark::kMillisecond);

// The editor is built once, so every iteration works on the same editor and its history. Each of
// the two edits is followed by Undo, Redo and Undo.
void BM_NetworkEditUndoRedo250x20(benchmark::State& state) {
    NetworkEditor editor(large_network());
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
