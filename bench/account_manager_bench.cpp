// The account manager on a generated site of 100,000 accounts, through the real user database
// library, opened on the site's primary domain as its "Accounts" item opens it: opening the
// dialog and showing the first batch (target: 100 ms), a new filter with "Go!" (target: 50 ms)
// for a pattern that about one mailbox in ten matches and for one that no account matches (the
// whole database is read), and a header click that sorts a batch (target: 20 ms). Batches of
// 500 (the default) and of the 5,000 the generated site asks for.
//
// Run from the build's bin directory (TVUser.so and tvserver-sim are looked for beside it):
//   bin/account_manager_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "editors/accounts/account_deletion.h"
#include "editors/accounts/account_list_editor.h"
#include "editors/accounts/account_list_window.h"
#include "loaded_site.h"
#include "session/pending_directives.h"
#include "session/program_libraries.h"
#include "session/prompter.h"
#include "shell/library_choices.h"
#include "store/settings.h"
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
        if (libraries_.list().load() != 0)
            throw std::runtime_error("TVList.so: " + libraries_.list().lastError());
        if (libraries_.user().api().TV_UserCount() < 100000)
            throw std::runtime_error("the generated site is smaller than asked for");
    }
    ~Site() {
        libraries_.unloadAll();
        std::error_code ignored;
        fs::remove_all(home_, ignored);
    }
    tv::EditorContext& context() { return context_; }
    const tv::PendingDirectives& pending() const { return pending_; }
    // Every hundredth account's address, up to `count`.
    std::vector<std::string> spreadAddresses(std::size_t count) {
        const tv::TvUserApi& api = libraries_.user().api();
        std::vector<std::string> addresses;
        int account = -1;
        const int search = api.TV_FindFirst(&account);
        for (int i = 0; search != 0 && addresses.size() < count;
             ++i, api.TV_FindNext(search, &account)) {
            char email[sizeof(UserInfo::Email)];
            api.TV_GetEmail(account, email, sizeof email);
            if (i % 100 == 1) addresses.emplace_back(email);
        }
        api.TV_FindClose(search);
        return addresses;
    }
    void setBatchSize(std::int64_t rows) {
        if (!tv::Settings(keys_).set(tv::Setting::SpecialMaxAccountManagerEntries,
                                     std::to_string(rows)))
            throw std::runtime_error("the batch size was not written");
    }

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
    site().setBatchSize(state.range(0));
    for (auto _ : state) {
        tv::AccountListEditor editor(site().context());
        editor.show();
        QApplication::processEvents();  // painted
        state.PauseTiming();
        const bool full = editor.list().rows().size() == static_cast<std::size_t>(state.range(0));
        editor.hide();
        state.ResumeTiming();
        if (!full) {
            state.SkipWithError("no full batch shown");
            break;
        }
    }
}
BENCHMARK(BM_OpenWithTheFirstBatch)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void filterWithGo(benchmark::State& state, const char* pattern, std::size_t rows) {
    site().setBatchSize(500);
    tv::AccountListEditor editor(site().context());
    editor.show();
    QApplication::processEvents();
    auto* field = editor.findChild<QLineEdit*>(QStringLiteral("Pattern"));
    auto* button = editor.findChild<QPushButton*>(QStringLiteral("GoButton"));
    const auto go = [&](const char* text) {
        field->setText(QString::fromLatin1(text));
        button->click();
        QApplication::processEvents();
    };
    for (auto _ : state) {
        go(pattern);
        const bool right = editor.list().rows().size() == rows;
        // Back to every account, off the clock: each timed Go! really changes the list.
        state.PauseTiming();
        go("*");
        state.ResumeTiming();
        if (!right) {
            state.SkipWithError("not the rows expected");
            break;
        }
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
    site().setBatchSize(state.range(0));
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
BENCHMARK(BM_SortABatchByHeader)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// The manager's Delete on 1,000 accounts at once, with their list, alias and MultiFetch traces
// (target: 1 s). Each iteration deletes from a fresh copy of the site.
void BM_DeleteThousandAccounts(benchmark::State& state) {
    constexpr std::size_t kDeleted = 1000;
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_unique<Site>();
        const std::vector<std::string> addresses = fresh->spreadAddresses(kDeleted);
        state.ResumeTiming();
        const std::string error = tv::deleteAccounts(fresh->context(), addresses);
        state.PauseTiming();
        if (!error.empty() || fresh->pending().lines().size() != kDeleted)
            state.SkipWithError(("not every account was deleted: " + error).c_str());
        fresh.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteThousandAccounts)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
