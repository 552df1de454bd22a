// The CANopen tables in the bank files: variant 8 with every array full (512
// + 512 SDO server, 256 + 256 SDO client, 128 + 128 PDO rows, 128 guarded
// nodes, 127 restart rows), built in memory, against parsing the same five
// table files with pugixml alone.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <pugixml.hpp>

#include "app/project_files.h"
#include "bench_project.h"
#include "compiler/compile.h"

namespace {

namespace fs = std::filesystem;

// The five files that FullCanopenProject writes, in the order the parse benchmark loads them. A
// name left out here is missing only from the pugixml side of the comparison.
constexpr const char* kTableFiles[] = {"SDO_Server_CANopen.xml", "SDO_Client_CANopen.xml", "PDO_CANopen.xml",
                                       "NodeGuard.xml", "ReStart_CANopen.xml"};

// Writes the five table files from its constructor. Each stream is a local of the constructor
// body, so every file is flushed and closed before the constructor returns and a benchmark reads
// it.
class FullCanopenProject : public braidor::bench::BenchProject {
public:
    FullCanopenProject() : BenchProject("braidor-canopen-bench-") {
        std::ofstream server(folder() / "SDO_Server_CANopen.xml");
        server << "<EtherNetIP_to_SDO_CANopen>\n";
        for (const char* grid : {"SDO_Read", "SDO_Write"}) {
            server << "  <" << grid << ">\n";
            // Each row takes four consecutive data-area bytes, and Index counts up from 0x2000,
            // which the stream writes in decimal. Row 3, for example, gets Index 8195 and
            // addresses 12 to 15. SDO_Read and SDO_Write repeat the same addresses.
            for (int row = 0; row < 512; ++row)
                server << "    <row Index=\"" << 0x2000 + row << "\" SubIndex=\"1\" NByte=\"4\" Address_B1=\""
                       << 4 * row << "\" Address_B2=\"" << 4 * row + 1 << "\" Address_B3=\"" << 4 * row + 2
                       << "\" Address_B4=\"" << 4 * row + 3 << "\" Mnemonic=\"object " << row << "\"/>\n";
            server << "  </" << grid << ">\n";
        }
        server << "</EtherNetIP_to_SDO_CANopen>\n";

        std::ofstream client(folder() / "SDO_Client_CANopen.xml");
        client << "<EtherNetIP_to_SDO_CANopen>\n";
        for (const char* grid : {"SDO_Read", "SDO_Write"}) {
            client << "  <" << grid << ">\n";
            // Device_ID cycles over 1 to 127, so row 126 gets 127 and row 127 gets 1 again. Each
            // two-byte object uses bytes 2*row and 2*row+1, and B3 and B4 stay empty.
            for (int row = 0; row < 256; ++row)
                client << "    <row Device_ID=\"" << row % 127 + 1 << "\" Index=\"" << 0x6000 + row
                       << "\" SubIndex=\"1\" NByte=\"2\" Poll_Time=\"100\" On_Change=\"N\" Address_B1=\"" << 2 * row
                       << "\" Address_B2=\"" << 2 * row + 1 << "\" Address_B3=\"\" Address_B4=\"\" Mnemonic=\"\"/>\n";
            client << "  </" << grid << ">\n";
        }
        client << "</EtherNetIP_to_SDO_CANopen>\n";

        std::ofstream pdo(folder() / "PDO_CANopen.xml");
        pdo << "<EtherNetIP_to_SDO_CANopen>\n";
        for (const char* grid : {"Receive_PDO", "Transmit_PDO"}) {
            pdo << "  <" << grid << ">\n";
            for (int row = 0; row < 128; ++row) {
                // COB-ID counts up from 0x180 and is written in decimal: row 0 gives 384 and row 2
                // gives 386.
                pdo << "    <row COB-ID=\"" << 0x180 + row << "\" ADD_ID=\"N\" Dimension=\"8\"";
                // Eight bytes per PDO row, with row r mapped to bytes 8r to 8r+7. Row 1, for
                // example, gets 8 to 15.
                for (int k = 1; k <= 8; ++k) pdo << " Address_B" << k << "=\"" << 8 * row + k - 1 << "\"";
                pdo << " TimeOut=\"1000\" Send_Time=\"100\" On_Change=\"Y\" EnableSync=\"N\" NumSync=\"\" "
                       "Mnemonic=\"\"/>\n";
            }
            pdo << "  </" << grid << ">\n";
        }
        pdo << "</EtherNetIP_to_SDO_CANopen>\n";

        std::ofstream guard(folder() / "NodeGuard.xml");
        guard << "<Node_Guarding>\n";
        // There are 128 rows but only node IDs 1 to 127, so row 127 repeats node 1.
        for (int row = 0; row < 128; ++row)
            guard << "  <row NodeID=\"" << row % 127 + 1 << "\" GuardTime=\"1000\" LifeTimeFactor=\"3\" Mnemonic=\"\"/>\n";
        guard << "</Node_Guarding>\n";

        std::ofstream restart(folder() / "ReStart_CANopen.xml");
        restart << "<Enable_ReStart_CANopen>\n";
        for (int row = 0; row < 127; ++row) restart << "  <row Enable_ReStart=\"Y\" Mnemonic=\"\"/>\n";
        restart << "</Enable_ReStart_CANopen>\n";
    }
};

// The project and its ProjectFiles are built once, outside the loop, so each iteration times only
// build_bank_files. A failed build marks the run skipped, but the loop still runs to its end.
void BM_BuildFullCanopenTables(benchmark::State& state) {
    FullCanopenProject project;
    const braidor::app::ProjectFiles files(8, project.folder());
    for (auto _ : state) {
        auto built = braidor::compiler::build_bank_files(8, files);
        if (!built) state.SkipWithError(built.failure().message.c_str());
        benchmark::DoNotOptimize(built);
    }
}
BENCHMARK(BM_BuildFullCanopenTables)->Unit(benchmark::kMicrosecond);

void BM_ParseFullCanopenTableInputs(benchmark::State& state) {
    FullCanopenProject project;
    for (auto _ : state) {
        for (const char* name : kTableFiles) {
            pugi::xml_document document;
            // The load uses pugixml's default options, and its result is not checked. A file that
            // fails to load still counts as a timed parse.
            const auto parsed = document.load_file((project.folder() / name).c_str());
            benchmark::DoNotOptimize(parsed);
            benchmark::DoNotOptimize(document);
        }
    }
}
BENCHMARK(BM_ParseFullCanopenTableInputs)->Unit(benchmark::kMicrosecond);

}  // namespace
