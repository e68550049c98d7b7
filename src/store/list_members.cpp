#include "store/list_members.h"

#include "common/strings.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace tv {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

char markOf(MemberMode mode) {
    switch (mode) {
        case MemberMode::Digest:
            return '!';
        case MemberMode::ReadOnly:
            return '^';
        case MemberMode::PostOnly:
            return '$';
        case MemberMode::Normal:
            break;
    }
    return '\0';
}

}  // namespace

std::string_view modeText(MemberMode mode) {
    switch (mode) {
        case MemberMode::Digest:
            return "Digest";
        case MemberMode::ReadOnly:
            return "Read only";
        case MemberMode::PostOnly:
            return "Post only";
        case MemberMode::Normal:
            break;
    }
    return "Normal";
}

MemberMode modeOfText(std::string_view text) {
    for (MemberMode mode : {MemberMode::Digest, MemberMode::ReadOnly, MemberMode::PostOnly})
        if (equalsNoCase(text, modeText(mode))) return mode;
    return MemberMode::Normal;
}

MemberMode modeOfLibrary(int mode) {
    switch (mode) {
        case TVLIST_MODE_POST_ONLY:
            return MemberMode::PostOnly;
        case TVLIST_MODE_READ_ONLY:
            return MemberMode::ReadOnly;
        case TVLIST_MODE_DIGEST:
            return MemberMode::Digest;
        default:
            return MemberMode::Normal;
    }
}

std::string memberLine(const ListMember& member) {
    std::string line;
    line.reserve(member.address.size() + member.realName.size() + 2);
    if (const char mark = markOf(member.mode)) line += mark;
    return line.append(member.address).append(" ").append(member.realName);
}

ListMember parseMemberLine(std::string_view line) {
    ListMember member;
    std::string_view rest = line;
    if (!rest.empty()) {
        for (MemberMode mode : {MemberMode::Digest, MemberMode::ReadOnly, MemberMode::PostOnly})
            if (rest.front() == markOf(mode)) {
                member.mode = mode;
                rest.remove_prefix(1);
                break;
            }
    }
    const std::size_t blank = rest.find(' ');
    member.address = trimmedView(rest.substr(0, blank));
    if (blank != std::string_view::npos) member.realName = trimmedView(rest.substr(blank + 1));
    return member;
}

std::vector<ListMember> readListMembers(const TvListApi& library, std::string_view address) {
    std::vector<ListMember> members;
    const std::string list(address);
    TVListFindState state{};
    const int search = library.TV_FindFirstListMember(list.c_str(), &state, 0);
    if (search == 0) return members;
    TVListMember record{};
    do {
        if (library.TV_GetListMember(search, &state, &record))
            members.push_back({record.address, record.realName, modeOfLibrary(record.mode)});
    } while (library.TV_FindNextListMember(search, &state));
    library.TV_FindCloseListMember(search);
    return members;
}

namespace {

// Gives each member line of a file the first member of its address (ignoring case) not yet
// given a line. A list is mostly written back in the order it was read, so members are taken in
// their order while the lines follow it; the members left are indexed by address only at the
// first line that departs from it.
class MemberMatcher {
  public:
    explicit MemberMatcher(std::span<const ListMember> members)
        : members_(members), placed_(members.size(), false) {}

    // The member now placed on a line of that address; none when no member of it is left.
    std::optional<std::size_t> take(std::string_view address) {
        if (!indexed_) {
            if (inOrder_ < members_.size() && equalsNoCase(members_[inOrder_].address, address)) {
                placed_[inOrder_] = true;
                return inOrder_++;
            }
            index();
        }
        const auto found = first_.find(address);
        if (found == first_.end() || found->second == kNone) return std::nullopt;
        const std::size_t i = found->second;
        found->second = next_[i];
        placed_[i] = true;
        return i;
    }
    bool placed(std::size_t i) const { return placed_[i]; }

  private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // Every member from inOrder_ on (those before it are placed): the first of each address,
    // then the next of the same address after each.
    void index() {
        indexed_ = true;
        first_.reserve(members_.size() - inOrder_);
        next_.assign(members_.size(), kNone);
        std::vector<std::size_t> lastOf(members_.size(), kNone);  // by first: the chain's end
        for (std::size_t i = inOrder_; i < members_.size(); ++i) {
            const auto [at, added] = first_.try_emplace(members_[i].address, i);
            if (added) {
                lastOf[i] = i;
            } else {
                next_[lastOf[at->second]] = i;
                lastOf[at->second] = i;
            }
        }
    }

    std::span<const ListMember> members_;
    std::vector<bool> placed_;
    std::size_t inOrder_ = 0;
    bool indexed_ = false;
    std::unordered_map<std::string_view, std::size_t, NoCaseHash, NoCaseEqual> first_;
    std::vector<std::size_t> next_;
};

}  // namespace

std::string withMembers(std::string_view content, std::span<const ListMember> members) {
    MemberMatcher matcher(members);
    std::string out;
    out.reserve(content.size() + members.size() * 8);
    bool inMembers = false;
    while (!content.empty()) {
        const std::size_t newline = content.find('\n');
        const std::string_view whole =
            content.substr(0, newline == std::string_view::npos ? content.size() : newline + 1);
        content.remove_prefix(whole.size());
        std::string_view text =
            whole.substr(0, newline == std::string_view::npos ? whole.size() : newline);
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        const auto keep = [&] {
            out.append(whole);
            if (newline == std::string_view::npos) out.append(kLineEnd);
        };
        const std::string_view line = inMembers ? trimmedView(text) : std::string_view();
        // Comments, property lines and lines without an address are no members.
        const bool member = !line.empty() && line.front() != '#' && line.front() != ';';
        const ListMember read = member ? parseMemberLine(line) : ListMember{};
        if (read.address.empty()) {
            inMembers = inMembers || text.empty();
            keep();
            continue;
        }
        const std::optional<std::size_t> i = matcher.take(read.address);
        if (!i) continue;  // no longer a member
        if (members[*i] == read)
            keep();
        else
            out.append(memberLine(members[*i])).append(kLineEnd);
    }
    if (!inMembers) out.append(kLineEnd);
    for (std::size_t i = 0; i < members.size(); ++i)
        if (!matcher.placed(i)) out.append(memberLine(members[i])).append(kLineEnd);
    return out;
}

}  // namespace tv
