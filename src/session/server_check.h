#pragma once
// Where an update's copy of the server's configuration is fetched, and what it is compared
// with: the configuration as last downloaded (or uploaded), kept in the application home.
#include <filesystem>
#include <optional>
#include <string>

#include "session/server_merge.h"

namespace tv {

// The directory a server copy session (ConfigWnd::serverCopy) fetches into.
std::filesystem::path serverCopyDirectory(const std::filesystem::path& home);

// What the server changed since the download, merged with the work directory; none when there
// is no downloaded copy to compare with (nothing is known of what the server held).
std::optional<ServerChanges> compareWithServerCopy(const std::filesystem::path& home,
                                                   const std::filesystem::path& workDir);

inline constexpr const char* kFetchingServerCopy =
    "Fetching the server's configuration to check it for changes...";
inline constexpr const char* kMergedServerChanges =
    "Merged the server's changes into the work directory.";
// The log line on what the comparison found.
std::string serverCheckSummary(const std::optional<ServerChanges>& changes);

// Removes the server copy and everything the comparison made.
void discardServerCopy(const std::filesystem::path& home);

}  // namespace tv
