// Decoding every telegram of the shared meter corpus in one process, as a
// scan of a large M-Bus line does; reports telegrams per second. Without the
// corpus beside the checkout the benchmark is not registered.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <vector>

#include "mbus/decoder.h"
#include "mbus/frame.h"

namespace {
namespace fs = std::filesystem;
using Frame = std::vector<std::uint8_t>;

// Reads each ".hex" file in the corpus folder, in directory order; files whose text
// parse_hex_bytes rejects are dropped. A missing or unreadable folder sets ec and leaves the
// iterator at its end, so the result is simply empty.
std::vector<Frame> corpus_frames() {
    std::vector<Frame> frames;
    std::error_code ec;
    const fs::path folder = fs::path(BRAIDOR_SHARED_DIR) / "mbus-corpus" / "test-frames";
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".hex") continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        if (auto bytes = braidor::mbus::parse_hex_bytes(text.str())) frames.push_back(std::move(*bytes));
    }
    return frames;
}

// Each iteration decodes the whole corpus once into a fresh meter per frame. Only frames whose
// decode reports ok add their List_Var size to records; DoNotOptimize keeps the meter and the
// count from being discarded.
void BM_DecodeCorpus(benchmark::State& state, const std::vector<Frame>& frames) {
    std::size_t records = 0;
    for (auto _ : state) {
        for (const Frame& frame : frames) {
            std::optional<braidor::mbus::TSlave_MBus> meter;
            const auto decoded = braidor::mbus::decode_telegram(frame, meter);
            if (decoded.ok()) records += meter->List_Var.size();
            benchmark::DoNotOptimize(meter);
        }
    }
    benchmark::DoNotOptimize(records);
    // kIsRate divides this total by the elapsed seconds: 400 frames over 50 iterations gives 20000
    // telegrams.
    const auto telegrams = static_cast<double>(frames.size()) * static_cast<double>(state.iterations());
    state.counters["telegrams/s"] = benchmark::Counter(telegrams, benchmark::Counter::kIsRate);
    state.counters["telegrams"] = static_cast<double>(frames.size());
}

// Runs during static initialization, before the benchmark library parses its arguments. The frames
// are static, so the reference handed to RegisterBenchmark stays valid for the whole run.
const bool registered = [] {
    static const std::vector<Frame> frames = corpus_frames();
    if (frames.empty()) {
        std::cerr << "mbus decode benchmark skipped: no telegrams in " BRAIDOR_SHARED_DIR "/mbus-corpus\n";
        return false;
    }
    benchmark::RegisterBenchmark("BM_DecodeCorpus", BM_DecodeCorpus, frames);
    return true;
}();

}  // namespace
