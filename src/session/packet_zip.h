#pragma once
// The zip step of a transfer: archives hold entries under bare file names only.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tv::packet {

inline constexpr int kZipOk = 0;
inline constexpr int kZipOkWithWarnings = 526;  // also taken as success by the session
inline constexpr int kZipCannotStart = 999;
// Result codes of our own for the failures below (reported as "err: %d").
inline constexpr int kZipNoFiles = 1;         // the file list matched nothing
inline constexpr int kZipMissingFile = 2;     // a listed file could not be read
inline constexpr int kZipWriteFailed = 3;     // the archive could not be written
inline constexpr int kZipOpenFailed = 11;     // the archive could not be opened (corrupt, missing)
inline constexpr int kZipUnsafeEntry = 12;    // an entry name with '/', '\\', ':', ".." or empty
inline constexpr int kZipExtractFailed = 13;  // an entry could not be read or written

// Splits a "|"-separated file list into full paths, expanding wildcard entries ('*', '?' in the
// last component, matched ignoring case against the files of that directory, sorted by name).
// Server-style '\\' separators are accepted as '/'. Empty entries are ignored.
std::vector<std::filesystem::path> expandFileList(std::string_view fileList,
                                                  bool* missing = nullptr);

// Makes zipPath from the files of the list, stored under their bare names (a later duplicate
// name replaces an earlier one). Listed files that do not exist are left out and the result is
// kZipOkWithWarnings; kZipNoFiles when nothing at all could be packed.
int zipFiles(std::string_view fileList, const std::filesystem::path& zipPath);

// Entry names that could land outside the target folder, or nowhere.
bool isUnsafeEntryName(const char* name);

// Brings an existing archive in line with files (stored under their bare names): entries of
// other names are removed, an entry whose size or CRC differs from its file is replaced, and a
// file without an entry is added. Entries that stay keep their compressed bytes, so an archive
// that needs few changes is brought in line in about the time of copying it.
int refreshArchive(const std::filesystem::path& zipPath,
                   const std::vector<std::filesystem::path>& files);

// Removes the entries whose names are unwanted; the others keep their compressed bytes.
int removeEntries(const std::filesystem::path& zipPath,
                  const std::function<bool(std::string_view name)>& unwanted);

// Extracts every entry into folder. Any unsafe entry name refuses the whole archive before
// anything is written. Returns a result code above.
int unzipTo(const std::filesystem::path& zipPath, const std::filesystem::path& folder);

}  // namespace tv::packet
