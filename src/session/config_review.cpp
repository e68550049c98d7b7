/*
 * Reviews the work directory against the pristine copy of the last download and takes single files
 * or INI keys back to it. The pristine directory is compared with the work directory for what an
 * update would send, and the kept packet, unpacked into a temporary directory, with the pristine
 * copy for what loading changed; the reverts read the pristine copy and write the work directory.
 */
#include "session/config_review.h"

#include <QTemporaryDir>
#include <system_error>

#include "common/atomic_file.h"
#include "common/strings.h"
#include "platform/file_names.h"
#include "platform/profile.h"
#include "session/packet_zip.h"
#include "session/pristine_copy.h"

namespace tv {
namespace fs = std::filesystem;

namespace {

// The work directory's files are created readable by the owner only, as the pristine copy.
constexpr mode_t kRestoredMode = 0600;

std::string notWritten(const fs::path& file) {
    return "Could not write " + file.string();
}

}  // namespace

std::optional<ChangeSet> changesSinceDownload(const fs::path& home, const fs::path& workDir) {
    if (!hasPristineCopy(home)) return std::nullopt;
    return compareDirectories(pristineDirectory(home), workDir);
}

// Without a pristine copy or the kept packet there is nothing to compare; a scratch directory or
// an unzip that fails also gives nullopt.
std::optional<ChangeSet> changesAfterDownload(const fs::path& home) {
    std::error_code ec;
    if (!hasPristineCopy(home) || !fs::exists(downloadedPacket(home), ec)) return std::nullopt;
    const QTemporaryDir scratch;
    if (!scratch.isValid()) return std::nullopt;
    const fs::path unpacked = scratch.path().toStdString();
    if (packet::unzipTo(downloadedPacket(home), unpacked) != packet::kZipOk) return std::nullopt;
    return compareDirectories(unpacked, pristineDirectory(home));
}

std::string revertFile(const fs::path& home, const fs::path& workDir, const std::string& name) {
    // The name is checked before it is joined to any directory path.
    if (!isSafeFileStem(name)) return "Not a file of the work directory: " + name;
    const fs::path pristine = findNoCase(pristineDirectory(home), name);
    const fs::path work = findNoCase(workDir, name);
    std::error_code ec;
    if (!fs::exists(pristine, ec)) {
        // Removing a file that does not exist is no error, so a file absent from both directories
        // reverts successfully.
        fs::remove(work, ec);
        return ec ? "Could not remove " + work.string() + ": " + ec.message() : std::string();
    }
    std::string content;
    if (!readWholeFile(pristine, content)) return "Could not read " + pristine.string();
    return replaceFileAtomically(work, content, kRestoredMode);
}

std::string revertKey(const fs::path& home, const fs::path& workDir, const std::string& name,
                      const std::string& section, const std::string& key) {
    if (!isSafeFileStem(name)) return "Not a file of the work directory: " + name;
    const fs::path pristine = findNoCase(pristineDirectory(home), name);
    const fs::path work = findNoCase(workDir, name);
    std::optional<std::string> value;
    // Keys match without regard to case and the first match wins; a key without a value is
    // restored as an empty value rather than removed.
    for (profile::Entry& e : profile::readSection(pristine, section))
        if (equalsNoCase(e.name, key)) {
            value = e.value.value_or("");
            break;
        }
    const bool written = value ? profile::writeString(work, section, key, *value)
                               : profile::deleteKeyAndEmptySection(work, section, key);
    return written ? std::string() : notWritten(work);
}

}  // namespace tv
