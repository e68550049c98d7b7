// The account import on the site of a large server (100,000 accounts): 10,000 lines of a text
// file become accounts, with their log and the domain's Everyone list. The database is loaded
// before the clock starts, as it is after a download.
//
// Run from the build's bin directory (TVUser.so and tvserver-sim are looked for beside it):
//   bin/account_import_bench
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <fstream>
#include <memory>
#include <string>

#include "editors/accounts/account_import.h"
#include "loaded_site.h"
#include "store/file_ids.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLines = 10000;

class Silent : public tv::ImportProgress {
    void importing(std::string_view) override {}
    void finishing(std::string_view) override {}
    bool cancelled() override { return false; }
};

void BM_Import10000Accounts(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto site = std::make_unique<tv::bench::LoadedSite>(tv::bench::largeSite());
        const fs::path file = site->home() / "people.txt";
        {
            std::ofstream out(file, std::ios::binary);
            for (int i = 0; i < kLines; ++i)
                out << "Imported Person" << i << ",imported" << i << "\r\n";
        }
        const std::string domain =
            site->store().getString("Domain", "DomainName", "", 0, tv::fileid::kMain);
        site->library().api().TV_UserCount();  // loaded, as after a download
        Silent progress;
        state.ResumeTiming();
        const tv::ImportOutcome outcome =
            tv::importAccounts({file, site->home() / "TXIMPORT.LOG", domain}, site->library(),
                               site->store(), site->work(), progress);
        state.PauseTiming();
        if (!outcome.result || outcome.result->added != kLines)
            state.SkipWithError(("not every account was added: " + outcome.error).c_str());
        site.reset();
        state.ResumeTiming();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_Import10000Accounts)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
