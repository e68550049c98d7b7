// The review and the history on a large server (100,000 accounts, 1,000 lists): the change set
// of a few edits against the pristine copy, and a snapshot of a download and of an update, with
// the snapshot's size on disk against the packet's.
#include "session/config_file_kind.h"
#include "session/config_history.h"
#include "session/config_review.h"
#include "session/packet_zip.h"
#include "session/pristine_copy.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "common/atomic_file.h"
#include "loaded_site.h"
#include "platform/file_names.h"

namespace {

namespace fs = std::filesystem;

// A home over a copy of the large site, downloaded as a packet of all its files, and a few
// edits made since.
class ReviewedHome {
  public:
    ReviewedHome() : home_(tv::bench::makeTempDir("review-home-XXXXXX")) {
        fs::copy(tv::bench::largeSite(), work(), fs::copy_options::recursive);
        if (tv::packet::zipFiles((work() / "*").string(), packet()) != tv::packet::kZipOk)
            throw std::runtime_error("zip");
        if (!tv::keepPristineCopy(work(), home_, packet()).empty())
            throw std::runtime_error("pristine");
        editAccounts(100);
        std::ofstream(work() / "Alias.dat", std::ios::app) << "added = alias\r\n";
    }
    ~ReviewedHome() { fs::remove_all(home_); }

    const fs::path& home() const { return home_; }
    fs::path work() const { return home_ / "TVCFGWRK"; }
    fs::path packet() const { return home_ / "Packet.zip"; }

  private:
    // Every thousandth account gets another full name.
    void editAccounts(int count) {
        const fs::path users = tv::findNoCase(work(), "UserList.dat");
        std::string text;
        tv::readWholeFile(users, text);
        std::size_t at = 0;
        for (int i = 0; i < count; ++i) {
            for (int skip = 0; skip < 1000 && at != std::string::npos; ++skip)
                at = text.find('\n', at + 1);
            if (at == std::string::npos) break;
            // The full name is the fourth field.
            std::size_t field = at + 1;
            for (int f = 0; f < 3; ++f) field = text.find('|', field) + 1;
            text.insert(field, "Renamed ");
        }
        tv::replaceFileAtomically(users, text);
    }

    fs::path home_;
};

ReviewedHome& reviewed() {
    static ReviewedHome home;
    return home;
}

void BM_ReviewOfAChangeSet(benchmark::State& state) {
    ReviewedHome& h = reviewed();
    std::size_t files = 0;
    for (auto _ : state) {
        const auto changes = tv::changesSinceDownload(h.home(), h.work());
        files = changes ? changes->files.size() : 0;
        benchmark::DoNotOptimize(changes);
    }
    state.counters["files_changed"] = static_cast<double>(files);
}
BENCHMARK(BM_ReviewOfAChangeSet)->Unit(benchmark::kMillisecond);

// limit_ms is the target; size_ratio is the snapshot's size on disk over its packet's (the
// download's, or the upload's archive).
void snapshotBench(benchmark::State& state, tv::Snapshot::Kind kind,
                   const std::vector<fs::path>* files, const fs::path& archive) {
    ReviewedHome& h = reviewed();
    for (auto _ : state) {
        const std::string error =
            tv::addSnapshot(h.home(), kind, "192.0.2.1", "admin", archive, files, {3, 0});
        if (!error.empty()) state.SkipWithError(error.c_str());
    }
    const auto newest = tv::listSnapshots(h.home()).front();
    state.counters["size_ratio"] =
        static_cast<double>(newest.bytes) / static_cast<double>(fs::file_size(archive));
    state.counters["limit_ms"] = 100;
}

void BM_SnapshotOfADownload(benchmark::State& state) {
    snapshotBench(state, tv::Snapshot::Kind::Download, nullptr,
                  tv::downloadedPacket(reviewed().home()));
}
BENCHMARK(BM_SnapshotOfADownload)->Unit(benchmark::kMillisecond);

// The upload's archive holds what the work directory holds: every entry is checked, none
// compressed again.
void BM_SnapshotOfAnUpdate(benchmark::State& state) {
    ReviewedHome& h = reviewed();
    const fs::path upload = h.home() / "upload.zip";
    if (!fs::exists(upload)) tv::packet::zipFiles((h.work() / "*").string(), upload);
    const auto files = tv::configurationFiles(h.work());
    snapshotBench(state, tv::Snapshot::Kind::Update, &files, upload);
}
BENCHMARK(BM_SnapshotOfAnUpdate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
