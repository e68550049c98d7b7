/*
 * Builds the text of a mailing list file from the list editor's property values. propertyLines
 * renders the declared properties in table order. listFileText either puts them after the fixed
 * header for a new list or splices them into the existing header where the first line they own
 * stood, keeping every other header line and the member block as they were.
 */
#include "store/list_file_writer.h"

#include "common/strings.h"
#include "platform/profile.h"
#include "store/list_properties.h"

#include <algorithm>
#include <cassert>

namespace tv {

namespace {

// Written only for a new list; an existing file keeps its own comment lines.
constexpr std::string_view kHeader =
    "# Mailing List Definition Table\r\n"
    "#\r\n"
    "# Lines beginning with # are comments\r\n"
    "# Lines beginning with ; describe group properties:\r\n"
    "#\r\n"
    "# ; Subscriptions = Y (or N) - determines if subscription requests are honored\r\n"
    "# ; Moderator = listmaster@example.test - the group is moderated by the specified maildrop\r\n"
    "# ; WelcomeFile = c:\\mydir\\welcome.msg - new member welcome file\r\n"
    "#\r\n"
    "# Subsequent lines list the addresses of all group members.  Member entries\r\n"
    "# need not specify a domain if the mailbox is local to this server.\r\n";

constexpr std::string_view kLineEnd = "\r\n";

void appendProperty(std::string& out, std::string_view key, std::string_view value) {
    out.append("; ").append(key).append(" = ").append(value).append(kLineEnd);
}

std::string_view flagText(bool on) {
    return on ? "Y" : "N";
}

// values is indexed by each table entry's ListProperty value, so it needs one entry per property;
// listFileText asserts its size matches the table.
std::string propertyLines(std::span<const std::string> values) {
    const auto valueOf = [&](ListProperty p) -> const std::string& {
        return values[static_cast<std::size_t>(p)];
    };
    std::string out;
    for (const ListPropertyDef& def : listPropertyTable()) {
        const std::string& value = valueOf(def.id);
        switch (def.kind) {
            // Example: Moderated "Yes" with an empty Moderator is written as "N".
            case ListPropertyKind::Flag:
                // Nobody moderates a list without a moderator.
                appendProperty(
                    out, def.key,
                    flagText(isYes(value) && (def.id != ListProperty::Moderated ||
                                              !valueOf(ListProperty::Moderator).empty())));
                break;
            case ListPropertyKind::Number:
            case ListPropertyKind::Text:
                appendProperty(out, def.key, value);
                break;
            case ListPropertyKind::ReturnedMail:
                // An empty value is written as kReturnedMailDiscarded rather than left blank.
                appendProperty(out, def.key, value.empty() ? kReturnedMailDiscarded : value);
                break;
            case ListPropertyKind::TextOrDefault:
                appendProperty(out, def.key, value.empty() ? def.def : value);
                break;
            case ListPropertyKind::ReplaceTo:
                // One property becomes a line for every key in kReplaceToKeys, "Y" where the key
                // equals the value ignoring case and "N" otherwise.
                for (std::string_view key : kReplaceToKeys)
                    appendProperty(out, key, flagText(equalsNoCase(key, value)));
                break;
        }
    }
    return out;
}

// Whether a header line is a property line that the written lines replace.
bool isOwnedLine(std::string_view text) {
    // The key is the trimmed text between the leading ';' and the first '='; example: "; Moderator
    // = a@b" gives "Moderator". ReplaceTo entries are matched through kReplaceToKeys, the keys
    // actually written, instead of their own key.
    const std::string line = trim(text);
    const std::size_t equals = line.find('=');
    if (line.empty() || line.front() != ';' || equals == std::string::npos) return false;
    const std::string key = trim(std::string_view(line).substr(1, equals - 1));
    const auto table = listPropertyTable();
    return std::any_of(table.begin(), table.end(),
                       [&](const ListPropertyDef& d) {
                           return d.kind != ListPropertyKind::ReplaceTo && equalsNoCase(d.key, key);
                       }) ||
           std::any_of(std::begin(kReplaceToKeys), std::end(kReplaceToKeys),
                       [&](std::string_view k) { return equalsNoCase(k, key); });
}

}  // namespace

std::string listFileText(const std::optional<std::string>& current,
                         std::span<const std::string> values) {
    assert(values.size() == listPropertyTable().size());
    // A new list ends with one empty line that opens an empty member block.
    if (!current) return std::string(kHeader) + propertyLines(values) + std::string(kLineEnd);

    std::string before;  // kept lines up to the first replaced one
    std::string after;   // kept lines after it
    bool replacing = false;
    std::string_view rest = *current;
    while (!rest.empty()) {
        const std::size_t newline = rest.find('\n');
        const std::size_t length = newline == std::string_view::npos ? rest.size() : newline + 1;
        const std::string_view line = rest.substr(0, length);
        std::string_view text =
            line.substr(0, newline == std::string_view::npos ? length : newline);
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        // Breaking before the line is removed leaves the empty line at the front of rest, so the
        // member block is copied with it unchanged.
        if (text.empty()) break;  // the member block starts here
        rest.remove_prefix(length);
        // Owned lines are dropped wherever they stand; kept lines before the first one stay before
        // the new property lines, all later ones after. With no owned line, everything lands in
        // before and the properties follow the whole header.
        if (isOwnedLine(text)) {
            replacing = true;
            continue;
        }
        std::string& kept = replacing ? after : before;
        kept.append(line);
        // A last line without a newline gets CR LF so the following text does not join it.
        if (newline == std::string_view::npos) kept.append(kLineEnd);
    }
    // rest is the member block with its opening empty line, or nothing when the file has none.
    return before + propertyLines(values) + after +
           (rest.empty() ? std::string(kLineEnd) : std::string(rest));
}

}  // namespace tv
