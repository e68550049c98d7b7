#pragma once
// The review of changes and the history from the command line: "diff" lists what the work
// directory holds beyond the last download, as the review window does; "history" lists the
// snapshots of earlier downloads and updates, and "restore" puts one back.
#include <filesystem>
#include <string>

namespace tv {

// Exit statuses of "diff", as diff(1) has them.
inline constexpr int kDiffSame = 0;
inline constexpr int kDiffChanged = 1;
inline constexpr int kDiffTrouble = 2;  // nothing downloaded to compare with

// Prints the changes since the download, or with afterDownload the program's own changes
// while loading it; the exit status above.
int printChanges(const std::filesystem::path& home, bool afterDownload);

// Prints the snapshots, newest first: number, time, kind, host, logon name, size. kExitOk.
int printHistory(const std::filesystem::path& home);

// Puts snapshot `number` into the work directory; kExitUsage for a number that is none, kExitFailed
// when it cannot be restored. The caller loads what was restored again.
int restoreFromHistory(const std::filesystem::path& home, const std::string& number);

}  // namespace tv
