#include "platform/file_names.h"

#include "common/strings.h"

#include <optional>
#include <string>
#include <system_error>

namespace tv {

std::filesystem::path findNoCase(const std::filesystem::path& dir, std::string_view name) {
    namespace fs = std::filesystem;
    fs::path exact = dir / fs::path(std::string(name));
    std::error_code ec;
    if (fs::exists(fs::symlink_status(exact, ec))) return exact;

    // Of several names that differ only in case, the smallest wins so that the choice does
    // not depend on the order the file system lists them in.
    std::optional<std::string> best;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string candidate = it->path().filename().native();
        if (equalsNoCase(candidate, name) && (!best || candidate < *best))
            best = std::move(candidate);
    }
    return best ? dir / *best : exact;
}

}  // namespace tv
