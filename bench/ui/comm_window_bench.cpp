// Opening the Set Communication window of the variant with the most rows:
// construction, loading its parameter file and laying it out, until the
// window has been shown and its events processed.
//   build/bench/ui/braidor_ui_bench

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "app/session.h"
#include "params/comm_window.h"
#include "params/comm_window_rows.h"
#include "params/parameter_file.h"

namespace {

namespace fs = std::filesystem;

// A uniquely named temporary folder, removed together with its contents when the object is
// destroyed.
class ScratchFolder {
public:
    ScratchFolder() {
        std::random_device random;
        // create_directory returns false for a name that already exists, so a taken name is
        // redrawn.
        do path_ = fs::temp_directory_path() / ("braidor-bench-" + std::to_string(random()));
        while (!fs::create_directory(path_));
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Starts from code 9 and replaces the best only on strictly more rows, so on a tie the code found
// first keeps its place.
int code_with_most_rows() {
    int best = 9;
    for (const int code : braidor::app::product_codes())
        if (braidor::params::comm_rows_of(code).size() > braidor::params::comm_rows_of(best).size()) best = code;
    return best;
}

// The project and its parameter file are written once, before timing. Each iteration constructs
// the window, which loads that file, then shows it and processes its events.
void BM_OpenSetCommunicationWindow(benchmark::State& state) {
    const int code = code_with_most_rows();
    ScratchFolder home;
    braidor::app::Session session(code, home.path());
    if (!session.create_configuration("Plant1")) {
        state.SkipWithError("cannot create the project");
        return;
    }
    // The parameter values built from the variant's description are what gets saved as the file
    // each window reads.
    const braidor::params::ParameterSet values(*braidor::params::variant_parameters(code));
    if (!braidor::params::save_parameters(values, session.files().parameter_file())) {
        state.SkipWithError("cannot write the parameter file");
        return;
    }
    for (auto _ : state) {
        braidor::ui::TFParGen window(session);
        window.show();
        QApplication::processEvents();
        // Reading the height keeps the shown window in use, so the work cannot be dropped.
        benchmark::DoNotOptimize(window.height());
    }
    // The label names the chosen code and its row count, since the code is picked at run time.
    state.SetLabel("product code " + std::to_string(code) + ", " +
                   std::to_string(braidor::params::comm_rows_of(code).size()) + " rows");
}
BENCHMARK(BM_OpenSetCommunicationWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform is forced only when none is set, so the windows open without a
    // display. The QApplication must exist before any benchmark constructs a widget.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
