// Entry points over all lists of the work directory, and the library's set-up.
#include "common/atomic_file.h"
#include "modules/tvlist/list_directory.h"
#include "modules/tvlist/list_file.h"
#include "modules/tvuser/c_boundary.h"
#include "store/tvlist_api.h"

#include <system_error>
#include <vector>

using namespace tv::tvlist;
using tv::tvuser::copyOut;
using tv::tvuser::guarded;
using tv::tvuser::optionalText;

namespace {

// Rewrites every list from which `remove` dropped members, all of them together: the number of
// lists changed, -1 when any could not be read (the others are changed) or the rewriting failed.
template <class Remove>
int removeFromAllLists(Remove&& remove) {
    std::vector<tv::FileReplacement> changed;
    bool unread = false;
    for (const ListFile& list : allListFiles()) {
        std::string content;
        if (!tv::readWholeFile(list.path, content))
            unread = true;
        else if (remove(content))
            changed.push_back({list.path, std::move(content)});
    }
    if (!tv::replaceFilesAtomically(changed).empty() || unread) return -1;
    return static_cast<int>(changed.size());
}

}  // namespace

extern "C" {

void TV_ListSetHomeDir(const char* programHome) {
    guarded([&] { setHomeDir(optionalText(programHome)); });
}

int TV_ListGetCount(void) {
    return guarded(0, [] { return static_cast<int>(allListFiles().size()); });
}

int TV_ListGetNames(char* buffer, int bufferSize) {
    return guarded(0, [&] {
        if (!buffer || bufferSize < 1) return 0;
        // A name only with room for the end mark after it: the caller walks to that mark.
        const int names = (bufferSize - 1) / TVLIST_NAME_SIZE;
        int delivered = 0;
        for (const ListFile& list : allListFiles()) {
            if (delivered == names) break;
            copyOut(list.address, buffer + delivered * TVLIST_NAME_SIZE, TVLIST_NAME_SIZE);
            ++delivered;
        }
        buffer[delivered * TVLIST_NAME_SIZE] = '\0';
        return delivered;
    });
}

int TV_ListExists(const char* list) {
    return guarded(0, [&] { return findListFile(optionalText(list)).empty() ? 0 : 1; });
}

int TV_DeleteList(const char* list) {
    return guarded(0, [&] {
        const auto file = findListFile(optionalText(list));
        std::error_code ec;
        return !file.empty() && std::filesystem::remove(file, ec) ? 1 : 0;
    });
}

int TV_ListRemoveFromAll(const char* address) {
    return guarded(-1, [&] {
        const std::string_view member = optionalText(address);
        if (member.empty()) return 0;
        return removeFromAllLists(
            [&](std::string& content) { return removeMember(content, member); });
    });
}

int TV_ListRemoveManyFromAll(const char* const* addresses, int count) {
    return guarded(-1, [&] {
        AddressSet members;
        for (int i = 0; addresses && i < count; ++i) {
            if (const std::string_view a = optionalText(addresses[i]); !a.empty())
                members.insert(a);
        }
        if (members.empty()) return 0;
        return removeFromAllLists(
            [&](std::string& content) { return removeMembers(content, members); });
    });
}

}  // extern "C"
