// Our telegram decoder and a peer decoder, side by side on the same
// variable data telegrams (CI 72h) of the shared meter corpus, in one
// process. Both sides give every record's texts:
//  - peer: parse the frame, parse its data, then per record its function,
//    storage number, tariff, device, unit text and value text; free the
//    records;
//  - ours: decode_telegram into a fresh meter entry that keeps every
//    record with its description and value text.
// BM_MbusSideBySide alternates the two on every pass over the telegrams and
// reads the thread's CPU time around each side, so that load from other
// processes falls on both alike; its counters give the time per telegram of
// each side and the ratio peer / ours (above 1 when ours is faster).
// BM_MbusPeer and BM_MbusOurs time each side alone; run them with
// --benchmark_repetitions=N --benchmark_enable_random_interleaving=true.
// Built only when the peer's sources are in the shared folder.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <vector>

#include "mbus/decoder.h"
#include "mbus/frame.h"
#include "mbus-protocol.h"

namespace {
namespace fs = std::filesystem;
using Frame = std::vector<std::uint8_t>;

// One pass of the peer over a telegram; returns its number of records.
std::size_t peer_decode(const Frame& bytes) {
    mbus_frame frame{};
    // The peer takes a non-const buffer but does not write to it.
    if (mbus_parse(&frame, const_cast<unsigned char*>(bytes.data()), bytes.size()) != 0) return 0;
    mbus_frame_data data{};
    if (mbus_frame_data_parse(&frame, &data) != 0 || data.type != MBUS_DATA_TYPE_VARIABLE) {
        mbus_data_record_free(data.data_var.record);
        return 0;
    }
    std::size_t records = 0;
    for (mbus_data_record* record = data.data_var.record; record;
         record = static_cast<mbus_data_record*>(record->next)) {
        benchmark::DoNotOptimize(mbus_data_record_function(record));
        benchmark::DoNotOptimize(mbus_data_record_storage_number(record));
        benchmark::DoNotOptimize(mbus_data_record_tariff(record));
        benchmark::DoNotOptimize(mbus_data_record_device(record));
        benchmark::DoNotOptimize(mbus_data_record_unit(record));
        benchmark::DoNotOptimize(mbus_data_record_value(record));
        ++records;
    }
    mbus_data_record_free(data.data_var.record);
    return records;
}

// One pass of ours over a telegram; returns its number of records.
std::size_t our_decode(const Frame& bytes) {
    std::optional<braidor::mbus::TSlave_MBus> meter;
    const auto decoded = braidor::mbus::decode_telegram(bytes, meter);
    if (!decoded.ok()) return 0;
    benchmark::DoNotOptimize(meter->List_Var.data());
    benchmark::ClobberMemory();
    return meter->List_Var.size();
}

// The telegrams with CI 72h that both decoders read.
std::vector<Frame> side_by_side_frames() {
    std::vector<fs::path> files;
    std::error_code ec;
    const fs::path folder = fs::path(BRAIDOR_SHARED_DIR) / "mbus-corpus" / "test-frames";
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".hex") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<Frame> frames;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        auto bytes = braidor::mbus::parse_hex_bytes(text.str());
        if (!bytes || bytes->size() <= braidor::mbus::kOffsetCi ||
            (*bytes)[braidor::mbus::kOffsetCi] != braidor::mbus::kCiVariableData)
            continue;
        if (peer_decode(*bytes) == 0 || our_decode(*bytes) == 0) continue;
        frames.push_back(std::move(*bytes));
    }
    return frames;
}

double thread_cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

void set_common_counters(benchmark::State& state, const std::vector<Frame>& frames, std::size_t records) {
    const auto telegrams = static_cast<double>(frames.size()) * static_cast<double>(state.iterations());
    state.counters["telegrams"] = static_cast<double>(frames.size());
    state.counters["records/telegram"] =
        static_cast<double>(records) / std::max(1.0, static_cast<double>(state.iterations())) /
        static_cast<double>(frames.size());
    state.counters["telegrams/s"] = benchmark::Counter(telegrams, benchmark::Counter::kIsRate);
}

void BM_MbusPeer(benchmark::State& state, const std::vector<Frame>& frames) {
    std::size_t records = 0;
    for (auto _ : state)
        for (const Frame& frame : frames) records += peer_decode(frame);
    set_common_counters(state, frames, records);
}

void BM_MbusOurs(benchmark::State& state, const std::vector<Frame>& frames) {
    std::size_t records = 0;
    for (auto _ : state)
        for (const Frame& frame : frames) records += our_decode(frame);
    set_common_counters(state, frames, records);
}

void BM_MbusSideBySide(benchmark::State& state, const std::vector<Frame>& frames) {
    double peer_seconds = 0;
    double our_seconds = 0;
    std::size_t peer_records = 0;
    std::size_t our_records = 0;
    bool peer_first = true;
    for (auto _ : state) {
        // Alternate which side goes first, so that neither always finds
        // the caches warmed by the other.
        for (int side = 0; side < 2; ++side) {
            const bool peer = (side == 0) == peer_first;
            const double start = thread_cpu_seconds();
            if (peer) {
                for (const Frame& frame : frames) peer_records += peer_decode(frame);
                peer_seconds += thread_cpu_seconds() - start;
            } else {
                for (const Frame& frame : frames) our_records += our_decode(frame);
                our_seconds += thread_cpu_seconds() - start;
            }
        }
        peer_first = !peer_first;
    }
    const double telegrams = static_cast<double>(frames.size()) * static_cast<double>(state.iterations());
    state.counters["telegrams"] = static_cast<double>(frames.size());
    state.counters["peer_us/telegram"] = 1e6 * peer_seconds / telegrams;
    state.counters["ours_us/telegram"] = 1e6 * our_seconds / telegrams;
    state.counters["peer/ours"] = our_seconds > 0 ? peer_seconds / our_seconds : 0;
    state.counters["peer_records"] = static_cast<double>(peer_records) / telegrams;
    state.counters["our_records"] = static_cast<double>(our_records) / telegrams;
}

const bool registered = [] {
    static const std::vector<Frame> frames = side_by_side_frames();
    if (frames.empty()) {
        std::cerr << "M-Bus side-by-side benchmark skipped: no telegrams in " BRAIDOR_SHARED_DIR "/mbus-corpus\n";
        return false;
    }
    benchmark::RegisterBenchmark("BM_MbusSideBySide", BM_MbusSideBySide, frames);
    benchmark::RegisterBenchmark("BM_MbusPeer", BM_MbusPeer, frames);
    benchmark::RegisterBenchmark("BM_MbusOurs", BM_MbusOurs, frames);
    return true;
}();

}  // namespace
