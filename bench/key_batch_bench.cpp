// Batched key writes through the user database library, as the program makes them: the
// after-download normalisation on the sample site and on a generated 100,000-account site
// (target: 50 ms each), and 50 key writes in one batch on the generated site's main settings
// file, then the commit (target: well under 20 ms). Every iteration starts from the files as
// downloaded, put back while the clock is stopped.
//
// Run from the build's bin directory (TVUser.so and tvserver-sim are looked for beside it):
//   bin/key_batch_bench
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "loaded_site.h"
#include "platform/profile.h"
#include "store/file_ids.h"
#include "store/settings.h"
#include "store/settings_table.h"
#include "store/tvuser_key_store.h"
#include "store/tvuser_loader.h"

namespace fs = std::filesystem;

namespace {

constexpr int kBatchWrites = 50;

// A loaded copy of a site whose settings files can be put back as downloaded.
class Site {
  public:
    explicit Site(const fs::path& source) : site_(source) {
        for (const tv::SettingDef& def : tv::settingTable())
            written_.insert(store().path(def.fileId));
        written_.insert(store().path(tv::fileid::kMain));
        fs::create_directory(pristine_);
        for (const fs::path& file : written_) {
            if (fs::exists(file)) fs::copy_file(file, pristine_ / file.filename());
        }
    }
    // Puts back the files as downloaded; one the download did not bring goes again.
    void restore() {
        for (const fs::path& file : written_) {
            const fs::path saved = pristine_ / file.filename();
            if (fs::exists(saved))
                fs::copy_file(saved, file, fs::copy_options::overwrite_existing);
            else
                fs::remove(file);
        }
    }

    tv::KeyStore& store() { return site_.store(); }

  private:
    tv::bench::LoadedSite site_;
    fs::path pristine_ = site_.home() / "pristine";
    std::set<fs::path> written_;  // the files the settings live in
};

void normalize(benchmark::State& state, const fs::path& source) {
    Site site(source);
    tv::Settings settings(site.store());
    for (auto _ : state) {
        state.PauseTiming();
        site.restore();
        state.ResumeTiming();
        if (!settings.normalizeAfterDownload()) state.SkipWithError("a file was not written");
    }
}

void BM_NormalizeSampleSite(benchmark::State& state) {
    normalize(state, fs::path(TV_FIXTURES_DIR) / "site");
}
BENCHMARK(BM_NormalizeSampleSite)->Unit(benchmark::kMillisecond);

void BM_NormalizeLargeSite(benchmark::State& state) {
    normalize(state, tv::bench::largeSite());
}
BENCHMARK(BM_NormalizeLargeSite)->Unit(benchmark::kMillisecond);

// Existing keys spread over the main settings file, each given a value it does not hold.
void BM_FiftyWritesInOneBatch(benchmark::State& state) {
    Site site(tv::bench::largeSite());
    tv::KeyStore& store = site.store();
    const fs::path mainFile = store.path(tv::fileid::kMain);
    std::vector<std::pair<std::string, std::string>> keys;
    for (const std::string& section : tv::profile::sectionNames(mainFile)) {
        const std::vector<std::string> names = tv::profile::keyNames(mainFile, section);
        if (!names.empty()) keys.emplace_back(section, names.front());
    }
    for (std::size_t i = 0; keys.size() < kBatchWrites; ++i)
        keys.emplace_back(keys[i % keys.size()].first, "BenchKey" + std::to_string(i));
    keys.resize(kBatchWrites);
    state.counters["file_KB"] = static_cast<double>(fs::file_size(mainFile)) / 1024.0;

    for (auto _ : state) {
        state.PauseTiming();
        site.restore();
        state.ResumeTiming();
        store.beginBatch();
        bool written = true;
        for (const auto& [section, key] : keys)
            written = store.setString(section, key, "bench value", tv::fileid::kMain) && written;
        if (!store.commitBatch().empty() || !written) state.SkipWithError("not written");
    }
}
BENCHMARK(BM_FiftyWritesInOneBatch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
