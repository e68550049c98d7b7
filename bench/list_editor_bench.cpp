// The mailing list editor on a list of 100,000 members, through the real list library:
// opening the editor and showing its "Members" page (target: 150 ms), sorting the member list by
// a header click (target: 100 ms), importing 10,000 members from a comma-separated file
// (target: 1 s), and the write that OK makes of the whole list with one member added
// (target: 200 ms).
//
// Run from the build's bin directory (TVList.so is looked for beside it):
//   bin/list_editor_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>

#include <time.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "editors/lists/list_editor.h"
#include "editors/lists/list_membership.h"
#include "editors/lists/member_roster.h"
#include "loaded_site.h"
#include "session/pending_directives.h"
#include "session/program_libraries.h"
#include "session/prompter.h"
#include "shell/library_choices.h"
#include "shell/my_property_sheet.h"
#include "store/list_source.h"
#include "store/tvuser_key_store.h"

namespace fs = std::filesystem;

namespace {

// The list both builds and reads: the constructor writes it as kList plus ".grp" in the work
// directory, and the editor context opens it.
constexpr const char* kList = "big@example.test";
constexpr int kMembers = 100000;

// Answers every question Yes and shows nothing, so no message box stops a timed run; a failure
// still ends the run with its text.
class SilentPrompter : public tv::Prompter {
  public:
    void inform(const std::string&) override {}
    bool ask(const std::string&) override { return true; }
    void fail(const std::string& text) override { throw std::runtime_error(text); }
};

// A program home whose work directory holds the sample site and a list of 100,000 members.
class Site {
  public:
    // The new list takes the header of the sample Staff list, then kMembers member lines in an
    // order that is not sorted.
    Site() : home_(tv::bench::makeTempDir("list-editor-XXXXXX")) {
        fs::copy(fs::path(TV_FIXTURES_DIR) / "site", work_, fs::copy_options::recursive);
        std::string text;
        std::ifstream header(work_ / "Staff@example.test.grp", std::ios::binary);
        // Lines are copied up to the first one that is only "\r", the empty line of a CRLF file as
        // getline returns it; that empty line is then written back as "\r\n".
        for (std::string line; std::getline(header, line) && line != "\r";) text += line + "\n";
        text += "\r\n";
        for (int i = 0; i < kMembers; ++i)
            text += (i % 7 == 3 ? "!" : "") + std::string("member") +
                    std::to_string(i * 7919 % kMembers) + "@partner" + std::to_string(i % 97) +
                    ".example Member Number " + std::to_string(i) + "\r\n";
        std::ofstream(work_ / (std::string(kList) + ".grp"), std::ios::binary) << text;
        // The list library is loaded only after the list file exists.
        if (libraries_.list().load() != 0)
            throw std::runtime_error("TVList.so: " + libraries_.list().lastError());
    }
    // The libraries are unloaded before the home is removed.
    ~Site() {
        libraries_.unloadAll();
        std::error_code ignored;
        fs::remove_all(home_, ignored);
    }
    tv::EditorContext& context() { return context_; }
    const tv::TvListApi& lists() { return libraries_.list().api(); }
    const fs::path& work() const { return work_; }
    const fs::path& home() const { return home_; }

  private:
    fs::path home_;
    // Members are built in declaration order, so work_ relies on home_ being declared above it,
    // and each later member relies on the ones above it.
    fs::path work_ = home_ / TVUSER_WORK_DIR_NAME;
    tv::ProgramLibraries libraries_{home_};
    tv::TvUserKeyStore keys_{libraries_.user()};
    tv::LibraryChoices choices_{libraries_, keys_};
    tv::PendingDirectives pending_;
    SilentPrompter prompter_;
    tv::EditorContext context_{nullptr,  keys_,    prompter_, work_, libraries_,
                               pending_, choices_, kList,     {}};
};

// One site is built on the first call, after main has made the QApplication, and is shared by all
// four benchmarks until the program exits.
Site& site() {
    static Site s;
    return s;
}

// The processor time of this thread, which other work on a shared machine does not inflate.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Timed from the command to the painted member list; closing the sheet is not counted. The
// counter cpu_ms is the same span in processor time.
void BM_OpenTheEditorOnItsMembers(benchmark::State& state) {
    std::size_t shown = 0;
    double cpu = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double startCpu = threadSeconds();
        // openEditList runs the sheet modally, so the timing is done from a queued call that runs
        // inside the sheet's event loop once the sheet is the active modal widget. reject() ends
        // that loop so openEditList returns.
        QTimer::singleShot(0, [&] {
            auto* sheet = qobject_cast<tv::MyPropertySheet*>(QApplication::activeModalWidget());
            if (!sheet) return;
            // Page index 1 is the "Members" page.
            sheet->findChild<QTabWidget*>()->setCurrentIndex(1);
            QApplication::processEvents();  // painted
            state.SetIterationTime(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            cpu += threadSeconds() - startCpu;
            auto* view = sheet->findChild<QTreeView*>(QStringLiteral("Members"));
            // Every member line counts here, including those with the "!" prefix, so a complete
            // page shows kMembers rows.
            shown = view ? static_cast<std::size_t>(view->model()->rowCount()) : 0;
            sheet->reject();
        });
        tv::openEditList(site().context());
        if (shown != kMembers) {
            state.SkipWithError("the members were not all shown");
            break;
        }
    }
    // cpu is summed over all iterations; kAvgIterations divides it by the iteration count.
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
}
// With manual time, only the spans given to SetIterationTime count, so closing the sheet is not
// measured.
BENCHMARK(BM_OpenTheEditorOnItsMembers)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

void BM_SortTheMembersByAHeader(benchmark::State& state) {
    tv::MemberRoster roster(kList, tv::readListMembers(site().lists(), kList));
    tv::ListMemberWindow model(roster);
    QTreeView view;
    view.setUniformRowHeights(true);
    view.setModel(&model);
    view.resize(400, 300);
    view.show();
    // The first layout and paint happen before the loop, so they are not timed.
    QApplication::processEvents();
    int column = 0;
    for (auto _ : state) {
        model.sortBy(column);
        QApplication::processEvents();
        // Columns 0, 1, 2 come in turn, so no iteration sorts by the column the previous one used.
        column = (column + 1) % 3;
    }
    state.counters["rows"] = static_cast<double>(roster.size());
}
BENCHMARK(BM_SortTheMembersByAHeader)->Unit(benchmark::kMillisecond);

void BM_ImportTenThousandMembers(benchmark::State& state) {
    const fs::path csv = site().home() / "members.csv";
    {
        std::ofstream out(csv, std::ios::binary);
        // Each data row has four fields, the last one empty, under a three-field header.
        out << "\"FullName\",\"Email\",\"Phone\"\r\n";
        for (int i = 0; i < 10000; ++i)
            out << "\"Imported " << i << "\",\"new" << i << "@import.example\",,\r\n";
    }
    // The members are read once; each iteration imports into a fresh roster built from them while
    // the clock is paused, so all 10,000 addresses are new every time.
    const std::vector<tv::ListMember> members = tv::readListMembers(site().lists(), kList);
    SilentPrompter prompter;
    for (auto _ : state) {
        state.PauseTiming();
        tv::MemberRoster roster(kList, members);
        state.ResumeTiming();
        const tv::MemberImportResult result =
            roster.importFile(csv, tv::MemberMode::Normal, prompter, {}, {}, {});
        if (result.added != 10000) {
            state.SkipWithError("not every member was added");
            break;
        }
    }
}
BENCHMARK(BM_ImportTenThousandMembers)->Unit(benchmark::kMillisecond);

void BM_OkWritesTheWholeList(benchmark::State& state) {
    std::vector<tv::ListMember> members = tv::readListMembers(site().lists(), kList);
    // Each iteration writes the same 100,001 members through a new ListSource; commit returns an
    // empty string when the write succeeds.
    members.push_back({"added@example.test", "Added Member", tv::MemberMode::Normal});
    for (auto _ : state) {
        tv::ListSource source(site().lists(), site().work(), kList);
        source.setMembers(members);
        if (!source.commit().empty()) {
            state.SkipWithError("the list was not written");
            break;
        }
    }
    state.counters["members"] = static_cast<double>(members.size());
}
BENCHMARK(BM_OkWritesTheWholeList)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform is set before QApplication is built, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
