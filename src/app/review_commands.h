#pragma once
// The review of changes from the command line: "diff" lists what the work directory holds
// beyond the last download, as the review window does.
#include <filesystem>

namespace tv {

// Exit statuses of "diff", as diff(1) has them.
inline constexpr int kDiffSame = 0;
inline constexpr int kDiffChanged = 1;
inline constexpr int kDiffTrouble = 2;  // nothing downloaded to compare with

// Prints the changes since the download, or with afterDownload the program's own changes
// while loading it; the exit status above.
int printChanges(const std::filesystem::path& home, bool afterDownload);

}  // namespace tv
