// Throughput of the packet text form: in memory and between files.
#include "session/packet_codec.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

// The generator is seeded with the size, so a given size always yields the same bytes, and the
// encode and decode runs of one size work on the same data.
std::string randomBytes(std::size_t size) {
    std::mt19937_64 rng(size);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

void BM_EncodeText(benchmark::State& state) {
    // range(0) is 64 KiB or 8 MiB, as the Arg calls below give.
    const std::string bytes = randomBytes(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(tv::packet::encodeText(bytes));
    // Throughput is counted in raw bytes, not in the longer text form.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EncodeText)->Arg(64 << 10)->Arg(8 << 20);

void BM_DecodeText(benchmark::State& state) {
    // The text is encoded once before the loop, so only decoding is timed.
    const std::string text =
        tv::packet::encodeText(randomBytes(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(tv::packet::decodeText(text));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DecodeText)->Arg(64 << 10)->Arg(8 << 20);

// A scratch folder holding one packet of the given size and its text form.
class PacketFiles {
  public:
    // Writes the raw packet and its encoded text into a fresh mkdtemp folder; if the folder cannot
    // be made, the run aborts. The destructor removes the folder and both files.
    explicit PacketFiles(std::size_t size) {
        std::string pattern = (fs::temp_directory_path() / "packet_bench_XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        const std::string bytes = randomBytes(size);
        std::ofstream(zip(), std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(size));
        const std::string lines = tv::packet::encodeText(bytes);
        std::ofstream(text(), std::ios::binary)
            .write(lines.data(), static_cast<std::streamsize>(lines.size()));
    }
    ~PacketFiles() { fs::remove_all(dir_); }
    PacketFiles(const PacketFiles&) = delete;
    PacketFiles& operator=(const PacketFiles&) = delete;

    fs::path zip() const { return dir_ / "packet.zip"; }
    fs::path text() const { return dir_ / "packet.XXX"; }
    fs::path output() const { return dir_ / "out"; }

  private:
    fs::path dir_;
};

void BM_EncodeFile(benchmark::State& state) {
    const PacketFiles files(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        fs::remove(files.output());  // the encoder appends
        // Each iteration encodes the whole 8 MiB or 64 MiB file, after the remove above so that
        // every run writes the output from empty.
        if (!tv::packet::encodeFile(files.zip(), files.output()))
            state.SkipWithError("encode failed");
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EncodeFile)->Arg(8 << 20)->Arg(64 << 20)->Unit(benchmark::kMillisecond);

void BM_DecodeFile(benchmark::State& state) {
    const PacketFiles files(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        fs::remove(files.output());  // else the decoder picks a new name each time
        std::ifstream in(files.text(), std::ios::binary);
        // decodeStream takes the path by reference and may change it, so it starts from the same
        // name on each iteration.
        fs::path output = files.output();
        if (!tv::packet::decodeStream(in, tv::packet::kBoundary, output))
            state.SkipWithError("decode failed");
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DecodeFile)->Arg(8 << 20)->Arg(64 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
