// The string-list page with 100,000 entries. Targets: loading the list from its file and
// showing the page in at most 150 ms; one keystroke in the filter box, with the view laid out
// and painted again, in at most 30 ms.
#include "common/atomic_file.h"
#include "session/prompter.h"
#include "shell/line_list_file.h"
#include "shell/string_list_page.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kEntries = 100000;

class SilentPrompter : public tv::Prompter {
  public:
    void inform(const std::string&) override {}
    bool ask(const std::string&) override { return false; }
    void fail(const std::string&) override {}
};

// Addresses and wildcard forms over a few hundred domains, as an exception list would hold.
class ListFile {
  public:
    ListFile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "list_page_bench_XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        std::vector<std::string> lines;
        char line[64];
        for (int i = 0; i < kEntries; ++i) {
            if (i % 10 == 0)
                std::snprintf(line, sizeof line, "*@domain%03d.example.test", i % 997);
            else
                std::snprintf(line, sizeof line, "user%05d@domain%03d.example.test", i, i % 997);
            lines.emplace_back(line);
        }
        if (!tv::writeLineList(path(), "# Exception Table\n#\n\n", lines).empty()) std::abort();
    }
    ~ListFile() { std::filesystem::remove_all(dir_); }

    std::filesystem::path path() const { return dir_ / "Unless.dat"; }

  private:
    std::filesystem::path dir_;
};

const ListFile& listFile() {
    static const ListFile file;
    return file;
}

SilentPrompter prompter;

std::unique_ptr<tv::StringListPage> makePage() {
    const std::filesystem::path path = listFile().path();
    return std::make_unique<tv::StringListPage>(
        QStringLiteral("Unless..."), prompter, tv::StringListConfig{},
        tv::LineSource{[path] { return tv::readLineList(path); },
                       [](std::span<const std::string>) { return std::string(); }});
}

// Lets the page lay itself out, then paints the rows in view.
void settle(tv::StringListPage& page) {
    QCoreApplication::processEvents();
    page.findChild<QTableView*>()->viewport()->repaint();
}

void BM_LoadAndShow100k(benchmark::State& state) {
    for (auto _ : state) {
        auto page = makePage();
        page->resize(640, 480);
        page->ensureSetUp();
        page->show();
        settle(*page);
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadAndShow100k)->Unit(benchmark::kMillisecond);

// Each iteration is one keystroke of a script that types a domain's name and erases it again:
// typing narrows the rows shown, erasing searches the whole list again. `first` types only
// the first letter and erases it: the two keystrokes that change the most rows.
void filterKeystrokes(benchmark::State& state, const std::vector<int>& script) {
    auto page = makePage();
    page->resize(640, 480);
    page->ensureSetUp();
    page->show();
    settle(*page);
    auto* filter = page->findChild<QLineEdit*>(QStringLiteral("Filter"));
    std::size_t step = 0;
    for (auto _ : state) {
        QTest::keyClick(filter, static_cast<Qt::Key>(script[step]));
        settle(*page);
        step = (step + 1) % script.size();
    }
    if (step != 0) state.SkipWithError("script not finished");
}

std::vector<int> typeAndErase(const std::string& text) {
    std::vector<int> keys;
    for (const char c : text) keys.push_back(QChar(c).toUpper().unicode());
    keys.insert(keys.end(), text.size(), Qt::Key_Backspace);
    return keys;
}

void BM_FilterKeystroke100k(benchmark::State& state) {
    filterKeystrokes(state, typeAndErase("domain123"));
}
BENCHMARK(BM_FilterKeystroke100k)->Unit(benchmark::kMillisecond)->Iterations(180);

void BM_FilterFirstLetter100k(benchmark::State& state) {
    filterKeystrokes(state, typeAndErase("e"));
}
BENCHMARK(BM_FilterFirstLetter100k)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
