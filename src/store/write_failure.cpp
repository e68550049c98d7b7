#include "store/write_failure.h"

namespace tv {

std::string writeFailedText(std::span<const std::string> paths) {
    std::string text = "The changes could not be saved";
    // An empty path is a file the store could not name, as while no user library is loaded.
    std::string named;
    for (const std::string& path : paths)
        if (!path.empty()) named += "\r\n" + path;
    if (named.empty()) return text + ".";
    return text + ": these files could not be written:\r\n" + named;
}

std::string writeFailedText(std::string_view path) {
    const std::string one(path);
    return writeFailedText(std::span<const std::string>(&one, 1));
}

}  // namespace tv
