// Building the UI text table and applying a full language file, as the
// program does at start and on every language change.

#include <benchmark/benchmark.h>

#include <string>

#include "app/ui_text.h"

namespace {

std::string full_language_file() {
    std::string file;
    for (int n = 0; n < braidor::app::UiTextTable::kSize; ++n)
        file += "STR" + std::to_string(n) + " = \xC2\xB6Testo " + std::to_string(n) + " \xC2\xB6 /#/ note\r\n";
    return file;
}

void BM_LoadLanguage(benchmark::State& state) {
    const std::string file = full_language_file();
    braidor::app::UiTextTable table;
    for (auto _ : state) {
        table.reset_to_defaults();
        table.read_language_text(file);
        benchmark::DoNotOptimize(table[2099]);
    }
}
BENCHMARK(BM_LoadLanguage);

}  // namespace
