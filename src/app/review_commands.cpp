/*
 * Runs the "diff", "history" and "restore" commands against a home directory. Each prints its
 * result to stdout, reports trouble on stderr, and returns the exit status the command line passes
 * on.
 */
#include "app/review_commands.h"

#include <charconv>
#include <cstdio>

#include "app/cli.h"
#include "session/config_history.h"

#include "session/config_review.h"
#include "session/work_dir.h"

namespace tv {

int printChanges(const std::filesystem::path& home, bool afterDownload) {
    // afterDownload compares against what loading the download changed; otherwise it compares
    // against the work directory under the home.
    const auto changes = afterDownload ? changesAfterDownload(home)
                                       : changesSinceDownload(home, home / workdir::kName);
    if (!changes) {
        std::fprintf(stderr, "tvconfig: no downloaded configuration to compare with in %s\n",
                     home.c_str());
        return kDiffTrouble;
    }
    const std::string text = formatChangeSet(*changes);
    std::fwrite(text.data(), 1, text.size(), stdout);
    // An empty change set still prints whatever formatChangeSet gives for it and exits kDiffSame.
    return changes->empty() ? kDiffSame : kDiffChanged;
}

int printHistory(const std::filesystem::path& home) {
    const auto snapshots = listSnapshots(home);
    // With no snapshots, only the directory that was searched is printed, and the status is still
    // kExitOk.
    if (snapshots.empty()) std::printf("No snapshots in %s\n", historyDirectory(home).c_str());
    for (const Snapshot& s : snapshots)
        std::printf("%4d  %s  %-8s  %s  %s  %ju bytes\n", s.number, s.time.c_str(),
                    snapshotKindName(s.kind), s.host.c_str(), s.logon.c_str(), s.bytes);
    return kExitOk;
}

int restoreFromHistory(const std::filesystem::path& home, const std::string& number) {
    int n = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), n);
    // The whole text must parse: "12x" and "" are refused as usage errors and never reach
    // findSnapshot.
    const auto snapshot = error == std::errc() && end == number.data() + number.size()
                              ? findSnapshot(home, n)
                              : std::nullopt;
    if (!snapshot) return usageError("no snapshot " + number + "; 'tvconfig history' lists them");
    const auto workDir = home / workdir::kName;
    if (const std::string failure = restoreSnapshot(*snapshot, workDir); !failure.empty()) {
        std::fprintf(stderr, "tvconfig: %s\n", failure.c_str());
        return kExitFailed;
    }
    std::printf(
        "Snapshot %d (%s of %s, %s) restored into %s; 'tvconfig diff' lists the changes, "
        "'tvconfig update' uploads them\n",
        snapshot->number, snapshotKindName(snapshot->kind), snapshot->host.c_str(),
        snapshot->time.c_str(), workDir.c_str());
    return kExitOk;
}

}  // namespace tv
