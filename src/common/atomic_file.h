#pragma once
// Whole-file replacement that never leaves a half-written file: the content goes to a
// temporary file in the same directory, is flushed to disk, then renamed over the target.
#include <sys/types.h>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace tv {

// Returns an empty string on success, else a message naming the file and the failure; a failed
// replacement leaves the target and the directory as they were. mode is used, less the umask,
// when the target does not exist yet; an existing target keeps its permission bits.
std::string replaceFileAtomically(const std::filesystem::path& target, std::string_view content,
                                  mode_t mode = 0644);

// Same, with the content written piece by piece, so that a large file is never held whole:
// each call of nextPiece fills its argument (handed over empty) with the next piece and returns
// false once there is none left.
std::string replaceFileAtomically(const std::filesystem::path& target,
                                  const std::function<bool(std::string&)>& nextPiece,
                                  mode_t mode = 0644);

// Same, for a file only its owner may read: it is created with mode 0600 (less the umask) whatever
// the bits of a target it replaces, so its content is never readable by others, not even for a
// moment.
std::string replacePrivateFileAtomically(const std::filesystem::path& target,
                                         std::string_view content);

struct FileReplacement {
    std::filesystem::path target;
    std::string content;
};

// Several files replaced together, each as above: every new content is written and flushed
// before the first is renamed into place, and each directory is synced once at the end. A write
// that fails replaces nothing; a rename that fails leaves the files before it replaced, for the
// caller to put back. Returns an empty string on success, else what went wrong.
std::string replaceFilesAtomically(std::span<const FileReplacement> files, mode_t mode = 0644);

// Makes the renames and new entries of dir durable; not every file system supports it, so
// failures are ignored.
void syncDirectory(const std::filesystem::path& dir);

// Whole file into a string; false when it cannot be read.
bool readWholeFile(const std::filesystem::path& path, std::string& content);

}  // namespace tv
