// Find a setting over every sheet the editor table opens (target: under 10 ms per keystroke).
// The match alone, for typical queries ("entries" is the size of the index, "found" what the
// query matched), and a whole keystroke in the dialog: the match, the result list rebuilt with
// the sample site's values, and the list painted again.
//
// Run from the build's bin directory (TVUser.so is looked for beside it):
//   bin/setting_search_bench
#include "app/setting_outlines.h"
#include "loaded_site.h"
#include "shell/setting_index.h"
#include "shell/setting_search.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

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

// Each iteration is one keystroke of typing a word and erasing it again; the values are read
// once per opening, as the dialog does.
void BM_Keystroke(benchmark::State& state) {
    tv::bench::LoadedSite site(TV_FIXTURES_DIR "/site");
    tv::SettingSearch search(nullptr, index(), site.store(), tv::CommandState{});
    search.show();
    QCoreApplication::processEvents();
    const std::string word = "timeout";
    std::vector<int> keys;
    for (const char c : word) keys.push_back(QChar(c).toUpper().unicode());
    keys.insert(keys.end(), word.size(), Qt::Key_Backspace);
    std::size_t step = 0;
    for (auto _ : state) {
        QTest::keyClick(search.box(), static_cast<Qt::Key>(keys[step]));
        QCoreApplication::processEvents();
        search.results()->viewport()->repaint();
        step = (step + 1) % keys.size();
    }
}
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMillisecond)->Iterations(140);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
