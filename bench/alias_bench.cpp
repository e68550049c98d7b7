// Resolving an address through a table of 10,000 aliases (the account editor's forwarding
// check). The target: well under 1 ms per address. BM_NaiveScan is the reference: the same
// walk taking every line apart and trying it with the wildcard match, as it goes.
#include "common/strings.h"
#include "common/wildcard.h"
#include "editors/rules/alias_file.h"
#include "editors/rules/alias_rules.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kLines = 10000;
constexpr std::size_t kRoom = 256;

// Mostly plain aliases, one wildcard line in a hundred; the address asked for matches a
// wildcard line early on and then a plain line at the very end.
std::vector<std::string> mixedTable() {
    std::vector<std::string> lines;
    char line[128];
    for (int i = 0; i < kLines - 1; ++i) {
        if (i % 100 == 50)
            std::snprintf(line, sizeof line, "*@dept%04d.example.test = *@staff%04d.example.test",
                          i, i);
        else
            std::snprintf(line, sizeof line, "user%05d@example.test = mailbox%05d@example.test", i,
                          i);
        lines.emplace_back(line);
    }
    lines.emplace_back("sam@staff0050.example.test = samuel@example.test");
    return lines;
}

// Every line a wildcard line: what the index cannot shorten.
std::vector<std::string> wildcardTable() {
    std::vector<std::string> lines;
    char line[128];
    for (int i = 0; i < kLines; ++i) {
        std::snprintf(line, sizeof line, "*@host%05d.example.test = *@new%05d.example.test", i, i);
        lines.emplace_back(line);
    }
    return lines;
}

class NoOwners : public tv::AliasDirectory {
  public:
    bool accountExists(std::string_view) override { return false; }
    bool listExists(std::string_view) override { return false; }
    void deleteFromAddressBook(std::string_view) override {}
    std::vector<tv::AccountName> accounts() override { return {}; }
};

// The alias file in a temporary directory; every other setting reads as its default.
class AliasFileStore : public tv::KeyStore {
  public:
    explicit AliasFileStore(const std::vector<std::string>& lines) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "alias_bench_XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        if (!tv::writeAliasFile(*this, lines).empty()) std::abort();
    }
    ~AliasFileStore() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    std::string getString(std::string_view, std::string_view, std::string_view def, std::size_t,
                          int) override {
        return std::string(def);
    }
    bool setString(std::string_view, std::string_view, std::string_view, int) override {
        return true;
    }
    bool getBool(std::string_view, std::string_view, bool def, int) override { return def; }
    bool setBool(std::string_view, std::string_view, bool, int) override { return true; }
    int getInt(std::string_view, std::string_view, int def, int) override { return def; }
    bool deleteKey(std::string_view, std::string_view, int) override { return true; }
    bool deleteSection(std::string_view, int) override { return true; }
    bool renameSection(std::string_view, std::string_view, int) override { return true; }
    void beginBatch() override {}
    std::vector<std::string> commitBatch() override { return {}; }
    std::vector<std::string> sectionNames(int) override { return {}; }
    std::vector<std::string> getNumbered(std::string_view, std::string_view, std::size_t,
                                         std::size_t, int) override {
        return {};
    }
    bool setNumbered(std::string_view, std::string_view, std::span<const std::string>,
                     int) override {
        return true;
    }
    std::string path(int) override { return (dir_ / "Alias.dat").string(); }

  private:
    std::filesystem::path dir_;
};

void BM_ResolveMixed(benchmark::State& state) {
    const tv::AliasResolver resolver(mixedTable(), true);
    NoOwners directory;
    for (auto _ : state)
        benchmark::DoNotOptimize(resolver.resolve("sam@dept0050.example.test", kRoom, directory));
    if (resolver.resolve("sam@dept0050.example.test", kRoom, directory) != "samuel@example.test")
        state.SkipWithError("wrong result");
}
BENCHMARK(BM_ResolveMixed)->Unit(benchmark::kMicrosecond);

void BM_ResolveAllWildcards(benchmark::State& state) {
    const tv::AliasResolver resolver(wildcardTable(), true);
    NoOwners directory;
    for (auto _ : state)
        benchmark::DoNotOptimize(resolver.resolve("sam@host09999.example.test", kRoom, directory));
    if (resolver.resolve("sam@host09999.example.test", kRoom, directory) !=
        "sam@new09999.example.test")
        state.SkipWithError("wrong result");
}
BENCHMARK(BM_ResolveAllWildcards)->Unit(benchmark::kMicrosecond);

// What the account editor pays once per check: reading the file, taking its lines apart,
// resolving. The two parts of the load follow.
void BM_LoadAndResolve(benchmark::State& state) {
    AliasFileStore store(mixedTable());
    NoOwners directory;
    for (auto _ : state) {
        const tv::AliasResolver resolver = tv::AliasResolver::load(store);
        benchmark::DoNotOptimize(resolver.resolve("sam@dept0050.example.test", kRoom, directory));
    }
}
BENCHMARK(BM_LoadAndResolve)->Unit(benchmark::kMicrosecond);

void BM_ReadFile(benchmark::State& state) {
    AliasFileStore store(mixedTable());
    for (auto _ : state) benchmark::DoNotOptimize(tv::readAliasFile(store));
}
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMicrosecond);

void BM_Prepare(benchmark::State& state) {
    const std::vector<std::string> lines = mixedTable();
    for (auto _ : state) {
        std::vector<std::string> copy = lines;  // the resolver owns its lines
        benchmark::DoNotOptimize(tv::AliasResolver(std::move(copy), true));
    }
}
BENCHMARK(BM_Prepare)->Unit(benchmark::kMicrosecond);

// The reference: every line split and matched in turn.
std::string naiveResolve(const std::vector<std::string>& lines, std::string address) {
    for (const std::string& line : lines) {
        if (!tv::wildcardMatch(tv::trim(tv::aliasBeforeLastEquals(line)), address)) continue;
        const std::string actual = tv::trim(tv::textAfter(line, '='));
        if (actual.find('*') == std::string::npos) return actual;
        std::string result;
        for (char c : tv::cutAtFirst(actual, '@'))
            result += c == '*' ? tv::cutAtFirst(address, '@') : std::string(1, c);
        result += '@';
        for (char c : tv::textAfter(actual, '@'))
            result += c == '*' ? tv::textAfter(address, '@') : std::string(1, c);
        address = result;
    }
    return address;
}

void BM_NaiveScan(benchmark::State& state) {
    const std::vector<std::string> lines = mixedTable();
    for (auto _ : state) benchmark::DoNotOptimize(naiveResolve(lines, "sam@dept0050.example.test"));
    if (naiveResolve(lines, "sam@dept0050.example.test") != "samuel@example.test")
        state.SkipWithError("wrong result");
}
BENCHMARK(BM_NaiveScan)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
