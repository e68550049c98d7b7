// The account database of the user database library at the scale of a large server: 100,000
// accounts, half of them in one secondary domain. Measures reading the database, a lookup by
// address, enumerating every account as the account manager does, and renaming the big
// domain as the secondary-domain editor does; reports the process's peak memory.
//
// Run from the build's bin directory (TVUser.so is loaded from beside the program):
//   bin/tvuser_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <strings.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "generated_accounts.h"
#include "store/tvuser_loader.h"

namespace fs = std::filesystem;

namespace {

constexpr int kAccounts = 100000;
constexpr int kBigDomainAccounts = 50000;
constexpr int kOwnWebRights = 5000;  // accounts of the big domain with rights of their own
const std::string kBigDomain = "big.example.test";
const std::string kRenamedDomain = "renamed.example.test";
const std::vector<std::string> kOtherDomains = {"example.test", "d1.test", "d2.test", "d3.test",
                                                "d4.test",      "d5.test", "d6.test", "d7.test"};

std::string accountAddress(int i) {
    const std::string domain =
        i < kBigDomainAccounts ? kBigDomain
                               : kOtherDomains[static_cast<std::size_t>(i) % kOtherDomains.size()];
    return "user" + std::to_string(i) + "@" + domain;
}

// A program home holding the generated site, with the library loaded for it.
class Site {
  public:
    Site() {
        std::string pattern = (fs::temp_directory_path() / "tvuser-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
        home_ = pattern;
        work_ = home_ / TVUSER_WORK_DIR_NAME;
        fs::create_directory(work_);
        std::string domains;
        for (const std::string& d : kOtherDomains) {
            if (d != "example.test") domains += "[" + d + "]\r\nIP=192.0.2.20\r\n";
        }
        tv::bench::writeText(work_ / "Tervane.ini", "[Domain]\r\nDomainName=example.test\r\n");
        tv::bench::writeText(work_ / "Domains.dat",
                             domains + "[" + kBigDomain + "]\r\nIP=192.0.2.21\r\n");
        tv::bench::writeText(work_ / "WebAcces.dat", "[_Default_]\r\nAccess=YYNNNYNYNNNNNNYNY\r\n");

        library_ = std::make_unique<tv::TvUserLibrary>(home_);
        if (library_->load() != 0) throw std::runtime_error("TVUser.so: " + library_->lastError());
        generate();
        if (api().TV_ReloadUsers() != 1 || api().TV_UserCount() != kAccounts)
            throw std::runtime_error("the generated database did not load");
    }

    ~Site() {
        library_.reset();
        std::error_code ignored;
        fs::remove_all(home_, ignored);
    }

    const tv::TvUserApi& api() const { return library_->api(); }
    fs::path userList() const { return work_ / "UserList.dat"; }

  private:
    void generate() {
        tv::bench::generateAccounts(api(), work_, kAccounts, accountAddress);
        std::string web = "[_Default_]\r\nAccess=YYNNNYNYNNNNNNYNY\r\n";
        for (int i = 0; i < kOwnWebRights; ++i)
            web += "[" + accountAddress(i) + "]\r\nAccess=YYYNNYNYNNNNNNYNY\r\n";
        tv::bench::writeText(work_ / "WebAcces.dat", web);
    }

    fs::path home_;
    fs::path work_;
    std::unique_ptr<tv::TvUserLibrary> library_;
};

Site& site() {
    static Site s;
    return s;
}

void reportPeakMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;  // KB on Linux
}

// Each time as after a download: the file is another than the one last read (a file unchanged
// since is not read again).
void BM_ReloadUsers(benchmark::State& state) {
    const tv::TvUserApi& api = site().api();
    for (auto _ : state) {
        state.PauseTiming();
        fs::last_write_time(site().userList(), fs::file_time_type::clock::now());
        state.ResumeTiming();
        benchmark::DoNotOptimize(api.TV_ReloadUsers());
    }
    state.counters["accounts"] = api.TV_UserCount();
    reportPeakMemory(state);
}
BENCHMARK(BM_ReloadUsers)->Unit(benchmark::kMillisecond);

void BM_GetByEmail(benchmark::State& state) {
    const tv::TvUserApi& api = site().api();
    std::vector<std::string> addresses;
    std::mt19937 random(7);
    for (int i = 0; i < 4096; ++i)
        addresses.push_back(accountAddress(static_cast<int>(random() % kAccounts)));
    std::size_t next = 0;
    for (auto _ : state) {
        const int h = api.TV_GetByEmail(addresses[next++ & 4095].c_str());
        benchmark::DoNotOptimize(h);
        api.TV_GetFree(h);
    }
    reportPeakMemory(state);
}
BENCHMARK(BM_GetByEmail)->Unit(benchmark::kMicrosecond);

// What the account manager reads of every account.
void BM_EnumerateAll(benchmark::State& state) {
    const tv::TvUserApi& api = site().api();
    for (auto _ : state) {
        int account = -1;
        int seen = 0;
        char domain[sizeof(UserInfo::Domain)];
        char mailbox[sizeof(UserInfo::Mailbox)];
        char fullName[sizeof(UserInfo::FullName)];
        char mailDir[sizeof(UserInfo::MailDir)];
        const int search = api.TV_FindFirst(&account);
        for (bool more = search != 0; more; more = api.TV_FindNext(search, &account)) {
            api.TV_GetDomain(account, domain, sizeof domain);
            api.TV_GetMailbox(account, mailbox, sizeof mailbox);
            api.TV_GetFullName(account, fullName, sizeof fullName);
            api.TV_GetMailDir(account, mailDir, sizeof mailDir);
            ++seen;
        }
        api.TV_FindClose(search);
        if (seen != kAccounts) state.SkipWithError("not every account was met");
    }
    reportPeakMemory(state);
}
BENCHMARK(BM_EnumerateAll)->Unit(benchmark::kMillisecond);

// The secondary-domain editor's rename: every account of the domain moves inside one
// enumeration (written when it ends), then the library's leftovers and auto-response domains.
// Iterations rename the domain back and forth.
void BM_RenameDomain(benchmark::State& state) {
    const tv::TvUserApi& api = site().api();
    bool forth = true;
    for (auto _ : state) {
        const std::string& from = forth ? kBigDomain : kRenamedDomain;
        const std::string& to = forth ? kRenamedDomain : kBigDomain;
        int account = -1;
        int moved = 0;
        const int search = api.TV_FindFirst(&account);
        for (bool more = search != 0; more; more = api.TV_FindNext(search, &account)) {
            UserInfo old;
            api.TV_GetUserInfo(account, &old);
            if (strcasecmp(old.Domain, from.c_str()) != 0) continue;
            api.TV_SetDomain(account, to.c_str());
            if (api.TV_ChangeUser(&old, (std::string(old.Mailbox) + "@" + to).c_str(), 1) == 0)
                ++moved;
        }
        api.TV_FindClose(search);
        api.DeleteDomainFromDB(from.c_str());
        api.TV_UpdateAutoRespDomains(from.c_str(), to.c_str());
        if (moved != kBigDomainAccounts) state.SkipWithError("not every account moved");
        forth = !forth;
    }
    reportPeakMemory(state);
}
BENCHMARK(BM_RenameDomain)->Unit(benchmark::kMillisecond)->Iterations(4);

// An import's store and a mass deletion: 10,000 new accounts added in one batch, then deleted in
// one batch (each iteration does both, leaving the database as it was).
void BM_AddThenDeleteBatch(benchmark::State& state) {
    const tv::TvUserApi& api = site().api();
    constexpr int kBatch = 10000;
    std::vector<UserInfo> records(kBatch);
    std::vector<std::string> addresses;
    for (int i = 0; i < kBatch; ++i) {
        UserInfo& r = records[static_cast<std::size_t>(i)];
        api.TV_InitUserInfo(&r);
        const std::string mailbox = "batch" + std::to_string(i);
        tv::setFieldText(r.Mailbox, mailbox);
        tv::setFieldText(r.Domain, "example.test");
        tv::setFieldText(r.Email, mailbox + "@example.test");
        tv::setFieldText(r.FullName, "Batch User " + std::to_string(i));
        tv::setFieldText(r.Password, "secret12");
        tv::setFieldText(r.MailDir, "C:\\TERVANE\\USERS\\example.test\\" + mailbox + "\\");
        addresses.push_back(mailbox + "@example.test");
    }
    std::vector<const char*> names;
    for (const std::string& a : addresses) names.push_back(a.c_str());
    std::vector<int> codes(kBatch);
    for (auto _ : state) {
        if (api.TV_AddUsers(records.data(), kBatch, codes.data()) != kBatch)
            state.SkipWithError("the batch was not stored");
        if (api.TV_DeleteUsers(names.data(), kBatch, TVUSER_PART_ALL) != kBatch)
            state.SkipWithError("the batch was not deleted");
    }
    reportPeakMemory(state);
}
BENCHMARK(BM_AddThenDeleteBatch)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
