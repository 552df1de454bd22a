// Opening the site variants window with the preview of 500 sites, and the
// compare window on two Modbus master configurations that differ in
// thousands of table cells (product code 4): construction, filling and
// laying out, until the window has been shown and its events processed.
// The compare window compares when it is shown, so its figure includes the
// comparison; the sites preview is computed once beforehand (the core
// benchmark BM_PreviewOf500Sites measures it).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <random>

#include "app/compare_window.h"
#include "app/session.h"
#include "project/site_variants.h"
#include "app/sites_window.h"

namespace {

namespace fs = std::filesystem;
using namespace braidor;

constexpr int kProduct = 4;
constexpr int kSites = 500;

class BenchHome {
public:
    BenchHome() {
        std::random_device random;
        folder_ = fs::temp_directory_path() / ("braidor-window-bench-" + std::to_string(random()));
        fs::create_directories(folder_);
        session_ = std::make_unique<app::Session>(kProduct, folder_);
        write_project("Base", 32);
        write_project("Large", 500);
    }
    ~BenchHome() {
        session_.reset();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    app::Session& session() { return *session_; }

private:
    // A project with its IP address and `polls` read polls.
    void write_project(const std::string& name, int polls) {
        const fs::path project = folder_ / "PROJECTS" / name;
        fs::create_directories(project / "bin");
        std::ofstream(project / "ParGen.xml") << "<Par_Gen><PROFINET_IP4>" << polls << "</PROFINET_IP4></Par_Gen>";
        std::ofstream table(project / "ModbusM_SetAccess.xml");
        table << "<EtherNetIP_to_Modbus><Modbus_Read>";
        for (int i = 0; i < polls; ++i)
            table << "<row Enable=\"Y\" Slave_ID=\"" << (i % 200 + 1) << "\" Type=\"Holding Register\" Address=\""
                  << i * 10 << "\" NPoint=\"4\" PollTime=\"1000\" MaxError=\"3\" Position=\"" << i * 8
                  << "\" Bit=\"\" Swap=\"N\" Swap_Word=\"N\" Mnemonic=\"p" << i << "\"/>";
        table << "</Modbus_Read><Modbus_Write/></EtherNetIP_to_Modbus>";
    }

    fs::path folder_;
    std::unique_ptr<app::Session> session_;
};

void BM_OpenSitesWindowWith500Sites(benchmark::State& state) {
    BenchHome home;
    std::string csv = "site;PROFINET_IP4;PROFINET_NAME_STA;modbus-read:1:Slave_ID\n";
    for (int i = 0; i < kSites; ++i)
        csv += "site" + std::to_string(i) + ";" + std::to_string(i % 250 + 1) + ";station" + std::to_string(i) + ";" +
               std::to_string(i % 247 + 1) + "\n";
    const auto sites = project::read_sites_csv(csv, kProduct);
    if (!sites) return state.SkipWithError(sites.failure().message.c_str());
    const auto previews =
        project::preview_sites(home.session().folders().projects, kProduct, "Base", *sites, home.session().texts());
    if (!previews) return state.SkipWithError(previews.failure().message.c_str());
    for (auto _ : state) {
        ui::SitesWindow window(home.session());
        window.show_preview(*previews);
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.height());
    }
    state.counters["sites"] = static_cast<double>(previews->size());
}
BENCHMARK(BM_OpenSitesWindowWith500Sites)->Unit(benchmark::kMillisecond);

void BM_OpenCompareWindowOnALargeDiff(benchmark::State& state) {
    BenchHome home;
    home.session().activate("Base");
    const auto differences = project::compare_configurations(kProduct, home.session().folders().projects / "Base",
                                                         home.session().folders().projects / "Large");
    if (!differences) return state.SkipWithError(differences.failure().message.c_str());
    for (auto _ : state) {
        ui::CompareWindow window(home.session());
        window.show();  // compares Base with Large
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.height());
    }
    state.counters["differences"] = static_cast<double>(differences->size());
}
BENCHMARK(BM_OpenCompareWindowOnALargeDiff)->Unit(benchmark::kMillisecond);

// The comparison alone, the core's share of the opening above.
void BM_CompareLargeConfigurations(benchmark::State& state) {
    BenchHome home;
    const fs::path projects = home.session().folders().projects;
    for (auto _ : state) {
        const auto differences = project::compare_configurations(kProduct, projects / "Base", projects / "Large");
        if (!differences) return state.SkipWithError(differences.failure().message.c_str());
        benchmark::DoNotOptimize(differences->size());
    }
}
BENCHMARK(BM_CompareLargeConfigurations)->Unit(benchmark::kMillisecond);

}  // namespace
