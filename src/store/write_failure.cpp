#include "store/write_failure.h"

namespace tv {

std::string writeFailedText(std::span<const std::string> paths) {
    std::string text = "The changes could not be saved";
    if (paths.empty()) return text + ".";
    text += ": these files could not be written:\r\n";
    for (const std::string& path : paths) text += "\r\n" + path;
    return text;
}

std::string writeFailedText(std::string_view path) {
    const std::string one(path);
    return writeFailedText(std::span<const std::string>(&one, 1));
}

}  // namespace tv
