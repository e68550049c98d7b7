#pragma once
// The work directory and the temporary files around a transfer.
#include <filesystem>
#include <string>

namespace tv::workdir {

inline constexpr const char* kName = "TVCFGWRK";

// Deletes every entry of dir. Stops at the first entry that cannot be deleted and returns its
// path (dir itself when it cannot be listed); an empty path means the directory is empty now.
// Subdirectories are removed with their contents; symbolic links are removed, not followed.
std::filesystem::path emptyDirectory(const std::filesystem::path& dir);

// Creates a new empty file "<prefix><hex counter>.TMP" in dir, unique at the time of creation
// (the system temporary-name scheme); an empty path on failure.
std::filesystem::path makeTempFile(const std::filesystem::path& dir, const std::string& prefix);

}  // namespace tv::workdir
