#pragma once
// Earlier configurations: every download (as loaded) and every accepted update (the files it
// uploaded) is kept as a snapshot in the application home, a zip archive with its time, host
// and logon name, the oldest dropped beyond a number or a total size. A snapshot can be
// compared with the work directory or another snapshot, and restored into the work directory,
// to be reviewed and uploaded as any other change.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "session/change_set.h"

namespace tv {

inline constexpr std::size_t kDefaultHistoryCount = 20;

struct HistoryLimits {
    std::size_t count = kDefaultHistoryCount;  // snapshots kept; at least the newest one
    std::uintmax_t bytes = 0;                  // of all snapshots together; 0 for no bound
};

struct Snapshot {
    enum class Kind { Download, Update };
    int number = 0;  // increasing with each snapshot, never reused
    Kind kind = Kind::Download;
    std::string time;  // local time, "yyyy-MM-dd HH:mm:ss"
    std::string host;
    std::string logon;
    std::uintmax_t bytes = 0;  // on disk
    std::filesystem::path archive;
};

const char* snapshotKindName(Snapshot::Kind kind);  // "download", "update"

std::filesystem::path historyDirectory(const std::filesystem::path& home);

// Newest first.
std::vector<Snapshot> listSnapshots(const std::filesystem::path& home);
std::optional<Snapshot> findSnapshot(const std::filesystem::path& home, int number);

// Keeps a copy of archive (the downloaded packet, or an upload's archive) as a new snapshot:
// with files given, brought in line with them; without, its configuration files as they are
// (a download is kept as the server sent it: the program's own changes while loading it are
// made again after a restore). Then drops the oldest snapshots beyond limits. Returns an empty
// string on success, else what went wrong.
std::string addSnapshot(const std::filesystem::path& home, Snapshot::Kind kind,
                        const std::string& host, const std::string& logon,
                        const std::filesystem::path& archive,
                        const std::vector<std::filesystem::path>* files, HistoryLimits limits);

// Where an upload's archive waits until the server has accepted it.
std::filesystem::path pendingUpload(const std::filesystem::path& home);

// The snapshot's files unpacked into dir; an empty string on success.
std::string unpackSnapshot(const Snapshot& snapshot, const std::filesystem::path& dir);

// Snapshot -> work directory (for an update's snapshot, only the files it carried), and
// older -> newer snapshot.
std::optional<ChangeSet> compareWithWork(const Snapshot& snapshot,
                                         const std::filesystem::path& workDir);
std::optional<ChangeSet> compareSnapshots(const Snapshot& older, const Snapshot& newer);

// Puts the snapshot's files into the work directory, all of them or none. A download's snapshot
// is a whole configuration: configuration files it does not hold are removed as well. Refused
// when the work directory holds the download of another host. An empty string on success.
std::string restoreSnapshot(const Snapshot& snapshot, const std::filesystem::path& workDir);

}  // namespace tv
