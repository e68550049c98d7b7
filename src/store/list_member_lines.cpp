/*
 * Finds and rewrites member addresses in a mailing list file's text while every other byte stays
 * as it is. forEachLine splits the content into lines with their own endings. Lines from the first
 * empty line on reach the visitor with the address memberAddress finds, as a view into that same
 * line. The edits use the view's position to splice a new address in, copying the rest of the line
 * around it.
 */
#include "store/list_member_lines.h"

#include "common/strings.h"

#include <functional>

namespace tv {

namespace {

// The address of a member line as a view into it; empty for a line that holds no member.
std::string_view memberAddress(std::string_view line) {
    const std::string_view text = trimmedView(line);
    // Comment and property lines hold no member, even inside the member block.
    if (text.empty() || text.front() == '#' || text.front() == ';') return {};
    std::string_view rest = text;
    if (rest.front() == '!' || rest.front() == '^' || rest.front() == '$') rest.remove_prefix(1);
    return trimmedView(rest.substr(0, rest.find(' ')));
}

// Calls visit(whole line with its line break, address) for each line of the member block, in
// order; the lines before it are passed with an empty address.
void forEachLine(std::string_view content,
                 const std::function<void(std::string_view, std::string_view)>& visit) {
    bool inMembers = false;
    while (!content.empty()) {
        const std::size_t newline = content.find('\n');
        const std::string_view whole =
            content.substr(0, newline == std::string_view::npos ? content.size() : newline + 1);
        content.remove_prefix(whole.size());
        std::string_view text =
            whole.substr(0, newline == std::string_view::npos ? whole.size() : newline);
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        if (!inMembers) {
            // The first empty line itself is passed as a header line with no address; only the
            // lines after it are member lines.
            inMembers = text.empty();
            visit(whole, {});
        } else {
            visit(whole, memberAddress(text));
        }
    }
}

}  // namespace

bool hasMemberLine(std::string_view content, std::string_view address) {
    bool found = false;
    forEachLine(content, [&](std::string_view, std::string_view member) {
        found = found || (!member.empty() && equalsNoCase(member, address));
    });
    return found;
}

bool hasMemberIn(std::string_view content, const NoCaseSet& addresses) {
    bool found = false;
    forEachLine(content, [&](std::string_view, std::string_view member) {
        found = found || (!member.empty() && addresses.contains(member));
    });
    return found;
}

bool moveMemberLines(std::string& content, std::string_view from, std::string_view to) {
    if (from.empty() || !hasMemberLine(content, from)) return false;
    // A change of letter case only finds its own line as the member `to`.
    const bool drop = !equalsNoCase(from, to) && hasMemberLine(content, to);
    std::string moved;
    moved.reserve(content.size() + to.size());
    forEachLine(content, [&](std::string_view whole, std::string_view member) {
        if (member.empty() || !equalsNoCase(member, from)) {
            moved += whole;
        } else if (!drop) {
            // member points into whole, so its offset locates the address; the mode mark before it
            // and the real name and line end after it are copied around `to`.
            const auto at = static_cast<std::size_t>(member.data() - whole.data());
            moved += whole.substr(0, at);
            moved += to;
            moved += whole.substr(at + member.size());
        }
    });
    content = std::move(moved);
    return true;
}

bool moveMemberDomain(std::string& content, std::string_view from, std::string_view to) {
    const std::string atFrom = "@" + std::string(from);
    // The whole content, header included, is searched first to skip files without the domain text
    // at all; a match outside member lines leaves changed false and content untouched.
    if (from.empty() || searchNoCase(content, atFrom) == std::string::npos) return false;
    bool changed = false;
    std::string moved;
    moved.reserve(content.size());
    forEachLine(content, [&](std::string_view whole, std::string_view member) {
        // The domain is the text after the last '@'; a line without one, or a non-member line with
        // an empty address, is copied as it stands.
        const std::size_t at = member.rfind('@');
        if (at == std::string_view::npos || !equalsNoCase(member.substr(at + 1), from)) {
            moved += whole;
            return;
        }
        const auto domainAt = static_cast<std::size_t>(member.data() - whole.data()) + at + 1;
        moved += whole.substr(0, domainAt);
        moved += to;
        moved += whole.substr(domainAt + from.size());
        changed = true;
    });
    if (changed) content = std::move(moved);
    return changed;
}

}  // namespace tv
