// The scan state machine against the simulated converter in simulated time:
// a primary scan of every address (0..250) and a secondary search, with the
// test meters of tests/data. Reports the processor time of one whole scan
// and the line time the converter's pacing would give it ("line_s").

#include <benchmark/benchmark.h>

#include <filesystem>

#include "converter_model.h"
#include "mbus/scan_engine.h"
#include "meter_files.h"

namespace {

using namespace braidor::mbus;

struct ScanCost {
    std::size_t meters = 0;
    std::size_t datagrams = 0;
    std::int64_t line_ms = 0;
};

// Runs one scan: answers arrive 40 ms after each send (one step), with the
// converter's own pauses before bus frames.
ScanCost run_scan(ScanKind kind, const std::vector<sim::SimMeter>& meters) {
    sim::ConverterModel converter(meters, {});
    TMBusScanDecode engine;
    ScanSettings s;
    s.ScanType = kind;
    s.IP_Address = "10.0.0.7";
    engine.Start_Scan(s);
    ScanCost cost;
    std::vector<Bytes> answers;
    std::int64_t now = 0;
    for (; engine.in_scan(); now += 40) {
        for (const Bytes& a : answers) engine.receive({s.IP_Address, s.port, a, a.size()}, now);
        answers.clear();
        engine.step(now);
        for (const Bytes& sent : engine.take_outgoing()) {
            ++cost.datagrams;
            for (sim::Answer& a : converter.handle(sent)) answers.push_back(std::move(a.bytes));
        }
        engine.take_reports();
    }
    cost.meters = engine.slaves().size();
    cost.line_ms = now;
    return cost;
}

void BM_Scan(benchmark::State& state, ScanKind kind) {
    const auto loaded = sim::load_meters({std::filesystem::path(BRAIDOR_TEST_DATA_DIR) / "mbus-meters"}, false);
    ScanCost cost;
    for (auto _ : state) {
        cost = run_scan(kind, loaded.meters);
        benchmark::DoNotOptimize(cost);
    }
    state.counters["meters"] = static_cast<double>(cost.meters);
    state.counters["datagrams"] = static_cast<double>(cost.datagrams);
    state.counters["line_s"] = static_cast<double>(cost.line_ms) / 1000.0;
}

BENCHMARK_CAPTURE(BM_Scan, primary_0_to_250, ScanKind::saPrimaryAddress)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Scan, secondary_search, ScanKind::saSecondaryAddress)->Unit(benchmark::kMillisecond);

}  // namespace
