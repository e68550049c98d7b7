// Profile reads and writes on a 5,000-entry file (100 sections of 50 keys). The target: 300
// reads of different keys, each with its check of the file on disk, in well under 5 ms.
// BM_Stat300 is the floor those reads stand on: the same 300 checks of the file alone.
#include "platform/profile.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kSections = 100;
constexpr int kKeys = 50;
constexpr int kReads = 300;

class BenchFile {
  public:
    BenchFile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "profile_bench_XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        file_ = dir_ / "bench.ini";
        std::ofstream out(file_, std::ios::binary);
        for (int s = 0; s < kSections; ++s) {
            out << "[Section" << s << "]\r\n";
            for (int k = 0; k < kKeys; ++k) {
                out << "Key" << k << "=Value of key " << k << " in section " << s << "\r\n";
            }
            out << "\r\n";
        }
    }
    ~BenchFile() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& path() const { return file_; }

  private:
    std::filesystem::path dir_;
    std::filesystem::path file_;
};

const BenchFile& benchFile() {
    static BenchFile file;
    return file;
}

// Different keys spread over the whole file, written as a caller would (other letter case).
std::vector<std::pair<std::string, std::string>> readKeys() {
    std::vector<std::pair<std::string, std::string>> keys;
    for (int i = 0; i < kReads; ++i) {
        int s = (i * 37) % kSections;
        int k = (i * 11) % kKeys;
        keys.emplace_back("SECTION" + std::to_string(s), "key" + std::to_string(k));
    }
    return keys;
}

void BM_GetString300(benchmark::State& state) {
    const auto& file = benchFile().path();
    const auto keys = readKeys();
    tv::profile::clearCache();
    tv::profile::getString(file, "Section0", "Key0");
    for (auto _ : state) {
        for (const auto& [section, key] : keys) {
            benchmark::DoNotOptimize(tv::profile::getString(file, section, key, "", 255));
        }
    }
    state.counters["reads/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kReads,
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GetString300)->Unit(benchmark::kMicrosecond);

void BM_Stat300(benchmark::State& state) {
    const auto& file = benchFile().path();
    for (auto _ : state) {
        for (int i = 0; i < kReads; ++i) {
            struct stat st {};
            benchmark::DoNotOptimize(::stat(file.c_str(), &st));
        }
    }
}
BENCHMARK(BM_Stat300)->Unit(benchmark::kMicrosecond);

// First read of the file: read and parse 5,000 lines and build the indexes.
void BM_FirstRead(benchmark::State& state) {
    const auto& file = benchFile().path();
    for (auto _ : state) {
        tv::profile::clearCache();
        benchmark::DoNotOptimize(tv::profile::getString(file, "Section99", "Key49"));
    }
}
BENCHMARK(BM_FirstRead)->Unit(benchmark::kMicrosecond);

// A changed value: edit the text, replace the file (flushed to disk) and re-index it.
void BM_WriteString(benchmark::State& state) {
    const auto& file = benchFile().path();
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        if (!tv::profile::writeString(file, "Section50", "Key25", flip ? "one" : "two")) {
            state.SkipWithError("write failed");
        }
    }
}
BENCHMARK(BM_WriteString)->Unit(benchmark::kMicrosecond);

// The same value again: found equal, nothing written.
void BM_WriteUnchanged(benchmark::State& state) {
    const auto& file = benchFile().path();
    tv::profile::writeString(file, "Section50", "Key25", "same");
    for (auto _ : state) {
        benchmark::DoNotOptimize(tv::profile::writeString(file, "Section50", "Key25", "same"));
    }
}
BENCHMARK(BM_WriteUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
