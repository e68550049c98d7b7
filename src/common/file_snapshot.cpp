/*
 * Records each file as a path paired with its bytes, or with nothing when the file was absent, in
 * the order keep was called. restore walks that record backwards: it writes kept bytes back and
 * removes files that had not existed. It collects every failure as one message, with CR LF between
 * them. restoreAfter puts that message after the failure that caused the rollback.
 */
#include "common/file_snapshot.h"

#include "common/atomic_file.h"

#include <system_error>

namespace tv {

namespace fs = std::filesystem;

bool FileSnapshot::keep(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        // When existence cannot be told, nothing is kept and the caller gets false rather than a
        // guess either way.
        if (ec) return false;
        files_.emplace_back(file, std::nullopt);
        return true;
    }
    std::string content;
    if (!readWholeFile(file, content)) return false;
    files_.emplace_back(file, std::move(content));
    return true;
}

// Nothing is read here: the caller vouches that the content is what the file holds now.
void FileSnapshot::keep(const fs::path& file, std::string content) {
    files_.emplace_back(file, std::move(content));
}

std::string FileSnapshot::restore() const {
    std::string failures;
    const auto note = [&](const std::string& failure) {
        if (failure.empty()) return;
        if (!failures.empty()) failures += "\r\n";
        failures += failure;
    };
    // Backwards: a file kept twice ends as it stood when it was first kept.
    for (auto it = files_.rbegin(); it != files_.rend(); ++it) {
        const auto& [file, content] = *it;
        if (content) {
            note(replaceFileAtomically(file, *content));
            continue;
        }
        std::error_code ec;
        fs::remove(file, ec);
        // A file that is already gone makes remove return false without setting ec, so it is not
        // reported.
        if (ec) note("Could not remove " + file.string() + ": " + ec.message());
    }
    return failures;
}

std::string FileSnapshot::restoreAfter(std::string failure) const {
    // A blank line separates the original failure from the rollback failures.
    if (const std::string left = restore(); !left.empty()) failure += "\r\n\r\n" + left;
    return failure;
}

}  // namespace tv
