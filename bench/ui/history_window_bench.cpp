// Opening the history window on a configuration with 1000 versions (a Modbus
// master, product code 4, alternately its parameter file and its table
// changed): construction, reading the history and filling the list, until the
// window has been shown and its events processed. Versions hold their summary,
// so the list reads it; in a history recorded before they did, the window
// shows the list at once and works the summaries out off the UI thread (its
// figure is the opening, with the kept summaries removed before each one).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <regex>
#include <sstream>

#include "app/history_window.h"
#include "app/session.h"
#include "project/history.h"

namespace {

namespace fs = std::filesystem;
using namespace braidor;

constexpr int kProduct = 4;
constexpr int kVersions = 1000;

class HistoryHome {
public:
    HistoryHome() {
        std::random_device random;
        folder_ = fs::temp_directory_path() / ("braidor-history-window-bench-" + std::to_string(random()));
        project_ = folder_ / "PROJECTS" / "Base";
        fs::create_directories(project_ / "bin");
        session_ = std::make_unique<app::Session>(kProduct, folder_);
        for (int save = 1; save <= kVersions; ++save) {
            if (save % 2) write_parameters(save % 250 + 1);
            else write_table(save % 247 + 1);
            project::record_version(kProduct, project_, "bench");
        }
        session_->activate("Base");
    }
    ~HistoryHome() {
        session_.reset();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    app::Session& session() { return *session_; }
    // Versions as recorded before they held their summary.
    void remove_summaries() {
        std::error_code ec;
        fs::remove_all(project::history_folder(project_) / "summaries", ec);
        for (const auto& entry : fs::directory_iterator(project::history_folder(project_) / "versions")) {
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            in.close();
            std::ofstream(entry.path(), std::ios::trunc)
                << std::regex_replace(text.str(), std::regex("<Summary[^>]*>[^<]*</Summary>"), "");
        }
    }
    void remove_kept_summaries() {
        std::error_code ec;
        fs::remove_all(project::history_folder(project_) / "summaries", ec);
    }

private:
    void write_parameters(int ip4) {
        std::ofstream(project_ / "ParGen.xml") << "<Par_Gen><PROFINET_IP4>" << ip4 << "</PROFINET_IP4></Par_Gen>";
    }
    // 32 read polls, the first from slave.
    void write_table(int slave) {
        std::ofstream table(project_ / "ModbusM_SetAccess.xml");
        table << "<EtherNetIP_to_Modbus><Modbus_Read>";
        for (int i = 0; i < 32; ++i)
            table << "<row Enable=\"Y\" Slave_ID=\"" << (i ? i % 200 + 1 : slave)
                  << "\" Type=\"Holding Register\" Address=\"" << i * 10
                  << "\" NPoint=\"4\" PollTime=\"1000\" MaxError=\"3\" Position=\"" << i * 8
                  << "\" Bit=\"\" Swap=\"N\" Swap_Word=\"N\" Mnemonic=\"p" << i << "\"/>";
        table << "</Modbus_Read><Modbus_Write/></EtherNetIP_to_Modbus>";
    }

    fs::path folder_;
    fs::path project_;
    std::unique_ptr<app::Session> session_;
};

void BM_OpenHistoryWindowWith1000Versions(benchmark::State& state) {
    HistoryHome home;
    for (auto _ : state) {
        ui::HistoryWindow window(home.session());
        window.show();
        QApplication::processEvents();
        if (window.summaries_pending()) return state.SkipWithError("a recorded summary is not listed");
        benchmark::DoNotOptimize(window.height());
    }
    state.counters["versions"] = kVersions;
}
BENCHMARK(BM_OpenHistoryWindowWith1000Versions)->Unit(benchmark::kMillisecond);

void BM_OpenHistoryWindowWith1000OlderVersions(benchmark::State& state) {
    HistoryHome home;
    home.remove_summaries();
    for (auto _ : state) {
        auto window = std::make_unique<ui::HistoryWindow>(home.session());
        window->show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window->height());
        state.PauseTiming();
        window.reset();  // waits for the summary being worked out
        home.remove_kept_summaries();
        state.ResumeTiming();
    }
    state.counters["versions"] = kVersions;
}
BENCHMARK(BM_OpenHistoryWindowWith1000OlderVersions)->Unit(benchmark::kMillisecond);

}  // namespace
