/*
 * Keeps earlier configurations as numbered snapshots in the history directory of the home, each a
 * zip archive beside an INI description of kind, time, host and logon. addSnapshot copies an
 * archive in, trims it, writes the description atomically and then prunes the oldest through
 * dropBeyond. listSnapshots rebuilds the list from the descriptions whose archive exists, newest
 * first. Comparisons and restores go through withUnpacked, which unpacks a snapshot into a
 * temporary directory that lives only while its callback runs.
 */
#include "session/config_history.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <algorithm>
#include <charconv>
#include <system_error>

#include "common/atomic_file.h"
#include "platform/app_home.h"
#include "platform/file_names.h"
#include "platform/profile.h"
#include "session/config_file_kind.h"
#include "session/logon_info.h"
#include "session/packet_zip.h"

namespace tv {
namespace fs = std::filesystem;

namespace {

constexpr const char* kHistoryName = "history";
// Its stem "upload" is not a number, so numberOf rejects it: the pending upload is never listed as
// a snapshot and never raises the next snapshot number.
constexpr const char* kPendingName = "upload.pending";
constexpr const char* kSection = "Snapshot";
// Snapshot files are "<number>.zip" beside "<number>.ini"; the archive is written first, so a
// snapshot without its description was never completed and is not listed.
constexpr const char* kArchiveExtension = ".zip";
constexpr const char* kInfoExtension = ".ini";

// The whole stem must be a positive decimal int: "12.ini" and "012.zip" both give 12, while "0",
// "-3", "12a" or a number too large for int give nothing.
std::optional<int> numberOf(const fs::path& file) {
    const std::string stem = file.stem().string();
    int number = 0;
    const auto [end, error] = std::from_chars(stem.data(), stem.data() + stem.size(), number);
    if (error != std::errc() || end != stem.data() + stem.size() || number <= 0)
        return std::nullopt;
    return number;
}

fs::path snapshotFile(const fs::path& home, int number, const char* extension) {
    return historyDirectory(home) / (std::to_string(number) + extension);
}

void removeSnapshot(const Snapshot& s) {
    std::error_code ec;
    fs::remove(s.archive, ec);
    fs::path info = s.archive;
    fs::remove(info.replace_extension(kInfoExtension), ec);
}

// listSnapshots is newest first, so i is the rank from the newest. A count of 0 still keeps one,
// and the byte bound never removes the newest. total keeps growing past removed snapshots: with
// bytes 100 and sizes 60, 50, 10, the totals 60, 110, 120 keep the first and remove the other two.
void dropBeyond(const fs::path& home, HistoryLimits limits) {
    const std::vector<Snapshot> snapshots = listSnapshots(home);
    std::uintmax_t total = 0;
    for (std::size_t i = 0; i < snapshots.size(); ++i) {
        total += snapshots[i].bytes;
        const bool over = i >= std::max<std::size_t>(limits.count, 1) ||
                          (i > 0 && limits.bytes > 0 && total > limits.bytes);
        if (over) removeSnapshot(snapshots[i]);
    }
}

// A value of the description file on one line.
std::string oneLine(std::string text) {
    // A CR or LF in a host or logon name would start a new line, and so a new key, in the
    // description file.
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    return text;
}

// Overwrites an existing target, then narrows it to owner read and write; only a failed copy is
// reported, not a failed permission change.
std::string copyInto(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) return "Could not copy " + from.string() + ": " + ec.message();
    fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, ec);
    return {};
}

// Unpacks into a scratch directory and hands its path to `use`.
template <typename Use>
auto withUnpacked(const Snapshot& snapshot, Use use) -> decltype(use(fs::path())) {
    // QTemporaryDir removes its directory on destruction, so the unpacked files exist only while
    // use runs; use must return a std::optional, as both failures give nullopt.
    const QTemporaryDir scratch;
    if (!scratch.isValid()) return std::nullopt;
    const fs::path dir = scratch.path().toStdString();
    if (!unpackSnapshot(snapshot, dir).empty()) return std::nullopt;
    return use(dir);
}

}  // namespace

const char* snapshotKindName(Snapshot::Kind kind) {
    return kind == Snapshot::Kind::Update ? "update" : "download";
}

fs::path historyDirectory(const fs::path& home) {
    return home / kHistoryName;
}

fs::path pendingUpload(const fs::path& home) {
    return historyDirectory(home) / kPendingName;
}

// A missing history directory yields an empty list. Only descriptions with a numeric stem count,
// and only when the archive of that number has a size; a Kind other than "update" reads as a
// download.
std::vector<Snapshot> listSnapshots(const fs::path& home) {
    std::vector<Snapshot> snapshots;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(historyDirectory(home), ec)) {
        const fs::path& info = entry.path();
        const auto number = numberOf(info);
        if (info.extension() != kInfoExtension || !number) continue;
        Snapshot s;
        s.number = *number;
        s.archive = snapshotFile(home, *number, kArchiveExtension);
        s.bytes = fs::file_size(s.archive, ec);
        if (ec) continue;
        s.kind =
            profile::getString(info, kSection, "Kind") == snapshotKindName(Snapshot::Kind::Update)
                ? Snapshot::Kind::Update
                : Snapshot::Kind::Download;
        s.time = profile::getString(info, kSection, "Time");
        s.host = profile::getString(info, kSection, "Host");
        s.logon = profile::getString(info, kSection, "Logon");
        snapshots.push_back(std::move(s));
    }
    std::sort(snapshots.begin(), snapshots.end(),
              [](const Snapshot& a, const Snapshot& b) { return a.number > b.number; });
    return snapshots;
}

std::optional<Snapshot> findSnapshot(const fs::path& home, int number) {
    for (Snapshot& s : listSnapshots(home))
        if (s.number == number) return std::move(s);
    return std::nullopt;
}

std::string addSnapshot(const fs::path& home, Snapshot::Kind kind, const std::string& host,
                        const std::string& logon, const fs::path& archive,
                        const std::vector<fs::path>* files, HistoryLimits limits) {
    const fs::path dir = historyDirectory(home);
    if (!ensurePrivateDirectory(dir)) return "Could not create " + dir.string();
    // One above the highest numbered entry of either extension, so an archive left without its
    // description is never written over: with 3.zip, 3.ini and 5.zip present the new snapshot is
    // 6, and an empty directory gives 1.
    int number = 1;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (const auto n = numberOf(entry.path())) number = std::max(number, *n + 1);

    const fs::path target = snapshotFile(home, number, kArchiveExtension);
    if (std::string error = copyInto(archive, target); !error.empty()) return error;
    // With a file list the copy is brought in line with it by refreshArchive; without one, every
    // entry whose name isConfigurationFile rejects is removed.
    const int result = files ? packet::refreshArchive(target, *files)
                             : packet::removeEntries(target, [](std::string_view name) {
                                   return !isConfigurationFile(name);
                               });
    if (result != packet::kZipOk) {
        fs::remove(target, ec);
        return "Could not write " + target.string() + ", err: " + std::to_string(result);
    }
    const std::string time =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    const std::string info = std::string("[") + kSection + "]\r\nKind=" + snapshotKindName(kind) +
                             "\r\nTime=" + time + "\r\nHost=" + oneLine(host) +
                             "\r\nLogon=" + oneLine(logon) + "\r\n";
    // Written only after the archive is complete, so a description appears only beside a finished
    // archive; listSnapshots reads it back through profile::getString.
    if (std::string error =
            replaceFileAtomically(snapshotFile(home, number, kInfoExtension), info, 0600);
        !error.empty()) {
        fs::remove(target, ec);
        return error;
    }
    // The new snapshot has the highest number, so it ranks first and is never dropped here.
    dropBeyond(home, limits);
    return {};
}

std::string unpackSnapshot(const Snapshot& snapshot, const fs::path& dir) {
    const int result = packet::unzipTo(snapshot.archive, dir);
    return result == packet::kZipOk ? std::string()
                                    : "Could not unpack " + snapshot.archive.string() +
                                          ", err: " + std::to_string(result);
}

std::optional<ChangeSet> compareWithWork(const Snapshot& snapshot, const fs::path& workDir) {
    return withUnpacked(snapshot, [&](const fs::path& dir) -> std::optional<ChangeSet> {
        ChangeSet changes = compareDirectories(dir, workDir);
        // An update's snapshot carries only the files it uploaded, so changes of kind Added are
        // left out.
        if (snapshot.kind == Snapshot::Kind::Update)
            std::erase_if(changes.files,
                          [](const FileChange& f) { return f.kind == FileChange::Kind::Added; });
        return changes;
    });
}

std::optional<ChangeSet> compareSnapshots(const Snapshot& older, const Snapshot& newer) {
    return withUnpacked(older, [&](const fs::path& before) {
        // Both snapshots are unpacked at the same time into two scratch directories; either
        // failing gives nullopt.
        return withUnpacked(newer, [&](const fs::path& after) -> std::optional<ChangeSet> {
            return compareDirectories(before, after);
        });
    });
}

// Without a readable session file there is no host to check and the restore goes on; hosts are
// compared as exact strings.
std::string restoreSnapshot(const Snapshot& snapshot, const fs::path& workDir) {
    // The next update would send another server's configuration to this one.
    if (const auto session = session_file::read(workDir); session && session->host != snapshot.host)
        return "Snapshot " + std::to_string(snapshot.number) + " was taken from " + snapshot.host +
               "; the work directory holds the configuration of " + session->host + ".";
    const std::optional<std::string> result =
        withUnpacked(snapshot, [&](const fs::path& dir) -> std::optional<std::string> {
            std::vector<FileReplacement> replacements;
            for (const fs::path& file : configurationFiles(dir)) {
                FileReplacement& r = replacements.emplace_back();
                // findNoCase makes the target the work file of that name in any case, so that file
                // is replaced rather than joined by a second spelling.
                r.target = findNoCase(workDir, file.filename().string());
                // Every file is read before anything is written, so a read failure leaves the work
                // directory untouched.
                if (!readWholeFile(file, r.content)) return "Could not read " + file.string();
            }
            if (std::string error = replaceFilesAtomically(replacements, 0600); !error.empty())
                return error;
            if (snapshot.kind != Snapshot::Kind::Download) return std::string();
            std::error_code ec;
            // Removal runs only after the replacement succeeded; failures to remove are ignored.
            for (const fs::path& file : configurationFiles(workDir))
                if (!fs::exists(findNoCase(dir, file.filename().string()), ec))
                    fs::remove(file, ec);
            return std::string();
        });
    return result.value_or("Could not unpack " + snapshot.archive.string());
}

}  // namespace tv
