// Entry points that walk the members of one list.
#include "modules/tvlist/list_directory.h"
#include "modules/tvlist/list_file.h"
#include "modules/tvuser/c_boundary.h"
#include "store/tvlist_api.h"

#include <climits>
#include <map>
#include <vector>

namespace tv::tvlist {

namespace {

// Open searches by handle. Handles are numbers rather than pointers so that a stale or foreign
// handle is refused instead of followed.
struct Searches {
    std::map<int, std::vector<Member>> open;
    int last = 0;

    int add(std::vector<Member> members) {
        do {
            last = last == INT_MAX ? 1 : last + 1;
        } while (open.count(last));
        open.emplace(last, std::move(members));
        return last;
    }

    const std::vector<Member>* find(int handle) const {
        const auto it = open.find(handle);
        return it == open.end() ? nullptr : &it->second;
    }
};

// The library is used from the program's user interface thread only.
Searches& searches() {
    static Searches s;
    return s;
}

}  // namespace

}  // namespace tv::tvlist

using namespace tv::tvlist;
using tv::tvuser::copyOut;
using tv::tvuser::guarded;
using tv::tvuser::optionalText;

extern "C" {

int TV_FindFirstListMember(const char* list, TVListFindState* state, int /*flags*/) {
    return guarded(0, [&] {
        if (!state) return 0;
        const auto file = findListFile(optionalText(list));
        if (file.empty()) return 0;
        std::vector<Member> members = readMembers(file);
        if (members.empty()) return 0;
        state->index = 0;
        return searches().add(std::move(members));
    });
}

int TV_GetListMember(int search, const TVListFindState* state, TVListMember* member) {
    if (!member) return 0;
    *member = TVListMember{};
    const std::vector<Member>* members = searches().find(search);
    if (!members || !state || state->index < 0 ||
        static_cast<std::size_t>(state->index) >= members->size())
        return 0;
    const Member& m = (*members)[static_cast<std::size_t>(state->index)];
    copyOut(m.address, member->address, sizeof member->address);
    copyOut(m.realName, member->realName, sizeof member->realName);
    member->mode = m.mode;
    return 1;
}

int TV_FindNextListMember(int search, TVListFindState* state) {
    const std::vector<Member>* members = searches().find(search);
    if (!members || !state || state->index < 0) return 0;
    const auto count = static_cast<int>(members->size());
    if (state->index < count) ++state->index;
    return state->index < count ? 1 : 0;
}

void TV_FindCloseListMember(int search) {
    searches().open.erase(search);
}

}  // extern "C"
