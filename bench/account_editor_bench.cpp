// The account editor on a site of 100,000 accounts, through the real user and list libraries:
// - opening it on an existing account, from the call that opens the sheet until its first page
//   is shown, loaded and painted (target: at most 30 ms);
// - OK on a changed account: the page's check through the library, the store with
//   TV_SetUserInfo and the change directive queued (target: at most 50 ms).
// Both are timed by hand inside the sheet's modal loop; the generated database takes a few
// seconds to build before the first run.
//
// Run from the build's bin directory (TVUser.so and TVList.so are loaded from beside it):
//   bin/account_editor_bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "editors/accounts/account_editor.h"
#include "failing_prompter.h"
#include "generated_accounts.h"
#include "loaded_site.h"
#include "session/pending_directives.h"
#include "session/program_libraries.h"
#include "sheet_shown.h"
#include "shell/editor_context.h"
#include "shell/library_choices.h"
#include "shell/my_property_sheet.h"

namespace {

using tv::bench::Clock;
using tv::bench::seconds;

constexpr int kAccounts = 100000;
// The account edited: in the middle of the database, in a secondary domain.
const std::string kEdited = "user50000@sales.example.test";

std::string accountAddress(int i) {
    return "user" + std::to_string(i) + (i % 2 ? "@example.test" : "@sales.example.test");
}

// The sample site with 100,000 more accounts, both libraries loaded for it, and what the main
// window hands an editor.
class BigSite {
  public:
    BigSite() : home_(tv::bench::makeTempDir("account-editor-bench-XXXXXX")) {
        std::filesystem::copy(TV_FIXTURES_DIR "/site", work_);
        if (libraries_.user().load() != 0) throw std::runtime_error(libraries_.user().lastError());
        if (libraries_.list().load() != 0) throw std::runtime_error(libraries_.list().lastError());
        tv::bench::generateAccounts(api(), work_, kAccounts, accountAddress);
        if (api().TV_ReloadUsers() != 1 || api().TV_UserCount() < kAccounts)
            throw std::runtime_error("the generated database did not load");
    }
    ~BigSite() {
        libraries_.unloadAll();
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }

    const tv::TvUserApi& api() { return libraries_.user().api(); }
    tv::EditorContext& context() { return context_; }
    tv::PendingDirectives& pending() { return pending_; }

    // The account as the account manager hands it to the editor.
    UserInfo record(const std::string& address) {
        UserInfo r{};
        const int account = api().TV_GetByEmail(address.c_str());
        if (account == -1 || api().TV_GetUserInfo(account, &r) != 1)
            throw std::runtime_error("no account " + address);
        api().TV_GetFree(account);
        return r;
    }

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

BigSite& site() {
    static BigSite s;
    return s;
}

void BM_OpenExistingAccount(benchmark::State& state) {
    BigSite& big = site();
    for (auto _ : state) {
        UserInfo record = big.record(kEdited);
        Clock::time_point shownAt{};
        tv::bench::OnSheetShown atShow([&](tv::MyPropertySheet& sheet) {
            shownAt = Clock::now();
            sheet.reject();
        });
        const Clock::time_point start = Clock::now();
        tv::editAccount(big.context(), record, false);
        if (shownAt == Clock::time_point{}) state.SkipWithError("the sheet never showed");
        state.SetIterationTime(seconds(start, shownAt));
    }
}
BENCHMARK(BM_OpenExistingAccount)->UseManualTime()->Unit(benchmark::kMillisecond);

// Each round changes the full name (so that the record differs from the stored one) and
// presses OK on the Account page.
void BM_OkOnChangedAccount(benchmark::State& state) {
    BigSite& big = site();
    static int round = 0;  // the name differs from the last run's too
    for (auto _ : state) {
        UserInfo record = big.record(kEdited);
        double okSeconds = 0;
        bool closed = false;
        tv::bench::OnSheetShown atShow([&](tv::MyPropertySheet& sheet) {
            sheet.findChild<QLineEdit*>(QStringLiteral("FullName"))
                ->setText(QStringLiteral("Edited Name %1").arg(++round));
            QPushButton* ok = sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            const Clock::time_point start = Clock::now();
            ok->click();
            okSeconds = seconds(start, Clock::now());
            closed = !sheet.isVisible();
            if (!closed) sheet.reject();
        });
        tv::editAccount(big.context(), record, false);
        if (!closed || big.pending().lines().size() != 1)
            state.SkipWithError("OK did not store the account");
        big.pending().clear();
        state.SetIterationTime(okSeconds);
    }
}
BENCHMARK(BM_OkOnChangedAccount)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
