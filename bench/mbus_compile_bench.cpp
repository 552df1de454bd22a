// The compile of the largest M-Bus project of product code 10 (250 meters of
// 20 values each in single slave mode: both meter sections, the two parameter
// blocks) against parsing the same two input files with pugixml alone.

#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/project_files.h"
#include "bench_project.h"
#include "compiler/compile.h"
#include "mbus/network_file.h"

namespace {

namespace fs = std::filesystem;
using namespace braidor::mbus;

// Builds 250 meters with primary IDs 0 to 249, each holding 20 values. Because v stays below 20, v
// % 26 gives types 0 to 19. Dim repeats 0 to 6, and every third value (v = 0, 3, …, 18, seven in
// all) is scaled.
MeterNetwork largest_network() {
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
            // Only the value whose type equals kTypeVifAscii carries a unit text; all others leave
            // it empty.
            variable.vif_ascii = variable.type == kTypeVifAscii ? "m3/h" : "";
            node.variables.push_back(variable);
        }
        network.nodes.push_back(node);
    }
    return network;
}

class ProjectWithLargestNetwork : public braidor::bench::BenchProject {
public:
    ProjectWithLargestNetwork() : BenchProject("braidor-mbus-bench-") {
        // The ofstream is a temporary, so ParGen.xml is flushed and closed at the end of this
        // statement, before the network file is saved. The save's result is discarded.
        std::ofstream(folder() / "ParGen.xml")
            << "<Par_Gen>\n  <PROFINET_NAME_STA>bench-station</PROFINET_NAME_STA>\n"
               "  <Meter_Baud>5</Meter_Baud>\n  <Meter_Par>0</Meter_Par>\n  <Meter_Req_Delay>100</Meter_Req_Delay>\n"
               "  <Working_mode>1</Working_mode>\n</Par_Gen>\n";
        (void)save_network(largest_network(), 10, folder() / kNetworkFileName);
    }
};

void BM_CompileLargestMBusNetwork(benchmark::State& state) {
    ProjectWithLargestNetwork project;
    // The ProjectFiles object is made once. Each iteration then times build_bank_files for code 10
    // reading ParGen.xml and the network file; a failure marks the run skipped.
    const braidor::app::ProjectFiles files(10, project.folder());
    for (auto _ : state) {
        auto built = braidor::compiler::build_bank_files(10, files);
        if (!built) state.SkipWithError(built.failure().message.c_str());
        benchmark::DoNotOptimize(built);
    }
}
BENCHMARK(BM_CompileLargestMBusNetwork)->Unit(benchmark::kMicrosecond);

void BM_ParseLargestMBusInputsWithPugixml(benchmark::State& state) {
    ProjectWithLargestNetwork project;
    for (auto _ : state) {
        // Both documents are made anew in each iteration, so every timing includes their setup.
        // The load results are kept from being optimized away but are not checked.
        pugi::xml_document parameters;
        pugi::xml_document network;
        benchmark::DoNotOptimize(parameters.load_file((project.folder() / "ParGen.xml").c_str()));
        benchmark::DoNotOptimize(network.load_file((project.folder() / kNetworkFileName).c_str()));
    }
}
BENCHMARK(BM_ParseLargestMBusInputsWithPugixml)->Unit(benchmark::kMicrosecond);

}  // namespace
