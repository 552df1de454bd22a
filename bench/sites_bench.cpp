// Site variants at scale: 500 site configurations from one Modbus master
// base (product code 4, 32 read polls), each with its own IP address,
// station name and one slave ID. Created and compiled into an empty
// configurations folder, and a second run over sites that are up to date.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "project/site_variants.h"
#include "app/ui_text.h"

namespace {

namespace fs = std::filesystem;
using namespace braidor;

constexpr int kProduct = 4;
constexpr int kSites = 500;

// Creates a uniquely named temporary home with PROJECTS/Base. Base holds a minimal ParGen.xml and
// a ModbusM_SetAccess.xml with 32 read rows, and the home keeps the sites CSV as text.
class BenchHome {
public:
    BenchHome() {
        std::random_device random;
        folder_ = fs::temp_directory_path() / ("braidor-sites-bench-" + std::to_string(random()));
        fs::create_directories(base());
        std::ofstream(base() / "ParGen.xml") << "<Par_Gen><PROFINET_IP4>5</PROFINET_IP4></Par_Gen>";
        std::ofstream table(base() / "ModbusM_SetAccess.xml");
        table << "<EtherNetIP_to_Modbus><Modbus_Read>";
        // Row i gets Slave_ID i%200+1, which is 1..32 here, plus Address i*10 and Position i*8.
        // For example, row 3 gets Slave_ID 4, Address 30 and Position 24.
        for (int i = 0; i < 32; ++i)
            table << "<row Enable=\"Y\" Slave_ID=\"" << (i % 200 + 1)
                  << "\" Type=\"Holding Register\" Address=\"" << i * 10
                  << "\" NPoint=\"4\" PollTime=\"1000\" MaxError=\"3\" Position=\"" << i * 8
                  << "\" Bit=\"\" Swap=\"N\" Swap_Word=\"N\" Mnemonic=\"p" << i << "\"/>";
        table << "</Modbus_Read><Modbus_Write/></EtherNetIP_to_Modbus>";
        // A header and 500 rows. Site i gets PROFINET_IP4 i%250+1, station name "station<i>" and
        // Slave_ID i%247+1. For example, site 300 gets IP4 51 and Slave_ID 54.
        csv_ = "site;PROFINET_IP4;PROFINET_NAME_STA;modbus-read:1:Slave_ID\n";
        for (int i = 0; i < kSites; ++i)
            csv_ += "site" + std::to_string(i) + ";" + std::to_string(i % 250 + 1) + ";station" + std::to_string(i) +
                    ";" + std::to_string(i % 247 + 1) + "\n";
    }
    ~BenchHome() {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    fs::path projects() const { return folder_ / "PROJECTS"; }
    fs::path base() const { return projects() / "Base"; }
    // Removes every entry of PROJECTS except Base, leaving the folder as it was before the sites
    // were applied.
    void remove_sites() const {
        for (const auto& entry : fs::directory_iterator(projects()))
            if (entry.path().filename() != "Base") fs::remove_all(entry.path());
    }
    const std::string& csv() const { return csv_; }

private:
    fs::path folder_;
    std::string csv_;
};

// Applies all sites, compiling only when compile is set. It reports an error if the call itself
// fails, or if any site is refused or returns a non-empty message; the first such site ends the
// check.
void run_sites(benchmark::State& state, const BenchHome& home, const project::SitesTable& sites, bool compile) {
    const app::UiTextTable texts;
    const auto results = project::apply_sites(home.projects(), kProduct, "Base", sites, texts, {compile});
    if (!results) return state.SkipWithError(results.failure().message.c_str());
    for (const project::SiteResult& result : *results)
        if (result.outcome == project::SiteOutcome::refused || !result.message.empty())
            return state.SkipWithError(result.message.c_str());
}

// Each timed iteration creates and compiles into a PROJECTS folder that holds only Base. Removing
// the sites afterwards is excluded from the timing.
void BM_CreateAndCompile500Sites(benchmark::State& state) {
    BenchHome home;
    const auto sites = project::read_sites_csv(home.csv(), kProduct);
    if (!sites) return state.SkipWithError(sites.failure().message.c_str());
    for (auto _ : state) {
        run_sites(state, home, *sites, true);
        state.PauseTiming();
        home.remove_sites();
        state.ResumeTiming();
    }
    state.counters["sites"] = kSites;
}
// Exactly three iterations, since each one creates 500 sites.
BENCHMARK(BM_CreateAndCompile500Sites)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RerunOf500UpToDateSites(benchmark::State& state) {
    BenchHome home;
    const auto sites = project::read_sites_csv(home.csv(), kProduct);
    if (!sites) return state.SkipWithError(sites.failure().message.c_str());
    // The untimed first call creates the sites without compiling. The timed calls then run over
    // sites that already exist with the same values.
    run_sites(state, home, *sites, false);
    for (auto _ : state) run_sites(state, home, *sites, false);
}
BENCHMARK(BM_RerunOf500UpToDateSites)->Unit(benchmark::kMillisecond)->Iterations(3);

// The dry run the sites window shows before Run: every site built, checked
// and compared with what it holds now, nothing written.
void BM_PreviewOf500Sites(benchmark::State& state) {
    BenchHome home;
    const auto sites = project::read_sites_csv(home.csv(), kProduct);
    if (!sites) return state.SkipWithError(sites.failure().message.c_str());
    const app::UiTextTable texts;
    for (auto _ : state) {
        // Each iteration builds a fresh preview. It is an error unless exactly one preview comes
        // back per site.
        const auto previews = project::preview_sites(home.projects(), kProduct, "Base", *sites, texts);
        if (!previews || previews->size() != kSites) return state.SkipWithError("the preview failed");
        benchmark::DoNotOptimize(previews->back().values.size());
    }
}
BENCHMARK(BM_PreviewOf500Sites)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
