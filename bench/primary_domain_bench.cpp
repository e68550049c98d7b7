// Opening "Primary Domain Configuration" on a copy of the sample site through the real user
// database library, from the call that opens the sheet until its first page is shown, loaded and
// painted (target: at most 50 ms). Timed by hand inside the sheet's modal loop.
//
// Run from the build's bin directory (TVUser.so is loaded from beside it):
//   bin/primary_domain_bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <QApplication>

#include <filesystem>
#include <stdexcept>

#include "editors/domains/primary_domain_sheet.h"
#include "failing_prompter.h"
#include "loaded_site.h"
#include "session/pending_directives.h"
#include "session/program_libraries.h"
#include "sheet_shown.h"
#include "shell/editor_context.h"
#include "shell/library_choices.h"

namespace {

using tv::bench::Clock;

// The sample site with the user database library loaded for it, and what the main window hands
// an editor.
class SampleSite {
  public:
    SampleSite() : home_(tv::bench::makeTempDir("primary-domain-bench-XXXXXX")) {
        std::filesystem::copy(TV_FIXTURES_DIR "/site", work_);
        if (libraries_.user().load() != 0) throw std::runtime_error(libraries_.user().lastError());
    }
    ~SampleSite() {
        libraries_.unloadAll();
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }

    tv::EditorContext& context() { return context_; }

  private:
    std::filesystem::path home_;
    std::filesystem::path work_ = home_ / TVUSER_WORK_DIR_NAME;
    tv::ProgramLibraries libraries_{home_};
    tv::TvUserKeyStore keys_{libraries_.user()};
    tv::LibraryChoices choices_{libraries_, keys_};
    tv::PendingDirectives pending_;
    tv::bench::FailingPrompter prompter_;
    tv::EditorContext context_{nullptr,    keys_,    prompter_, work_,
                               libraries_, pending_, choices_,  {}};
};

void BM_OpenPrimaryDomainSheet(benchmark::State& state) {
    SampleSite site;
    for (auto _ : state) {
        Clock::time_point shownAt{};
        tv::bench::OnSheetShown atShow([&](tv::MyPropertySheet& sheet) {
            shownAt = Clock::now();
            sheet.reject();
        });
        const Clock::time_point start = Clock::now();
        tv::openPrimaryDomain(site.context());
        if (shownAt == Clock::time_point{}) state.SkipWithError("the sheet never showed");
        state.SetIterationTime(tv::bench::seconds(start, shownAt));
    }
}
BENCHMARK(BM_OpenPrimaryDomainSheet)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
