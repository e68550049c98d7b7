/*
 * Compares two texts of the account file line by line and reports each account as added, removed
 * or changed. Lines still equal at the same position are skipped. The remaining old lines are
 * indexed by address, case ignored, and each remaining new line is looked up there. Changed lines
 * are split on '|' into the fields named in kFieldNames and compared field by field; the password
 * and "Reserved" fields report only that they changed.
 */
#include "session/account_changes.h"

#include <array>
#include <unordered_map>

#include "common/line_diff.h"
#include "common/strings.h"
#include "session/secret_values.h"

namespace tv {
namespace {

// One name per '|'-separated field, in line order; a line must split into exactly this many fields
// to be compared field by field.
constexpr std::array<std::string_view, 50> kFieldNames = {
    "Email",
    "Mailbox",
    "Domain",
    "FullName",
    "MailDir",
    "Password",
    "AutoDecode",
    "IsForwarding",
    "AllowAccess",
    "AllowChangeViaEmail",
    "KeepForwardedMail",
    "HideFromEveryone",
    "EncryptMail",
    "ApplyQuotas",
    "EnableMultiFetch",
    "CanModifyGAB",
    "Reserved307",
    "MaxMessageCount",
    "MaxDiskSpace",
    "WebConfigBits",
    "ForwardingAddress",
    "ForwardHost",
    "ForwardEnvelope",
    "ForwardPort",
    "MailFormat",
    "AutoRespScript",
    "AutoRespProgram",
    "AutoRespExclusions",
    "Reserved6367",
    "AutoRespAddToList",
    "AutoRespRemoveFromList",
    "AutoRespPassMessage",
    "Reserved6523",
    "MaxUIDLCount",
    "MaxMessageSize",
    "RecurseIMAP",
    "IsCalendarOnly",
    "Reserved6534",
    "MaxInactive",
    "MaxMessageAge",
    "MaxDeletedIMAPMessageAge",
    "Comments",
    "Reserved7061",
    "UseDefaultPruning",
    "InboundRestriction",
    "InboundAction",
    "InboundExceptions",
    "OutboundRestriction",
    "OutboundAction",
    "OutboundExceptions",
};
// Index of "Password" in kFieldNames; it must move with that entry.
constexpr std::size_t kPasswordField = 5;
constexpr char kSeparator = '|';

bool hiddenField(std::size_t i) {
    return i == kPasswordField || kFieldNames[i].starts_with("Reserved");
}

// Text before the first '|', or the whole line when it has none.
std::string_view addressOf(std::string_view line) {
    return line.substr(0, line.find(kSeparator));
}

// n separators give n+1 fields, empty ones kept: "a||b|" gives "a", "", "b", "". For the last
// field `end` is npos, and substr clamps the length to the rest of the line.
std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t end = line.find(kSeparator, start);
        fields.push_back(line.substr(start, end - start));
        if (end == std::string_view::npos) return fields;
        start = end + 1;
    }
}

// Fields are compared by position, so both lines need the full count of fields.
std::vector<ValueChange> changedFields(std::string_view before, std::string_view after) {
    const auto a = fieldsOf(before);
    const auto b = fieldsOf(after);
    std::vector<ValueChange> changes;
    // When either line has a different field count, one change named "line" is reported, marked
    // secret, so changeText prints only kSecretChanged for it.
    if (a.size() != kFieldNames.size() || b.size() != kFieldNames.size()) {
        changes.push_back({{}, "line", std::string(before), std::string(after), true});
        return changes;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        if (hiddenField(i))
            changes.push_back({{}, std::string(kFieldNames[i]), {}, {}, true});
        else
            changes.push_back(
                {{}, std::string(kFieldNames[i]), std::string(a[i]), std::string(b[i]), false});
    }
    return changes;
}

// Only a line that is empty or whose first byte is '#' is skipped; nothing is trimmed first.
std::vector<std::string_view> accountLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (const std::string_view line : splitLines(text))
        if (!line.empty() && line.front() != '#') lines.push_back(line);
    return lines;
}

}  // namespace

std::span<const std::string_view> accountLineFieldNames() {
    return kFieldNames;
}

std::vector<AccountChange> compareAccounts(std::string_view before, std::string_view after) {
    const auto old = accountLines(before);
    const auto now = accountLines(after);
    // Most lines stand where they stood and are equal: only the others are matched by address.
    std::unordered_map<std::string_view, std::string_view, NoCaseHash, NoCaseEqual> oldByAddress;
    std::vector<std::string_view> rest;
    for (std::size_t i = 0; i < old.size() || i < now.size(); ++i) {
        if (i < old.size() && i < now.size() && old[i] == now[i]) continue;
        // emplace keeps the first old line of an address; a later old line with the same address
        // is not indexed.
        if (i < old.size()) oldByAddress.emplace(addressOf(old[i]), old[i]);
        if (i < now.size()) rest.push_back(now[i]);
    }
    std::vector<AccountChange> changes;
    for (const std::string_view line : rest) {
        const std::string_view address = addressOf(line);
        const auto found = oldByAddress.find(address);
        if (found == oldByAddress.end()) {
            changes.push_back({AccountChange::Kind::Added, std::string(address), {}});
            continue;
        }
        // A line found under its address but unchanged has only moved, so it is matched without
        // being reported.
        if (found->second != line)
            changes.push_back({AccountChange::Kind::Changed, std::string(address),
                               changedFields(found->second, line)});
        // Erasing the match means a second new line with the same address is reported as Added.
        oldByAddress.erase(found);
    }
    // What is left was not found in the new version; in file order.
    for (const std::string_view line : old)
        if (oldByAddress.contains(addressOf(line)) && oldByAddress.at(addressOf(line)) == line)
            changes.push_back({AccountChange::Kind::Removed, std::string(addressOf(line)), {}});
    return changes;
}

}  // namespace tv
