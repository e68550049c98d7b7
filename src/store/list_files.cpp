/*
 * Walks the work directory for files ending in ".grp", in any letter case, and hands each to a
 * visitor that can stop the walk with a message.
 */
#include "store/list_files.h"

#include "common/strings.h"

#include <string_view>
#include <system_error>

namespace tv {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kListExtension = ".grp";

bool isListFile(const fs::directory_entry& entry) {
    const std::string name = entry.path().filename().string();
    std::error_code ec;
    // The name must be longer than the extension, so a file named only ".grp" is skipped, and an
    // entry whose type cannot be read counts as no file.
    return name.size() > kListExtension.size() &&
           equalsNoCase(std::string_view(name).substr(name.size() - kListExtension.size()),
                        kListExtension) &&
           entry.is_regular_file(ec);
}

}  // namespace

std::string forEachListFile(const fs::path& workDir,
                            const std::function<std::string(const fs::path&)>& visit) {
    std::error_code ec;
    // A directory that cannot be opened yields no entries and leaves ec set, which is reported
    // after the loop.
    for (const fs::directory_entry& entry : fs::directory_iterator(workDir, ec)) {
        if (!isListFile(entry)) continue;
        // A visitor's stop text is returned at once, ahead of any directory error.
        if (std::string stop = visit(entry.path()); !stop.empty()) return stop;
    }
    if (ec) return "Could not read " + workDir.string() + ": " + ec.message();
    return {};
}

}  // namespace tv
