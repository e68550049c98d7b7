/*
 * Reads and edits mailing list files, which hold a header of property lines, then one empty line,
 * then member lines. readProperty scans only the header and stops at the first empty line.
 * readMembers skips everything up to and including that line and parses each later line with
 * parseMemberLine. removeMembers walks the raw content the same way but copies each line's bytes
 * with its own line ending, so only the matched member lines disappear. removeMember checks the
 * lowercased content for the address before handing the line-by-line work to removeMembers.
 */
#include "modules/tvlist/list_file.h"

#include "common/strings.h"
#include "store/tvlist_api.h"

#include <fstream>

namespace tv::tvlist {

namespace {

// A line's text without the CR of a CR LF ending.
std::string_view withoutCR(std::string_view line) {
    // Only one trailing CR is dropped, so a CR LF file and an LF file give the same text.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// Any other first character, such as the first letter of an address, gives the normal mode, so the
// caller strips the mark only when the mode is not normal.
int modeOfMark(char mark) {
    switch (mark) {
        case '$':
            return TVLIST_MODE_POST_ONLY;
        case '^':
            return TVLIST_MODE_READ_ONLY;
        case '!':
            return TVLIST_MODE_DIGEST;
        default:
            return TVLIST_MODE_NORMAL;
    }
}

}  // namespace

std::optional<Property> parsePropertyLine(std::string_view line) {
    const std::string text = trim(line);
    // Blanks are trimmed before the ';' test, so "  ; Key = V" is still a property line.
    if (text.empty() || text.front() != ';') return std::nullopt;
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) return std::nullopt;
    // The key runs from after ';' to the first '=', so a value may itself hold '='. For example,
    // "; A = b=c" gives key "A" and value "b=c".
    Property p{trim(std::string_view(text).substr(1, equals - 1)), trim(text.substr(equals + 1))};
    // A line such as "; = x" has an empty key and is refused.
    if (p.key.empty()) return std::nullopt;
    return p;
}

std::optional<Member> parseMemberLine(std::string_view line) {
    std::string_view text = trimmedView(line);
    // Comment and property lines met inside the member block are skipped rather than read as
    // addresses.
    if (text.empty() || text.front() == '#' || text.front() == ';') return std::nullopt;
    Member m;
    m.mode = modeOfMark(text.front());
    if (m.mode != TVLIST_MODE_NORMAL) text.remove_prefix(1);
    // The address ends at the first space, and the trimmed rest is the real name. For example,
    // "$a@b Jo Smith" gives post-only mode, address "a@b" and real name "Jo Smith".
    const std::size_t blank = text.find(' ');
    m.address = trimmedView(text.substr(0, blank));
    if (blank != std::string_view::npos) m.realName = trimmedView(text.substr(blank + 1));
    // A line holding only a mark, such as "^", leaves an empty address and is refused.
    if (m.address.empty()) return std::nullopt;
    return m;
}

std::optional<std::string> readProperty(const std::filesystem::path& file, std::string_view key) {
    // Binary mode keeps the CR on each line for withoutCR to remove. A file that cannot be opened
    // yields no lines, so the result is nothing.
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        const std::string_view text = withoutCR(line);
        // A key that appears only after the empty line is not found.
        if (text.empty()) break;
        if (auto p = parsePropertyLine(text); p && equalsNoCase(p->key, key))
            return std::move(p->value);
    }
    return std::nullopt;
}

std::vector<Member> readMembers(const std::filesystem::path& file) {
    std::vector<Member> members;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    bool inMembers = false;
    while (std::getline(in, line)) {
        const std::string_view text = withoutCR(line);
        if (!inMembers) {
            // A file with no empty line has no member block, so the result is empty.
            inMembers = text.empty();
        } else if (auto m = parseMemberLine(text)) {
            members.push_back(std::move(*m));
        }
    }
    return members;
}

bool removeMember(std::string& content, std::string_view address) {
    // Most lists do not hold the address at all: a plain search over folded text (far quicker
    // than a search comparing byte by byte ignoring case) rules them out cheaply.
    if (address.empty() || toLower(content).find(toLower(address)) == std::string::npos)
        return false;
    // A hit in a header or in a real name still goes through the line walk, which matches only
    // member addresses.
    return removeMembers(content, AddressSet{address});
}

bool removeMembers(std::string& content, const AddressSet& addresses) {
    if (addresses.empty()) return false;
    std::string kept;
    kept.reserve(content.size());
    bool inMembers = false;
    bool dropped = false;
    // Each piece includes its LF, so kept lines keep their original endings, and a last line
    // without LF is kept as it is.
    for (std::string_view rest = content; !rest.empty();) {
        const std::size_t newline = rest.find('\n');
        const std::string_view whole =
            rest.substr(0, newline == rest.npos ? rest.size() : newline + 1);
        const std::string_view text = withoutCR(whole.substr(0, newline));
        rest.remove_prefix(whole.size());
        if (!inMembers) {
            inMembers = text.empty();
        } else if (auto m = parseMemberLine(text); m && addresses.contains(m->address)) {
            dropped = true;
            continue;
        }
        kept.append(whole);
    }
    // When nothing matched, the content is left untouched.
    if (dropped) content = std::move(kept);
    return dropped;
}

}  // namespace tv::tvlist
