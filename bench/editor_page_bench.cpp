// OK on a settings page of 50 bindings, as an administrator presses it: every control changed,
// then the page validates, writes what it holds and commits, through the real user database
// library on a copy of the sample site. Target: 20 ms including the write.
//
// Run from the build's bin directory (TVUser.so is loaded from beside the program):
//   bin/editor_page_bench
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/module_loader.h"
#include "session/prompter.h"
#include "shell/bound_page.h"
#include "shell/qt_text.h"
#include "store/file_ids.h"
#include "store/key_store_source.h"
#include "store/tvuser_key_store.h"
#include "store/tvuser_loader.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kBindings = 50;

class SilentPrompter : public tv::Prompter {
  public:
    void inform(const std::string&) override {}
    bool ask(const std::string&) override { return true; }
    void fail(const std::string& text) override { throw std::runtime_error(text); }
};

// The first 50 switches, numbers and texts of the main settings file, as check boxes and fields.
std::vector<tv::Binding> fiftyBindings() {
    std::vector<tv::Binding> table;
    for (const tv::SettingDef& def : tv::settingTable()) {
        if (table.size() == kBindings) break;
        if (def.fileId != tv::fileid::kMain) continue;
        if (def.kind == tv::SettingKind::Bool)
            table.push_back(tv::checkBox(def.id, def.key));
        else if (def.kind == tv::SettingKind::Number)
            table.push_back(tv::numberField(def.id, def.key));
        else if (def.kind == tv::SettingKind::Plain)
            table.push_back(tv::textField(def.id, def.key));
    }
    return table;
}

class Site {
  public:
    Site() {
        std::string pattern = (fs::temp_directory_path() / "editor-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        home_ = pattern;
        const fs::path work = home_ / TVUSER_WORK_DIR_NAME;
        fs::create_directory(work);
        for (const auto& entry : fs::directory_iterator(fs::path(TV_FIXTURES_DIR) / "site"))
            fs::copy_file(entry.path(), work / entry.path().filename());
        users_ = std::make_unique<tv::TvUserLibrary>(home_, tv::executableDir());
        if (users_->load() != 0) throw std::runtime_error(users_->lastError());
        keys_ = std::make_unique<tv::TvUserKeyStore>(*users_);
    }
    ~Site() {
        keys_.reset();
        users_.reset();
        std::error_code ignored;
        fs::remove_all(home_, ignored);
    }
    tv::KeyStore& keys() { return *keys_; }

  private:
    fs::path home_;
    std::unique_ptr<tv::TvUserLibrary> users_;
    std::unique_ptr<tv::TvUserKeyStore> keys_;
};

void OkOnAPageOf50Bindings(benchmark::State& state) {
    Site site;
    SilentPrompter prompter;
    const std::vector<tv::Binding> table = fiftyBindings();
    if (table.size() != kBindings) throw std::runtime_error("fewer than 50 settings declared");
    tv::KeyStoreSource source(site.keys());
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tv::BoundPage page(QStringLiteral("Bench"), prompter, source, table);
        page.ensureSetUp();
        ++round;
        for (QCheckBox* box : page.findChildren<QCheckBox*>()) box->toggle();
        for (QLineEdit* edit : page.findChildren<QLineEdit*>())
            edit->setText(QString::number(1000 + round));
        state.ResumeTiming();
        if (!page.apply()) throw std::runtime_error("the page refused its values");
    }
}
BENCHMARK(OkOnAPageOf50Bindings)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
