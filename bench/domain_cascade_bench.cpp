// The secondary domain cascades on the simulator's large site (100,000 accounts, 1,000 lists)
// through the real libraries: renaming a domain of 50,000 accounts with every cascade (accounts,
// domains file, aliases, auto-response lists, list files and member lines, MultiFetch entries;
// target: 2 s), and removing a domain of 1,000 accounts with its list and alias cascades
// (target: 1 s). Each iteration works on a fresh copy of the prepared site, copied off the clock.
//
// Run from the build's bin directory (TVUser.so, TVList.so and tvserver-sim beside it):
//   bin/domain_cascade_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "editors/domains/domain_cascade.h"
#include "generated_accounts.h"
#include "loaded_site.h"
#include "session/program_libraries.h"
#include "store/file_ids.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRenamedAccounts = 50000;
constexpr int kRemovedAccounts = 1000;
// Traces of the domain's accounts in the other files: one account in `kEvery` has an alias, a
// MultiFetch entry and a member line in one of the first `kLists` lists.
constexpr int kEvery = 10;
constexpr int kLists = 100;

std::string address(const char* domain, int i) {
    return "user" + std::to_string(i) + "@" + domain;
}

void append(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

// The large site with `count` more accounts at `domain`, its section, its traces and three lists
// of its own.
class PreparedSite {
  public:
    PreparedSite(const char* domain, int count) : site_(tv::bench::largeSite()) {
        const fs::path work = site_.work();
        tv::bench::generateAccounts(site_.library().api(), work, count,
                                    [domain](int i) { return address(domain, i); });
        if (!site_.store().setString(domain, "IP", "192.0.2.99", tv::fileid::kDomains))
            throw std::runtime_error("the domains file was not written");
        std::vector<fs::path> lists;
        for (const auto& entry : fs::directory_iterator(work))
            if (entry.path().extension() == ".grp" && lists.size() < kLists)
                lists.push_back(entry.path());
        std::string aliases, multiFetch;
        for (int i = 0; i < count; i += kEvery) {
            aliases +=
                "alias" + std::to_string(i) + "@" + domain + " = " + address(domain, i) + "\r\n";
            multiFetch += address(domain, i) + ", pop.example.net, u" + std::to_string(i) +
                          ", -pw, Yes, No, No\r\n";
            append(lists[static_cast<std::size_t>(i / kEvery) % lists.size()],
                   address(domain, i) + " Member " + std::to_string(i) + "\r\n");
        }
        append(site_.store().path(tv::fileid::kAliases), aliases);
        append(site_.store().path(tv::fileid::kMultiFetch), multiFetch);
        const fs::path model = lists.front();
        for (const char* list : {"news", "staff", "Everyone"})
            fs::copy_file(model, work / (std::string(list) + "@" + domain + ".grp"));
    }
    fs::path work() const { return site_.work(); }

  private:
    tv::bench::LoadedSite site_;
};

// A fresh copy of a prepared site with both libraries loaded for it.
class Fresh {
  public:
    explicit Fresh(const PreparedSite& source) : home_(tv::bench::makeTempDir("domains-XXXXXX")) {
        fs::copy(source.work(), home_ / TVUSER_WORK_DIR_NAME, fs::copy_options::recursive);
        if (libraries_.user().load() != 0)
            throw std::runtime_error("TVUser.so: " + libraries_.user().lastError());
        if (libraries_.list().load() != 0)
            throw std::runtime_error("TVList.so: " + libraries_.list().lastError());
        libraries_.user().api().TV_UserCount();  // the database is read off the clock
    }
    ~Fresh() {
        libraries_.unloadAll();
        std::error_code ignored;
        fs::remove_all(home_, ignored);
    }
    tv::DomainCascade cascade() {
        return tv::DomainCascade(keys_, home_ / TVUSER_WORK_DIR_NAME, libraries_);
    }
    int accountsAt(const std::string& probe) {
        const tv::TvUserApi& api = libraries_.user().api();
        const int account = api.TV_GetByEmail(probe.c_str());
        if (account < 0) return 0;
        api.TV_GetFree(account);
        return 1;
    }

  private:
    fs::path home_;
    tv::ProgramLibraries libraries_{home_};
    tv::TvUserKeyStore keys_{libraries_.user()};
};

void runOnFreshCopies(benchmark::State& state, const PreparedSite& source,
                      const std::function<std::string(tv::DomainCascade&)>& change,
                      const std::function<bool(Fresh&)>& done) {
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_unique<Fresh>(source);
        tv::DomainCascade cascade = fresh->cascade();
        state.ResumeTiming();
        const std::string error = change(cascade);
        state.PauseTiming();
        if (!error.empty() || !done(*fresh)) {
            state.SkipWithError(("the change was not made: " + error).c_str());
            break;
        }
        fresh.reset();
        state.ResumeTiming();
    }
}

void BM_RenameDomainOf50000Accounts(benchmark::State& state) {
    static const PreparedSite source("bulk.example.net", kRenamedAccounts);
    runOnFreshCopies(
        state, source,
        [](tv::DomainCascade& c) { return c.rename("bulk.example.net", "renamed.example.net"); },
        [](Fresh& f) {
            return f.accountsAt(address("renamed.example.net", kRenamedAccounts - 1)) == 1 &&
                   f.accountsAt(address("bulk.example.net", 0)) == 0;
        });
}
BENCHMARK(BM_RenameDomainOf50000Accounts)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RemoveDomainOf1000Accounts(benchmark::State& state) {
    static const PreparedSite source("small.example.net", kRemovedAccounts);
    runOnFreshCopies(
        state, source, [](tv::DomainCascade& c) { return c.remove("small.example.net", false); },
        [](Fresh& f) { return f.accountsAt(address("small.example.net", 0)) == 0; });
}
BENCHMARK(BM_RemoveDomainOf1000Accounts)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
