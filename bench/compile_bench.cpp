// The compile of the largest project of a product code against parsing the
// same input files with pugixml alone.
//
// The largest project: the parameter file with the largest data areas and
// the SNMP map variable, every table of the variant filled to the row limit
// of its descriptors with values its window's check accepts (a grid whose
// byte budget or data area ends earlier is full up to there), the CAN frame
// infos and DeviceNet offsets of every frame and node, and for product code
// 10 an M-Bus network of 250 meters (the one-byte node count), each filling
// the data area in single slave mode.
//
// BM_CompileLargestProject times build_bank_files (the compile in memory)
// and, between its iterations, the parse of the same files, both in processor
// time of the thread; its counters give both times and their ratio. BM_ParseLargestProjectInputs times the parse
// alone; BM_CompileLargestProjectToDisk the whole Update Device compile.

#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "app/project_files.h"
#include "app/ui_text.h"
#include "bench_project.h"
#include "compiler/compile.h"
#include "mbus/network_budget.h"
#include "mbus/network_file.h"
#include "mbus/network_map.h"
#include "params/parameter_file.h"
#include "tables/can_frame_info.h"
#include "tables/devicenet_offsets.h"
#include "tables/table_check.h"
#include "tables/table_file.h"
#include "tables/table_registry.h"

namespace {

namespace fs = std::filesystem;
using namespace braidor;
using bench::BenchProject;

// Modbus master (4), Modbus master with SNMP (18), CAN (0), DeviceNet master
// (1), J1939 (6), CANopen (8), CANopen with SNMP (33), M-Bus (10).
constexpr int kProductCodes[] = {4, 18, 0, 1, 6, 8, 33, 10};

void write_parameters(int code, const app::ProjectFiles& files) {
    params::ParameterSet values(*params::variant_parameters(code), params::Start::new_project);
    for (const char* key : {"PROFINET_NB_IN", "PROFINET_NB_OUT", "MODBUS_MASTER_NB_IN", "MODBUS_MASTER_NB_OUT"})
        values.set_text(key, "1439");
    values.set_item("SNMP_MapType", 1);
    values.set_flag("Working_mode", true);
    (void)params::save_parameters(values, files.parameter_file());
}

// The cell of a column in row `row` with the row's own values (spread over
// the column's range) or the column's lowest value.
std::string cell_value(const tables::TableModel& model, int g, int c, int row, bool spread) {
    const tables::ColumnDescriptor& column = model.column(g, c);
    if (column.editor == tables::EditorKind::check) return "Y";
    const std::vector<std::string> items = model.list_items(g, c);
    const tables::ColumnCheck& check = column.check;
    if (check.kind == tables::CheckKind::integer) {
        const std::int64_t low = model.context().bound(check.min);
        const std::int64_t high = model.context().bound(check.max);
        const std::int64_t span = std::min<std::int64_t>(high - low + 1, 256);
        return std::to_string(spread && span > 0 ? low + (row - 1) % span : low);
    }
    if (!items.empty()) return items[spread ? static_cast<std::size_t>(row - 1) % items.size() : 0];
    const std::string_view attribute = column.attribute;
    if (attribute.find("IP") != std::string_view::npos) return "192.168.1." + std::to_string(row % 250 + 1);
    if (check.kind == tables::CheckKind::none && attribute != "Mnemonic" && attribute != "Description" &&
        attribute != "Community_Name" && attribute != "Desc")
        return "1";
    return "m" + std::to_string(1000 * g + row);  // distinct over the grids
}

void fill_row(tables::TableModel& model, int g, int row, bool spread) {
    for (int c = 0; c < model.column_count(g); ++c)
        if (model.column_used(g, c)) model.set_cell(g, row, c, cell_value(model, g, c, row, spread));
}

// Every row of every grid that the check accepts, up to the first row that it
// refuses with the row's own values and with the lowest ones.
Status fill_table(const tables::TableEntry& table, int code, const app::ProjectFiles& files) {
    tables::TableModel model = tables::make_table_model(table, code, files);
    const app::UiTextTable texts;
    for (int g = 0; g < model.grid_count(); ++g) {
        if (!model.grid_shown(g)) continue;
        for (int row = 1; row <= model.row_limit(g); ++row) {
            fill_row(model, g, row, true);
            if (!tables::check_row(model, g, row, texts)) continue;
            fill_row(model, g, row, false);
            if (!tables::check_row(model, g, row, texts)) continue;
            for (int rest = row; rest <= model.row_limit(g); ++rest)
                for (int c = 0; c < model.column_count(g); ++c)
                    model.set_cell(g, rest, c, std::string(model.column(g, c).empty_value));
            break;
        }
    }
    if (Status checked = tables::check_table(model, texts); !checked) return checked;
    return tables::save_table(model, *files.path(table.file));
}

// Every data byte of every frame mapped, to one data-area byte after the
// other (from the first again after the last).
Status fill_can_infos(int code, const app::ProjectFiles& files) {
    for (const auto direction : {tables::CanDirection::receive, tables::CanDirection::send}) {
        tables::CanFrameInfo info(direction, code);
        info.read_area_size(files.parameter_file().string());
        (void)info.load(files);
        int next = 0;
        for (tables::CanFrameBytes& frame : info.frames())
            for (int k = 0; k < frame.dimension; ++k) frame.positions[static_cast<std::size_t>(k)] = next++ % info.area_size();
        const auto file = direction == tables::CanDirection::receive ? app::ProjectFile::CanRecInfo
                                                                     : app::ProjectFile::CanSendInfo;
        if (Status saved = info.save(*files.path(file)); !saved) return saved;
    }
    return Status::success();
}

// The input and output bytes of the nodes placed one after the other until
// the data areas are full.
Status fill_devicenet_offsets(const app::ProjectFiles& files) {
    tables::DeviceNetOffsets offsets;
    offsets.read_area_sizes(files.parameter_file().string());
    (void)offsets.load(files);
    std::int64_t in = 0, out = 0;
    for (tables::DeviceNetSlave& slave : offsets.slaves()) {
        for (std::string& offset : slave.in.offsets)
            offset = in < offsets.area_in() ? std::to_string(in++) : tables::kOffsetNone;
        for (std::string& offset : slave.out.offsets)
            offset = out < offsets.area_out() ? std::to_string(out++) : tables::kOffsetNone;
    }
    return offsets.save(*files.path(app::ProjectFile::DNetMDefOff));
}

// 250 meters, each with as many four-byte values as its data area holds in
// single slave mode.
Status write_largest_network(const app::ProjectFiles& files) {
    mbus::MeterNode meter;
    meter.node_state = meter.ident_num = true;
    const mbus::MapSettings single_slave{10, false, true};
    for (int v = 0;; ++v) {
        mbus::MeterVariable& variable = meter.variables.emplace_back();
        variable.desc = "Value " + std::to_string(v);
        variable.type = v % 21;
        variable.dim = 2;
        variable.scale = v % 3 == 0;
        if (compute_network_map(mbus::MeterNetwork{{meter}}, single_slave).bytes_used() > mbus::kProfinetDataBytes) {
            meter.variables.pop_back();
            break;
        }
    }
    mbus::MeterNetwork network;
    for (int n = 0; n < 250; ++n) {
        mbus::MeterNode& node = network.nodes.emplace_back(meter);
        node.id_primary = n;
        node.description = "Meter " + std::to_string(n);
    }
    return mbus::save_network(network, 10, *files.path(app::ProjectFile::MBus));
}

Status build_largest_project(int code, const app::ProjectFiles& files) {
    write_parameters(code, files);
    for (const tables::TableEntry* table : tables::tables_of(code))
        if (Status filled = fill_table(*table, code, files); !filled) return filled;
    if (files.path(app::ProjectFile::CanRecInfo))
        if (Status filled = fill_can_infos(code, files); !filled) return filled;
    if (files.path(app::ProjectFile::DNetMDefOff))
        if (Status filled = fill_devicenet_offsets(files); !filled) return filled;
    if (files.path(app::ProjectFile::MBus))
        if (Status written = write_largest_network(files); !written) return written;
    return Status::success();
}

// The files the compile reads: every XML file of the project folder.
std::vector<std::string> input_files(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".xml") names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Loads every file as the compile loads it.
void parse_inputs(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        pugi::xml_document document;
        const pugi::xml_parse_result parsed =
            document.load_file(name.c_str(), pugi::parse_default | pugi::parse_ws_pcdata_single);
        benchmark::DoNotOptimize(parsed);
        benchmark::DoNotOptimize(document);
    }
}

struct LargestProject {
    explicit LargestProject(int code) : files(code, project.folder()), built(build_largest_project(code, files)) {
        names = input_files(project.folder());
        for (const std::string& name : names) bytes += fs::file_size(name);
    }
    BenchProject project{"braidor-compile-bench-"};
    app::ProjectFiles files;
    Status built;
    std::vector<std::string> names;
    std::uintmax_t bytes = 0;
};

// Processor time of this thread: the machine the figures come from is shared.
double thread_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

void BM_CompileLargestProject(benchmark::State& state) {
    const int code = static_cast<int>(state.range(0));
    const LargestProject project(code);
    if (!project.built) {
        state.SkipWithError(project.built.failure().message.c_str());
        return;
    }
    double compile = 0, parse = 0;
    for (auto _ : state) {
        double start = thread_seconds();
        auto built = compiler::build_bank_files(code, project.files);
        const double seconds = thread_seconds() - start;
        if (!built) {
            state.SkipWithError(built.failure().message.c_str());
            break;
        }
        benchmark::DoNotOptimize(built);
        state.SetIterationTime(seconds);
        compile += seconds;
        start = thread_seconds();
        parse_inputs(project.names);
        parse += thread_seconds() - start;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["compile_us"] = n > 0 ? 1e6 * compile / n : 0;
    state.counters["parse_us"] = n > 0 ? 1e6 * parse / n : 0;
    state.counters["ratio"] = parse > 0 ? compile / parse : 0;
    state.counters["input_kB"] = static_cast<double>(project.bytes) / 1024;
}
BENCHMARK(BM_CompileLargestProject)->ArgName("code")->Apply([](benchmark::internal::Benchmark* b) {
    for (int code : kProductCodes) b->Arg(code);
})->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ParseLargestProjectInputs(benchmark::State& state) {
    const LargestProject project(static_cast<int>(state.range(0)));
    if (!project.built) {
        state.SkipWithError(project.built.failure().message.c_str());
        return;
    }
    for (auto _ : state) parse_inputs(project.names);
    state.counters["files"] = static_cast<double>(project.names.size());
}
BENCHMARK(BM_ParseLargestProjectInputs)->ArgName("code")->Apply([](benchmark::internal::Benchmark* b) {
    for (int code : kProductCodes) b->Arg(code);
})->Unit(benchmark::kMicrosecond);

// Update Device's compile of variant 8: the four images written to disk.
void BM_CompileLargestProjectToDisk(benchmark::State& state) {
    const LargestProject project(8);
    for (auto _ : state) {
        auto written = compiler::compile_project(8, project.files);
        if (!written) state.SkipWithError(written.failure().message.c_str());
        benchmark::DoNotOptimize(written);
    }
}
BENCHMARK(BM_CompileLargestProjectToDisk)->Unit(benchmark::kMicrosecond);

}  // namespace
