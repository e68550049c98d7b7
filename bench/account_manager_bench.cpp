// The account manager on a generated site of 100,000 accounts, through the real user database
// library: opening the dialog and showing its first batch of 500 (target: 100 ms), a new filter
// with "Go!" (target: 50 ms) for a pattern that one mailbox in ten matches and for one that no
// account matches (the whole database is read), and a header click that sorts a batch of 500
// rows (target: 20 ms).
//
// Run from the build's bin directory (TVUser.so and tvserver-sim are looked for beside it):
//   bin/account_manager_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "editors/accounts/account_list_editor.h"
#include "editors/accounts/account_list_window.h"
#include "loaded_site.h"
#include "session/pending_directives.h"
#include "session/program_libraries.h"
#include "session/prompter.h"
#include "shell/library_choices.h"
#include "store/tvuser_key_store.h"

namespace fs = std::filesystem;

namespace {

class SilentPrompter : public tv::Prompter {
  public:
    void inform(const std::string&) override {}
    bool ask(const std::string&) override { return true; }
    void fail(const std::string& text) override { throw std::runtime_error(text); }
};

// A program home holding a copy of the large site, with the libraries loaded for it.
class Site {
  public:
    Site() : home_(tv::bench::makeTempDir("account-manager-XXXXXX")) {
        fs::copy(tv::bench::largeSite(), work_, fs::copy_options::recursive);
        if (libraries_.user().load() != 0)
            throw std::runtime_error("TVUser.so: " + libraries_.user().lastError());
        if (libraries_.user().api().TV_UserCount() < 100000)
            throw std::runtime_error("the generated site is smaller than asked for");
    }
    ~Site() {
        libraries_.unloadAll();
        std::error_code ignored;
        fs::remove_all(home_, ignored);
    }
    tv::EditorContext& context() { return context_; }

  private:
    fs::path home_;
    fs::path work_ = home_ / TVUSER_WORK_DIR_NAME;
    tv::ProgramLibraries libraries_{home_};
    tv::TvUserKeyStore keys_{libraries_.user()};
    tv::LibraryChoices choices_{libraries_, keys_};
    tv::PendingDirectives pending_;
    SilentPrompter prompter_;
    tv::EditorContext context_{nullptr,  keys_,    prompter_, work_, libraries_,
                               pending_, choices_, {},        {}};
};

Site& site() {
    static Site s;
    return s;
}

void BM_OpenWithTheFirstBatch(benchmark::State& state) {
    for (auto _ : state) {
        tv::AccountListEditor editor(site().context());
        editor.show();
        QApplication::processEvents();  // painted
        if (editor.list().rows().size() != 500) state.SkipWithError("no full batch shown");
        state.PauseTiming();
        editor.hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenWithTheFirstBatch)->Unit(benchmark::kMillisecond);

void filterWithGo(benchmark::State& state, const char* pattern, std::size_t rows) {
    tv::AccountListEditor editor(site().context());
    editor.show();
    QApplication::processEvents();
    auto* field = editor.findChild<QLineEdit*>(QStringLiteral("Pattern"));
    auto* go = editor.findChild<QPushButton*>(QStringLiteral("GoButton"));
    bool other = false;
    for (auto _ : state) {
        // Every round a new filter: the list really changes.
        field->setText(QString::fromLatin1(other ? "*" : pattern));
        other = !other;
        go->click();
        QApplication::processEvents();
        if (!other && editor.list().rows().size() != 500) state.SkipWithError("not a full batch");
        if (other && editor.list().rows().size() != rows) state.SkipWithError("wrong row count");
    }
}

void BM_GoOneMailboxInTen(benchmark::State& state) {
    filterWithGo(state, "*7", 500);
}
BENCHMARK(BM_GoOneMailboxInTen)->Unit(benchmark::kMillisecond);

void BM_GoNoAccountMatches(benchmark::State& state) {
    filterWithGo(state, "nobody", 0);
}
BENCHMARK(BM_GoNoAccountMatches)->Unit(benchmark::kMillisecond);

void BM_SortABatchByHeader(benchmark::State& state) {
    tv::AccountListEditor editor(site().context());
    editor.show();
    QApplication::processEvents();
    int column = 0;
    for (auto _ : state) {
        editor.list().sortBy(column);
        QApplication::processEvents();
        column = (column + 1) % 4;
    }
    state.counters["rows"] = static_cast<double>(editor.list().rows().size());
}
BENCHMARK(BM_SortABatchByHeader)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
