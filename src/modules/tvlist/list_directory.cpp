/*
 * Locates list files in one work directory, held in a function-local static that setHomeDir sets.
 * findListFile finds one list by address, and allListFiles gathers every regular "*.grp" file.
 * Both return nothing while no directory is set.
 */
#include "modules/tvlist/list_directory.h"

#include "common/strings.h"
#include "platform/file_names.h"
#include "store/tvlist_api.h"

#include <algorithm>
#include <system_error>

namespace tv::tvlist {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kExtension = ".grp";

// The library is used from the program's user interface thread only.
fs::path& workDir() {
    static fs::path dir;
    return dir;
}

bool isRegularFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

}  // namespace

void setHomeDir(const fs::path& home) {
    workDir() = home.empty() ? fs::path() : home / TVLIST_WORK_DIR_NAME;
}

fs::path findListFile(std::string_view address) {
    if (workDir().empty() || !isSafeFileStem(address)) return {};
    // The address has already passed isSafeFileStem. The match must still be a regular file, so a
    // directory named like a list is not returned.
    fs::path file = findNoCase(workDir(), std::string(address) + std::string(kExtension));
    return isRegularFile(file) ? file : fs::path();
}

std::vector<ListFile> allListFiles() {
    std::vector<std::pair<std::string, ListFile>> found;  // by folded address
    if (!workDir().empty()) {
        std::error_code ec;
        // An error opening or stepping through the directory ends the loop and keeps what was
        // found, without throwing.
        for (fs::directory_iterator it(workDir(), ec), end; !ec && it != end; it.increment(ec)) {
            std::string name = it->path().filename().string();
            std::error_code typeError;
            // The extension is compared ignoring case. A name that is only ".grp" is skipped
            // because it would give an empty address.
            if (name.size() <= kExtension.size() ||
                !equalsNoCase(std::string_view(name).substr(name.size() - kExtension.size()),
                              kExtension) ||
                !it->is_regular_file(typeError))
                continue;
            name.resize(name.size() - kExtension.size());
            std::string key = toLower(name);
            found.emplace_back(std::move(key), ListFile{std::move(name), it->path()});
        }
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        // Sorting is by folded address, then by the name as written, so "Sales" and "sales" always
        // come out in the same order.
        return a.first != b.first ? a.first < b.first : a.second.address < b.second.address;
    });
    std::vector<ListFile> lists;
    lists.reserve(found.size());
    for (auto& entry : found) lists.push_back(std::move(entry.second));
    return lists;
}

}  // namespace tv::tvlist
