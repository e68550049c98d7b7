/*
 * Reads and writes files of one value per line. Reading splits on LF, strips a trailing CR and
 * drops empty and '#' lines. Writing builds the whole text in memory and hands it to
 * replaceFileAtomically.
 */
#include "shell/line_list_file.h"

#include "common/atomic_file.h"

namespace tv {

std::vector<std::string> readLineList(const std::filesystem::path& file) {
    std::vector<std::string> values;
    std::string content;
    if (!readWholeFile(file, content)) return values;
    std::string_view rest = content;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // A last line with no line break is still read, and the loop ends once rest is empty.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && line.front() != '#') values.emplace_back(line);
    }
    return values;
}

std::string writeLineList(const std::filesystem::path& file, std::string_view header,
                          std::span<const std::string> values) {
    std::size_t size = header.size();
    // Each value adds two bytes for its CR LF, so the reserve covers the whole content in a single
    // allocation.
    for (const std::string& value : values) size += value.size() + 2;
    std::string content;
    content.reserve(size);
    content += header;
    for (const std::string& value : values) {
        content += value;
        content += "\r\n";
    }
    return replaceFileAtomically(file, content);
}

std::vector<std::string> LineListFile::read(KeyStore& store) const {
    return readLineList(store.path(fileId));
}

std::string LineListFile::write(KeyStore& store, std::span<const std::string> values) const {
    return writeLineList(store.path(fileId), header, values);
}

}  // namespace tv
