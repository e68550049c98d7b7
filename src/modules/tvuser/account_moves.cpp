/*
 * Rewrites account data when a domain or mailbox is renamed, comparing names without regard to
 * case. It splits addresses at their last '@'. It replaces whole backslash-separated elements of a
 * directory path. It moves the auto-responder addresses and exclusion entries that sit in the old
 * domain. A rewritten field that would not fit its record field is left as it was.
 */
#include "modules/tvuser/account_moves.h"

#include <algorithm>
#include <cstring>

#include "common/strings.h"
#include "modules/tvuser/account_record.h"

namespace tv::tvuser {

// Without '@', rfind gives npos and the whole address is returned; "a@b@c" gives "a@b".
std::string_view localPart(std::string_view address) {
    return address.substr(0, address.rfind('@'));
}

std::string_view domainPart(std::string_view address) {
    const std::size_t at = address.rfind('@');
    return at == std::string_view::npos ? std::string_view() : address.substr(at + 1);
}

std::string relocated(std::string_view dir, std::string_view oldDomain, std::string_view newDomain,
                      std::string_view oldMailbox, std::string_view newMailbox) {
    std::string out;
    // Domain matches are tried before mailbox matches. With old.com renamed to new.com,
    // "Mail\old.com\bob" becomes "Mail\new.com\bob". Empty elements from doubled backslashes are
    // copied unchanged.
    for (std::size_t begin = 0;;) {
        const std::size_t end = dir.find('\\', begin);
        const std::string_view element = dir.substr(begin, end - begin);
        if (!element.empty() && equalsNoCase(element, oldDomain))
            out += newDomain;
        else if (!element.empty() && equalsNoCase(element, oldMailbox))
            out += newMailbox;
        else
            out += element;
        // The last element has no backslash after it, so the loop returns here without appending
        // one.
        if (end == std::string_view::npos) return out;
        out += '\\';
        begin = end + 1;
    }
}

std::optional<std::string> movedAddress(std::string_view address, std::string_view oldDomain,
                                        std::string_view newDomain) {
    if (address.find('@') == std::string_view::npos ||
        !equalsNoCase(domainPart(address), oldDomain))
        return std::nullopt;
    std::string moved(localPart(address));
    return moved.append("@").append(newDomain);
}

bool moveAutoRespDomain(UserInfo& r, std::string_view oldDomain, std::string_view newDomain) {
    bool changed = false;
    for (auto* list : {&r.AutoRespAddToList, &r.AutoRespRemoveFromList}) {
        const auto moved = movedAddress(fieldText(*list), oldDomain, newDomain);
        // The moved address must leave room for the closing NUL; a longer one leaves the field
        // unchanged.
        if (moved && moved->size() < sizeof(UserInfo::AutoRespAddToList) - 1)
            changed = setFieldText(*list, *moved) || changed;
    }
    std::string entries;
    bool anyMoved = false;
    const std::string_view field(r.AutoRespExclusions, sizeof r.AutoRespExclusions);
    // Entries are each ended by NUL; the walk stops at an empty entry or at the field's end. An
    // entry that fills the field gets a NUL appended in entries.
    for (std::size_t begin = 0; begin < field.size() && field[begin] != '\0';) {
        const std::size_t end = std::min(field.find('\0', begin), field.size());
        const std::string_view entry = field.substr(begin, end - begin);
        const auto moved = movedAddress(entry, oldDomain, newDomain);
        entries.append(moved ? *moved : std::string(entry)).push_back('\0');
        anyMoved = anyMoved || moved;
        begin = end + 1;
    }
    // The list is written only when some entry moved and it fits. The memset clears bytes an
    // older, longer list left behind.
    if (anyMoved && entries.size() <= TV_AUTORESP_EXCLUSIONS_MAX) {
        std::memset(r.AutoRespExclusions, 0, sizeof r.AutoRespExclusions);
        std::memcpy(r.AutoRespExclusions, entries.data(), entries.size());
        changed = true;
    }
    return changed;
}

}  // namespace tv::tvuser
