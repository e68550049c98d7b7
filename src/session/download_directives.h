#pragma once
// What the directive file of the last download announced. Every upload replaces TVCONFIG.DIS
// with its own directives, so a copy of the download's file is kept beside it, under a name no
// upload carries, until the next download empties the work directory.
#include <filesystem>
#include <string>
#include <vector>

namespace tv {

inline constexpr const char* kDownloadDirectivesName = "DOWNLOAD.DIS";

// Copies the work directory's TVCONFIG.DIS; false when there is none or it cannot be copied.
bool keepDownloadDirectives(const std::filesystem::path& workDir);

// The public folders of the "+PUBLIC_FOLDER name[, description]" lines, by name: the text after
// the first blank, cut at the first comma, trimmed. Read from the kept copy, or from
// TVCONFIG.DIS while there is none.
std::vector<std::string> announcedPublicFolders(const std::filesystem::path& workDir);

}  // namespace tv
