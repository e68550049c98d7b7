/*
 * Converts between a NUL-separated list buffer and a vector of strings. Splitting stops at the
 * first empty entry, so joining skips empty entries to let the buffer split back into the same
 * entries.
 */
#include "store/multi_string.h"

namespace tv {

std::vector<std::string> splitMultiString(std::string_view bytes) {
    std::vector<std::string> entries;
    while (!bytes.empty() && bytes.front() != '\0') {
        const std::size_t end = bytes.find('\0');
        entries.emplace_back(bytes.substr(0, end));
        // A last entry without a NUL ends at the buffer's end: "a\0b" gives "a" and "b".
        if (end == std::string_view::npos) break;
        bytes.remove_prefix(end + 1);
    }
    return entries;
}

std::string joinMultiString(std::span<const std::string> entries) {
    std::string bytes;
    for (const std::string& entry : entries) {
        if (entry.empty()) continue;
        bytes += entry;
        bytes += '\0';
    }
    bytes += '\0';
    return bytes;
}

}  // namespace tv
