// The Modbus master access table in the bank files: variant 18 with a full
// table (512 read and 512 write rows, every row enabled), built in memory,
// against parsing the same two input files with pugixml alone.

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

// Writes the two input files into the project folder: a short ParGen.xml and a
// ModbusM_SetAccess.xml with two grids of 512 enabled rows.
class FullTableProject : public braidor::bench::BenchProject {
public:
    FullTableProject() : BenchProject("braidor-section-bench-") {
        std::ofstream(folder() / "ParGen.xml") << "<Par_Gen>\n  <SNMP_MapType>0</SNMP_MapType>\n"
                                                 "  <PROFINET_NAME_STA>bench</PROFINET_NAME_STA>\n</Par_Gen>\n";
        // The stream is a local of the constructor, so the file is flushed and closed before any
        // benchmark reads it.
        std::ofstream table(folder() / "ModbusM_SetAccess.xml");
        table << "<EtherNetIP_to_Modbus>\n<!--SW_VERSION = 1.700-->\n";
        for (const char* grid : {"Modbus_Read", "Modbus_Write"}) {
            table << "  <" << grid << ">\n";
            // Rows are numbered from 0 here. Example: row 300 gets Slave_ID 300 % 247 + 1 = 54,
            // Address 3000 and Position 600.
            for (int row = 0; row < 512; ++row)
                table << "    <row Enable=\"Y\" Slave_ID=\"" << row % 247 + 1
                      << "\" Type=\"Holding Register\" Address=\"" << row * 10
                      << "\" NPoint=\"1\" PollTime=\"1000\" OnChange=\"N\" MaxError=\"3\" Position=\"" << 2 * row
                      << "\" Bit=\"0\" Swap=\"N\" Swap_Word=\"N\" Format_SNMP=\"Int 2 bytes\" Force_F16=\"N\" "
                         "Mnemonic=\"value "
                      << row << "\"/>\n";
            table << "  </" << grid << ">\n";
        }
        table << "</EtherNetIP_to_Modbus>\n";
    }
};

// Each iteration builds the bank files of variant 18 from the same two files. A failure is
// reported with the build's own message.
void BM_BuildFullModbusTable(benchmark::State& state) {
    FullTableProject project;
    const braidor::app::ProjectFiles files(18, project.folder());
    for (auto _ : state) {
        auto built = braidor::compiler::build_bank_files(18, files);
        if (!built) state.SkipWithError(built.failure().message.c_str());
        benchmark::DoNotOptimize(built);
    }
}
BENCHMARK(BM_BuildFullModbusTable)->Unit(benchmark::kMicrosecond);

// A fresh pugixml document per file and per round, so the difference from the build above is the
// work done beyond parsing the XML.
void BM_ParseFullModbusTableInputs(benchmark::State& state) {
    FullTableProject project;
    for (auto _ : state) {
        for (const char* name : {"ParGen.xml", "ModbusM_SetAccess.xml"}) {
            pugi::xml_document document;
            const auto parsed = document.load_file((project.folder() / name).c_str());
            benchmark::DoNotOptimize(parsed);
            benchmark::DoNotOptimize(document);
        }
    }
}
BENCHMARK(BM_ParseFullModbusTableInputs)->Unit(benchmark::kMicrosecond);

}  // namespace
