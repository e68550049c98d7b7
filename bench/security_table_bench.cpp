// The IP shielding table of a site with 50,000 domain/IP pairs, and its IP screening table with
// 50,000 entries under one local IP, on a copy of the sample site through the real user database
// library:
// - opening each page in its sheet, from the call that opens the sheet until the page is shown,
//   loaded and painted (target: at most 150 ms);
// - OK after one entry was added: the page writes the whole table (target: at most 100 ms);
// - the check that refuses a pair already listed, for a listed and an unlisted pair (target:
//   at most 1 µs).
//
// Run from the build's bin directory (TVUser.so is loaded from beside it):
//   bin/security_table_bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "editors/security/ip_shield_entries.h"
#include "editors/security/screening_editors.h"
#include "editors/security/security_settings.h"
#include "failing_prompter.h"
#include "loaded_site.h"
#include "session/pending_directives.h"
#include "session/program_libraries.h"
#include "session/prompter.h"
#include "sheet_shown.h"
#include "shell/editor_context.h"
#include "shell/library_choices.h"
#include "shell/row_index.h"
#include "store/file_ids.h"

namespace {

using tv::bench::Clock;
using tv::bench::OnSheetShown;
using tv::bench::seconds;

constexpr int kPairs = 50000;
// The primary domain's IP in the sample site.
constexpr const char* kLocalIp = "192.0.2.10";

std::string address(int i) {
    return "10." + std::to_string(i / 65536) + "." + std::to_string(i / 256 % 256) + "." +
           std::to_string(i % 256);
}

std::string pair(int i) {
    return "domain" + std::to_string(i) + ".example.test, " + address(i);
}

std::vector<std::string> pairs() {
    std::vector<std::string> entries;
    for (int i = 0; i < kPairs; ++i) entries.push_back(pair(i));
    return entries;
}

// The sample site with a shielding table of 50,000 pairs, and what the main window hands an
// editor.
class ShieldedSite {
  public:
    ShieldedSite() : home_(tv::bench::makeTempDir("security-bench-XXXXXX")) {
        std::filesystem::copy(TV_FIXTURES_DIR "/site", work_);
        if (libraries_.user().load() != 0) throw std::runtime_error(libraries_.user().lastError());
        const std::vector<std::string> entries = pairs();
        if (!tv::kIPShieldFile.write(keys_, entries).empty())
            throw std::runtime_error("the table could not be written");
        std::ofstream screens(keys_.path(tv::fileid::kIPScreen), std::ios::binary);
        screens << "[" << kLocalIp << "]\r\nIPScreenDefault=Allow\r\n";
        for (int i = 0; i < kPairs; ++i)
            screens << "IPScreen" << i << "=" << address(i) << ",Prevent\r\n";
    }
    ~ShieldedSite() {
        libraries_.unloadAll();
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }

    tv::EditorContext& context() { return context_; }
    std::size_t tableSize() { return tv::kIPShieldFile.read(keys_).size(); }
    std::string screenKey(int number) {
        return keys_.getString(kLocalIp, "IPScreen" + std::to_string(number), "", 0,
                               tv::fileid::kIPScreen);
    }
    tv::KeyStore& keys() { return keys_; }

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

ShieldedSite& site() {
    static ShieldedSite s;
    return s;
}

void BM_OpenShieldTable(benchmark::State& state) {
    for (auto _ : state) {
        Clock::time_point shownAt{};
        OnSheetShown atShow([&](tv::MyPropertySheet& sheet) {
            shownAt = Clock::now();
            sheet.reject();
        });
        const Clock::time_point start = Clock::now();
        tv::openIPShield(site().context());
        if (shownAt == Clock::time_point{}) state.SkipWithError("the sheet never showed");
        state.SetIterationTime(seconds(start, shownAt));
    }
}
BENCHMARK(BM_OpenShieldTable)->UseManualTime()->Unit(benchmark::kMillisecond);

// Each round adds a pair not listed yet, so that OK rewrites the whole file.
void BM_OkWritingShieldTable(benchmark::State& state) {
    static int round = 0;
    for (auto _ : state) {
        const std::size_t before = site().tableSize();
        double okSeconds = 0;
        OnSheetShown atShow([&](tv::MyPropertySheet& sheet) {
            ++round;
            sheet.findChild<QLineEdit*>(QStringLiteral("ShieldDomain"))
                ->setText(QStringLiteral("added%1.example.test").arg(round));
            sheet.findChild<QLineEdit*>(QStringLiteral("ShieldAddress"))
                ->setText(QStringLiteral("192.168.%1.%2").arg(round / 256).arg(round % 256));
            for (QPushButton* button : sheet.findChildren<QPushButton*>())
                if (button->text() == QStringLiteral("&Add")) button->click();
            QPushButton* ok = sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            const Clock::time_point start = Clock::now();
            ok->click();
            okSeconds = seconds(start, Clock::now());
            if (sheet.isVisible()) sheet.reject();
        });
        tv::openIPShield(site().context());
        if (site().tableSize() != before + 1) state.SkipWithError("OK did not write the pair");
        state.SetIterationTime(okSeconds);
    }
}
BENCHMARK(BM_OkWritingShieldTable)->UseManualTime()->Unit(benchmark::kMillisecond);

// The IP screening page alone in its sheet, as the tab shows it when clicked.
bool openScreeningPage() {
    tv::EditorContext& context = site().context();
    tv::MyPropertySheet sheet(context.parent, QStringLiteral("Security Settings"));
    sheet.addPage(std::make_unique<tv::IPScreenEditor>(context.prompter, context.store));
    return sheet.execute();
}

void BM_OpenScreeningTable(benchmark::State& state) {
    for (auto _ : state) {
        Clock::time_point shownAt{};
        OnSheetShown atShow([&](tv::MyPropertySheet& sheet) {
            shownAt = Clock::now();
            sheet.reject();
        });
        const Clock::time_point start = Clock::now();
        openScreeningPage();
        if (shownAt == Clock::time_point{}) state.SkipWithError("the sheet never showed");
        state.SetIterationTime(seconds(start, shownAt));
    }
}
BENCHMARK(BM_OpenScreeningTable)->UseManualTime()->Unit(benchmark::kMillisecond);

// Each round adds an entry under the local IP, so that OK rewrites its whole run of keys.
void BM_OkWritingScreeningTable(benchmark::State& state) {
    static int round = 0;
    for (auto _ : state) {
        double okSeconds = 0;
        OnSheetShown atShow([&](tv::MyPropertySheet& sheet) {
            ++round;
            sheet.findChild<QLineEdit*>(QStringLiteral("IPScreenEntry"))
                ->setText(QStringLiteral("192.168.%1.%2").arg(round / 256).arg(round % 256));
            for (QPushButton* button : sheet.findChildren<QPushButton*>())
                if (button->text() == QStringLiteral("A&dd")) button->click();
            QPushButton* ok = sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            const Clock::time_point start = Clock::now();
            ok->click();
            okSeconds = seconds(start, Clock::now());
            if (sheet.isVisible()) sheet.reject();
        });
        openScreeningPage();
        if (site().screenKey(kPairs + round - 1).empty())
            state.SkipWithError("OK did not write the entry");
        state.SetIterationTime(okSeconds);
    }
}
BENCHMARK(BM_OkWritingScreeningTable)->UseManualTime()->Unit(benchmark::kMillisecond);

// The index the table keeps of its rows; Add asks it before listing a pair. Argument 1 checks a
// listed pair (written in other case), 0 one that is not listed.
void BM_ShieldPairCheck(benchmark::State& state) {
    tv::RowIndex index;
    for (int i = 0; i < kPairs; ++i) index.insert({pair(i)});
    const bool listed = state.range(0) == 1;
    const tv::TableRow row{listed ? "DOMAIN25000.Example.Test, 10.0.97.168"
                                  : "domain25000.example.test, 10.0.97.169"};
    for (auto _ : state) {
        const bool found = index.contains(row);
        benchmark::DoNotOptimize(found);
        if (found != listed) state.SkipWithError("the index answered wrongly");
    }
}
BENCHMARK(BM_ShieldPairCheck)->Arg(1)->Arg(0)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
