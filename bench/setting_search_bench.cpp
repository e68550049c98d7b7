// Find a setting: matching one query over the index of every sheet the editor table opens, as
// each keystroke does (target: under 10 ms per keystroke). "entries" is the size of the index,
// "found" what the query matched.
//
//   bin/setting_search_bench
#include <benchmark/benchmark.h>

#include "app/setting_outlines.h"
#include "shell/setting_index.h"

namespace {

const tv::SettingIndex& index() {
    static const tv::SettingIndex built(tv::settingOutlines());
    return built;
}

void match(benchmark::State& state, const char* query) {
    std::size_t found = 0;
    for (auto _ : state) {
        found = index().match(query).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["entries"] = static_cast<double>(index().entries().size());
    state.counters["found"] = static_cast<double>(found);
}

// The first letter typed matches most of the index; later ones narrow it.
BENCHMARK_CAPTURE(match, OneLetter, "e");
BENCHMARK_CAPTURE(match, OneWord, "timeout");
BENCHMARK_CAPTURE(match, WordsInAnyOrder, "port smtp");
BENCHMARK_CAPTURE(match, SectionAndKey, "[retry] daystoretry");
BENCHMARK_CAPTURE(match, FileAndLabel, "domainfetch.ini password");
BENCHMARK_CAPTURE(match, NoMatch, "zzzz qqqq");

// Building the index when the window gets the editors' outlines.
void BM_BuildIndex(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(tv::SettingIndex(tv::settingOutlines()));
}
BENCHMARK(BM_BuildIndex);

}  // namespace

BENCHMARK_MAIN();
