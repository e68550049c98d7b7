/*
 * Looks up names in a directory ignoring letter case, trying the exact path first and scanning the
 * entries only when it is missing. It also lists wildcard matches without their extension and
 * checks names meant to become file names in the work directory.
 */
#include "platform/file_names.h"

#include "common/strings.h"
#include "common/wildcard.h"

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>

namespace tv {

std::filesystem::path findNoCase(const std::filesystem::path& dir, std::string_view name) {
    namespace fs = std::filesystem;
    fs::path exact = dir / fs::path(std::string(name));
    std::error_code ec;
    // symlink_status makes an exact entry win even when it is a dangling link.
    if (fs::exists(fs::symlink_status(exact, ec))) return exact;

    // Of several names that differ only in case, the smallest wins so that the choice does
    // not depend on the order the file system lists them in.
    std::optional<std::string> best;
    // A directory that can't be opened or read sets ec and ends the scan, so the exact path is
    // returned.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string candidate = it->path().filename().native();
        if (equalsNoCase(candidate, name) && (!best || candidate < *best))
            best = std::move(candidate);
    }
    return best ? dir / *best : exact;
}

std::vector<std::string> baseNamesMatching(const std::filesystem::path& dir,
                                           std::string_view pattern) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (wildcardMatch(pattern, file) && it->is_regular_file(ec))
            names.push_back(cutAtLast(file, '.'));
    }
    // Comparing lowered copies makes the order independent of case; names that are equal ignoring
    // case keep no fixed order relative to each other.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return toLower(a) < toLower(b); });
    return names;
}

bool isSafeFileStem(std::string_view name) {
    if (name.empty() || name.find("..") != std::string_view::npos) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F;
    });
}

}  // namespace tv
