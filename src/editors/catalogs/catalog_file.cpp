/*
 * Checks names and entries for catalog files in the work directory, and reads and writes those
 * files. catalogSource returns a LineSource whose load and save closures share one Loaded record
 * holding the name and lines last read or written. Save compares against that record to skip an
 * unchanged write. It keeps the file's leading '#' block as the header and falls back to a
 * one-line title when there is none.
 */
#include "editors/catalogs/catalog_file.h"

#include "common/atomic_file.h"
#include "common/strings.h"
#include "platform/file_names.h"
#include "shell/line_list_file.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace tv {

namespace {

std::filesystem::path catalogPath(const std::filesystem::path& workDir, const std::string& name) {
    // The file is found with findNoCase, so the letter case of an existing NAME.CAT file on disk
    // does not have to match.
    return findNoCase(workDir, name + ".CAT");
}

// The leading comment lines with their line ends, as the file holds them.
std::string commentBlock(const std::filesystem::path& file) {
    std::string content;
    // A missing or unreadable file gives an empty block, and the save then writes a fresh title
    // line.
    if (!readWholeFile(file, content)) return {};
    std::size_t end = 0;
    // Each line that starts with '#' extends the block, and a final comment line without '\n'
    // takes the rest of the file. For example, "#a\r\n#b\r\nx.txt" stops after "#b\r\n", so the
    // block is "#a\r\n#b\r\n".
    while (end < content.size() && content[end] == '#') {
        const std::size_t next = content.find('\n', end);
        end = next == std::string::npos ? content.size() : next + 1;
    }
    return content.substr(0, end);
}

}  // namespace

std::string catalogNameRefusal(std::string_view name, std::span<const std::string> existing) {
    if (name.empty()) return "You must enter a name for the catalog.";
    // Besides isSafeFileStem, these characters are refused as well.
    if (!isSafeFileStem(name) || name.find_first_of(":*?\"<>|") != std::string_view::npos)
        return "The catalog name can't be used as a file name.";
    if (std::any_of(existing.begin(), existing.end(),
                    [&](const std::string& other) { return equalsNoCase(other, name); }))
        return "A catalog with this name already exists.";
    return {};
}

bool isCatalogEntry(std::string_view entry) {
    return !entry.empty() && entry.front() != '#';
}

LineSource catalogSource(const std::filesystem::path& workDir, std::function<std::string()> name) {
    struct Loaded {
        std::vector<std::string> lines;
        std::string name;
    };
    auto loaded = std::make_shared<Loaded>();
    return {
        [workDir, name, loaded] {
            // The name is recorded at load so that save can tell whether it changed since.
            loaded->name = name();
            loaded->lines = readLineList(catalogPath(workDir, loaded->name));
            return loaded->lines;
        },
        [workDir, name, loaded](std::span<const std::string> lines) {
            // The write is skipped only when both the name and the lines match the load. A new
            // catalog is loaded under an empty name, so it is written even when its list is empty.
            if (loaded->name == name() &&
                std::equal(lines.begin(), lines.end(), loaded->lines.begin(), loaded->lines.end()))
                return std::string();
            const std::filesystem::path file = catalogPath(workDir, name());
            std::string header = commentBlock(file);
            if (header.empty()) header = "# Catalog: " + name() + "\r\n";
            std::string error = writeLineList(file, header, lines);
            // The record changes only on success, so a failed write is tried again at the next
            // save.
            if (error.empty()) {
                loaded->name = name();
                loaded->lines.assign(lines.begin(), lines.end());
            }
            return error;
        }};
}

}  // namespace tv
