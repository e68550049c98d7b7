/*
 * Holds one mailing list's edits until commit. read returns a pending value or the stored one
 * fetched through the library, and write normalizes or refuses a value, keeping it pending only
 * while it differs from the stored one. setMembers and moveTo also wait for commit. commit calls
 * writeFile, which checks the target address and reads the current file. It then builds the text
 * from every property's value and the members, replaces the file atomically and, on a move,
 * removes the old one. Refusals gathered by write and writeFile come back from commit.
 */
#include "store/list_source.h"

#include "common/atomic_file.h"
#include "common/strings.h"
#include "platform/file_names.h"
#include "platform/profile.h"
#include "store/list_file_writer.h"
#include "store/list_properties.h"

#include <algorithm>
#include <cassert>
#include <system_error>
#include <vector>

namespace tv {

namespace fs = std::filesystem;

namespace {

// The list's file, found ignoring case; empty when there is none.
fs::path existingFile(const fs::path& workDir, std::string_view address) {
    // An address that cannot be a file stem finds no file.
    if (!isSafeFileStem(address)) return {};
    fs::path file = findNoCase(workDir, std::string(address) + ".grp");
    std::error_code ec;
    // A directory with that name, or a failed status check, counts as no file; passing ec keeps
    // errors from throwing.
    return fs::is_regular_file(file, ec) ? file : fs::path();
}

// Empty, or digits with an optional minus sign: what a page's rules correct is written as it is.
bool isNumber(std::string_view text, std::size_t maxDigits) {
    // The minus sign does not count toward maxDigits: with maxDigits 3, "-123" passes and "1234"
    // fails.
    return text.empty() ||
           (isSignedNumber(text) && text.size() - (text.front() == '-') <= maxDigits);
}

// The morning hour of each digest hour box; the box is set when either of its hours is.
int digestHourOf(ListProperty property) {
    // Twelve maps to hour 0, so stored() checks hours 0 and 12; Nine checks 9 and 21. Other
    // properties give -1 and are read as plain flags.
    switch (property) {
        case ListProperty::Nine:
            return 9;
        case ListProperty::Twelve:
            return 0;
        case ListProperty::Three:
            return 3;
        case ListProperty::Six:
            return 6;
        default:
            return -1;
    }
}

}  // namespace

ListSource::ListSource(const TvListApi& library, fs::path workDir, std::string address)
    : library_(library),
      workDir_(std::move(workDir)),
      address_(std::move(address)),
      existed_(!existingFile(workDir_, address_).empty()) {}

std::string ListSource::stringKey(std::string_view key) const {
    const std::string name(key);
    // Tries 256 bytes first. A returned length at or past the buffer size is taken as truncation,
    // and the call is repeated with length + 1 bytes.
    std::string buffer(256, '\0');
    int length = library_.TV_GetListStringKey(address_.c_str(), name.c_str(), buffer.data(),
                                              static_cast<int>(buffer.size()));
    if (length >= static_cast<int>(buffer.size())) {
        buffer.assign(static_cast<std::size_t>(length) + 1, '\0');
        length = library_.TV_GetListStringKey(address_.c_str(), name.c_str(), buffer.data(),
                                              static_cast<int>(buffer.size()));
    }
    // A negative length gives empty text, and the cut at size - 1 keeps the result inside the
    // buffer even if the second call reports more again.
    buffer.resize(std::min(static_cast<std::size_t>(std::max(length, 0)), buffer.size() - 1));
    return buffer;
}

std::string ListSource::stored(ListProperty property) const {
    const ListPropertyDef& def = listPropertyDef(property);
    const std::string key(def.key);
    const auto flag = [&](std::string_view k) {
        return library_.TV_GetListBoolKey(address_.c_str(), std::string(k).c_str()) != 0;
    };
    switch (def.kind) {
        case ListPropertyKind::Flag:
            // The digest hour boxes come from the digest hours, not from a key: a box reads Y when
            // its morning or evening hour is set.
            if (const int hour = digestHourOf(property); hour >= 0) {
                const char* list = address_.c_str();
                return library_.TV_ListDigestHour(list, hour) ||
                               library_.TV_ListDigestHour(list, hour + 12)
                           ? "Y"
                           : "N";
            }
            return flag(key) ? "Y" : "N";
        case ListPropertyKind::Number:
            return std::to_string(library_.TV_GetListLongKey(address_.c_str(), key.c_str()));
        case ListPropertyKind::Text:
        case ListPropertyKind::TextOrDefault:
            return stringKey(key);
        case ListPropertyKind::ReturnedMail: {
            std::string value = stringKey(key);
            // The discard marker, in any letter case, reads back as an empty address.
            return equalsNoCase(value, kReturnedMailDiscarded) ? std::string() : value;
        }
        case ListPropertyKind::ReplaceTo: {
            // The list's name is asked only when member names are off; neither means the third.
            const auto chosen =
                std::find_if(std::begin(kReplaceToKeys), std::end(kReplaceToKeys) - 1, flag);
            return std::string(*chosen);
        }
    }
    return {};
}

std::string ListSource::read(const FieldRef& field) {
    assert(field.source == FieldSource::List);
    // A pending write wins over the library, so pages see their own uncommitted edits.
    const auto found = pending_.find(field.listProperty());
    return found != pending_.end() ? found->second : stored(field.listProperty());
}

void ListSource::write(const FieldRef& field, std::string_view value) {
    assert(field.source == FieldSource::List);
    const ListPropertyDef& def = listPropertyDef(field.listProperty());
    std::string held;
    switch (def.kind) {
        case ListPropertyKind::Flag:
            // Anything isYes rejects is held as N.
            held = isYes(value) ? "Y" : "N";
            break;
        case ListPropertyKind::Number:
            // Trimmed before the check, so " 12 " is held as "12".
            held = trim(value);
            if (!isNumber(held, def.maxLen)) {
                refused_.notANumber(def.key, def.maxLen);
                return;
            }
            break;
        case ListPropertyKind::Text:
        case ListPropertyKind::TextOrDefault:
        case ListPropertyKind::ReturnedMail:
            if (value.size() > def.maxLen) {
                refused_.tooLong(def.key, def.maxLen);
                return;
            }
            // The explicit length 3 keeps the NUL in the set; a plain literal would end before it.
            if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
                refused_.refuse(def.key, "cannot hold a line break or a NUL character");
                return;
            }
            held = value;
            break;
        case ListPropertyKind::ReplaceTo: {
            const auto key =
                std::find_if(std::begin(kReplaceToKeys), std::end(kReplaceToKeys),
                             [&](std::string_view k) { return equalsNoCase(k, value); });
            if (key == std::end(kReplaceToKeys)) {
                refused_.refuse(def.key, "is none of its choices");
                return;
            }
            held = *key;
            break;
        }
    }
    // Writing back the stored value drops any pending edit, so undoing a change leaves nothing to
    // commit.
    if (held == stored(def.id))
        pending_.erase(def.id);
    else
        pending_[def.id] = std::move(held);
}

void ListSource::setMembers(std::vector<ListMember> members) {
    // An empty vector is still a handover: at commit it drops every member line.
    members_ = std::move(members);
}

void ListSource::moveTo(std::string address) {
    newAddress_ = std::move(address);
}

std::string ListSource::writeFile() {
    const std::string target = newAddress_.value_or(address_);
    if (!isSafeFileStem(target))
        return "\"" + target + "\" cannot name a mailing list: its settings were not saved.";
    const fs::path oldFile = existingFile(workDir_, address_);
    // A list that had a file at opening but has none now is not written again.
    if (oldFile.empty() && existed_)
        return "The mailing list " + address_ + " no longer exists: its settings were not saved.";
    // A move that changes only letter case skips this check, since the file found is the list's
    // own.
    if (!equalsNoCase(target, address_) && !existingFile(workDir_, target).empty())
        return "A mailing list " + target + " exists already: the settings of " +
               (address_.empty() ? std::string("the new list") : address_) + " were not saved.";
    // Stays unset for a list without a file; otherwise it holds the file as read.
    std::optional<std::string> current;
    if (!oldFile.empty()) {
        current.emplace();
        if (!readWholeFile(oldFile, *current))
            return "The file of the mailing list " + address_ +
                   " could not be read: its settings were not saved.";
    }
    std::vector<std::string> values;
    // Every property is handed over in table order, pending or stored, so unchanged values are
    // written too.
    for (const ListPropertyDef& def : listPropertyTable()) values.push_back(read(def.id));
    std::string text = listFileText(current, values);
    if (members_) text = withMembers(text, *members_);
    // When the address is unchanged, the existing path is reused with its letter case; a new list
    // or a move writes target.grp.
    const fs::path file =
        !oldFile.empty() && target == address_ ? oldFile : workDir_ / (target + ".grp");
    if (std::string failure = replaceFileAtomically(file, text); !failure.empty()) return failure;
    // Only now that the list stands under its new address does the old file go.
    std::error_code ec;
    // A failed removal is ignored: the list already stands in the new file.
    if (!oldFile.empty() && oldFile != file) fs::remove(oldFile, ec);
    address_ = target;
    existed_ = true;
    return {};
}

std::string ListSource::commit() {
    // With nothing pending there is no write, so committing an unchanged new list creates no file.
    if (!pending_.empty() || members_ || newAddress_) {
        // Pending values, members and the move are dropped even when the write fails; the failure
        // joins the refusals.
        if (std::string failure = writeFile(); !failure.empty()) refused_.add(failure);
        pending_.clear();
        members_.reset();
        newAddress_.reset();
    }
    return refused_.take();
}

}  // namespace tv
