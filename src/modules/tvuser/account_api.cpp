// The account entry points: C wrappers over the account database and the record checks.
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "modules/tvuser/account_db.h"
#include "modules/tvuser/account_defaults.h"
#include "modules/tvuser/account_verify.h"
#include "modules/tvuser/address_owners.h"
#include "modules/tvuser/c_boundary.h"
#include "modules/tvuser/queue_list.h"
#include "store/tvuser_account_api.h"

using namespace tv::tvuser;

namespace {

// An address argument: a C string, or a record whose Email comes first (read within that
// field's width; no stored address is longer).
std::string_view addressArg(const char* address) {
    // A null address gives an empty view. strnlen stops at the Email field's width even when the
    // bytes hold no NUL.
    return address ? std::string_view(address, strnlen(address, sizeof(UserInfo::Email)))
                   : std::string_view();
}

int oneIfDone(int code) {
    // Status 0 becomes 1 and every error code becomes 0.
    return code == 0 ? 1 : 0;
}

int readText(int account, std::size_t field, char* buffer, int bufferSize) {
    // The buffer is emptied before the lookup, so a stale handle or a failure leaves an empty
    // string.
    copyOut({}, buffer, bufferSize);
    return guarded(0, [&] {
        const Account* a = accountDb().account(account);
        if (!a) return 0;
        // Key fields come straight from the held text. Any other field decodes the whole record.
        if (field < kKeyFields) return copyOut(a->key(field), buffer, bufferSize);
        return copyOut(a->record().text(field), buffer, bufferSize);
    });
}

// Whole entries that fit, then the closing empty entry.
void copyEntries(std::string_view entries, char* buffer, int bufferSize) {
    if (!buffer || bufferSize < 1) return;
    std::size_t used = 0;
    for (std::size_t begin = 0; begin < entries.size();) {
        const std::size_t end = entries.find('\0', begin) + 1;
        // The + 1 keeps room for the closing empty entry, and copying stops at the first entry
        // that does not fit, so only whole entries are written. For example, with size 8 and
        // "ab\0cde\0", the first entry takes 3 bytes and the second 4, leaving byte 7 for the
        // closing NUL.
        if (used + (end - begin) + 1 > static_cast<std::size_t>(bufferSize)) break;
        std::memcpy(buffer + used, entries.data() + begin, end - begin);
        used += end - begin;
        begin = end;
    }
    buffer[used] = '\0';
}

int restriction(const UserInfo* record, Direction d, char* action, int actionSize, char* exceptions,
                int exceptionsSize) {
    copyOut({}, action, actionSize);
    // Both outputs are emptied first, so a null record or a failed lookup leaves no action and no
    // entries.
    copyEntries({}, exceptions, exceptionsSize);
    if (!record) return 0;
    return guarded(0, [&] {
        const MailRestriction r = accountDb().restriction(addressArg(record->Email), d);
        // An empty stored action is reported as the default action text.
        copyOut(r.action.empty() ? kDefaultRestrictionAction : std::string_view(r.action), action,
                actionSize);
        copyEntries(r.exceptions, exceptions, exceptionsSize);
        return r.on ? 1 : 0;
    });
}

// The entries of a multi-string up to its empty entry; nothing when that is not found within
// TVUSER_EXCEPTIONS_MAX bytes.
std::optional<std::string> entriesOf(const char* multiString) {
    // A null pointer means no exceptions, which is valid.
    if (!multiString) return std::string();
    std::size_t used = 0;
    // Each step skips one NUL-ended entry, stopping at an empty entry or at the limit. For
    // example, "a\0bc\0\0" stops at 5 and keeps "a\0bc\0", without the closing empty entry, as
    // MailRestriction stores it.
    while (used < TVUSER_EXCEPTIONS_MAX && multiString[used] != '\0')
        used += strnlen(multiString + used, TVUSER_EXCEPTIONS_MAX - used) + 1;
    // A list whose closing empty entry does not appear within the limit is refused as a whole.
    if (used >= TVUSER_EXCEPTIONS_MAX) return std::nullopt;
    return std::string(multiString, used);
}

int setRestriction(const UserInfo* record, Direction d, int restricted, const char* action,
                   const char* exceptions) {
    if (!record) return 0;
    return guarded(0, [&] {
        const std::string_view address = addressArg(record->Email);
        const std::string_view actionText = optionalText(action);
        std::optional<std::string> entries = entriesOf(exceptions);
        // An empty address, an unterminated exception list or an over-long action is refused with
        // 0, and nothing is stored.
        if (address.empty() || !entries || actionText.size() > kMaxRestrictionActionChars) return 0;
        return oneIfDone(accountDb().setRestriction(
            address, d,
            MailRestriction{restricted != 0, std::string(actionText), std::move(*entries)}));
    });
}

}  // namespace

extern "C" {

int TV_FindFirst(int* account) {
    // The account handle is reported separately from the search number, as -1 when no search
    // starts.
    int handle = -1;
    const int search = guarded(0, [&] { return accountDb().findFirst(handle); });
    if (account) *account = handle;
    return search;
}

int TV_FindNext(int search, int* account) {
    int handle = -1;
    // The account handle returned is the same number on each step of a search, repointed to the
    // next account, so a caller keeping an earlier value sees the new account.
    const int more = guarded(0, [&] { return accountDb().findNext(search, handle) ? 1 : 0; });
    if (account) *account = handle;
    return more;
}

void TV_FindClose(int search) {
    guarded([&] { accountDb().findClose(search); });
}

int TV_GetByEmail(const char* address) {
    // The result is -1 when no account has that address.
    return guarded(-1, [&] { return accountDb().findByEmail(addressArg(address)); });
}

int TV_GetByFullName(const char* fullName) {
    return guarded(-1, [&] { return accountDb().findByFullName(optionalText(fullName)); });
}

int TV_GetByMailDir(const char* mailDir) {
    return guarded(-1, [&] { return accountDb().findByMailDir(optionalText(mailDir)); });
}

int TV_GetByMailbox(const char* mailbox, const char* domain) {
    return guarded(
        -1, [&] { return accountDb().findByMailbox(optionalText(mailbox), optionalText(domain)); });
}

void TV_GetFree(int account) {
    // Handles owned by a search are ignored here; TV_FindClose frees them.
    guarded([&] { accountDb().release(account); });
}

int TV_GetEmail(int account, char* buffer, int bufferSize) {
    return readText(account, kEmailField, buffer, bufferSize);
}

int TV_GetFullName(int account, char* buffer, int bufferSize) {
    return readText(account, kFullNameField, buffer, bufferSize);
}

int TV_GetDomain(int account, char* buffer, int bufferSize) {
    return readText(account, kDomainField, buffer, bufferSize);
}

int TV_GetMailbox(int account, char* buffer, int bufferSize) {
    return readText(account, kMailboxField, buffer, bufferSize);
}

int TV_GetMailDir(int account, char* buffer, int bufferSize) {
    return readText(account, kMailDirField, buffer, bufferSize);
}

int TV_GetPassword(int account, char* buffer, int bufferSize) {
    return readText(account, kPasswordField, buffer, bufferSize);
}

int TV_GetHideFromEveryone(int account) {
    return guarded(0, [&] {
        const Account* a = accountDb().account(account);
        return a && a->hiddenFromEveryone() ? 1 : 0;
    });
}

int TV_GetUserInfo(int account, UserInfo* record) {
    if (!record) return 0;
    // The record's web configuration bits are merged from the web rights file before it is handed
    // back.
    return guarded(0, [&] { return accountDb().read(account, *record) ? 1 : 0; });
}

int TV_SetUserInfo(int account, const UserInfo* record) {
    // A null record is refused with the address-invalid code rather than a database error.
    if (!record) return TVUSER_MSG_ADDRESS_INVALID;
    return guarded(TVUSER_MSG_DATABASE_NOT_WRITTEN,
                   [&] { return accountDb().replace(account, *record); });
}

void TV_InitUserInfo(UserInfo* record) {
    if (!record) return;
    guarded([&] {
        accountDb().dropWaitingRestrictions();
        initRecord(*record);
    });
}

int TV_VerifyUserInfo(UserInfo* record, int parts) {
    if (!record) return TVUSER_MSG_ADDRESS_INVALID;
    return guarded(TVUSER_MSG_ADDRESS_INVALID,
                   [&] { return verifyRecord(*record, static_cast<unsigned>(parts)); });
}

int TV_AddUser(const UserInfo* record, int /*flags*/) {
    if (!record) return TVUSER_MSG_ADDRESS_INVALID;
    return guarded(TVUSER_MSG_DATABASE_NOT_WRITTEN, [&] {
        // verifyRecord may change the record, so it works on a copy and the caller's const record
        // stays as given.
        UserInfo checked = *record;
        const int code = verifyRecord(checked, TVUSER_PART_ALL);
        return code ? code : accountDb().add(checked);
    });
}

int TV_DeleteUser(const char* address, int parts) {
    // Only a request that includes the identity part deletes anything. Otherwise the result is 0
    // and the database is untouched.
    if ((static_cast<unsigned>(parts) & TVUSER_PART_IDENTITY) == 0) return 0;
    return guarded(0, [&] { return oneIfDone(accountDb().remove(addressArg(address))); });
}

int TV_AddUsers(const UserInfo* records, int count, int* results) {
    // results must hold count entries, and addMany writes one code for each record.
    if (!records || !results || count <= 0) return 0;
    return guarded(-1, [&] {
        return accountDb().addMany(
            [&](std::size_t i, UserInfo& r) {
                r = records[i];
                // Each record is fully verified before the database's own address checks run.
                return verifyRecord(r, TVUSER_PART_ALL);
            },
            {results, static_cast<std::size_t>(count)});
    });
}

int TV_DeleteUsers(const char* const* addresses, int count, int parts) {
    if ((static_cast<unsigned>(parts) & TVUSER_PART_IDENTITY) == 0 || !addresses || count <= 0)
        return 0;
    return guarded(-1, [&] {
        std::vector<std::string_view> named;
        named.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) named.push_back(addressArg(addresses[i]));
        // The result is the number of accounts removed, 0 when none matched, or -1 when writing
        // fails.
        return accountDb().removeMany(named);
    });
}

int TV_UserCount(void) {
    return guarded(0, [&] { return accountDb().count(); });
}

int TV_ReloadUsers(void) {
    return guarded(0, [&] { return accountDb().reload() ? 1 : 0; });
}

int TV_SkippedUserLines(void) {
    return guarded(0, [&] { return accountDb().skippedLines(); });
}

int TV_UserExists(const char* address) {
    return guarded(0, [&] {
        const std::string_view a = addressArg(address);
        // An address counts as taken when an account, an alias or a list owns it. An empty address
        // never exists.
        return !a.empty() && (accountDb().exists(a) || aliasOwns(a) || listOwns(a)) ? 1 : 0;
    });
}

int TV_IsDynamicPasswordStr(const char* password) {
    // A null password is never dynamic.
    return password && isDynamicPassword(password) ? 1 : 0;
}

int TV_SetDomain(int account, const char* domain) {
    return guarded(0,
                   [&] { return oneIfDone(accountDb().setDomain(account, optionalText(domain))); });
}

int TV_ChangeUser(const UserInfo* oldRecord, const char* newAddress, int relocateMailDir) {
    if (!oldRecord) return TVUSER_MSG_NO_SUCH_ACCOUNT;
    return guarded(TVUSER_MSG_DATABASE_NOT_WRITTEN, [&] {
        return accountDb().changeAddress(*oldRecord, optionalText(newAddress),
                                         relocateMailDir != 0);
    });
}

int TV_UpdateAutoRespDomains(const char* oldDomain, const char* newDomain) {
    return guarded(-1, [&] {
        return accountDb().updateAutoRespDomains(optionalText(oldDomain), optionalText(newDomain));
    });
}

int DeleteDomainFromDB(const char* domain) {
    // A null or empty domain returns 0 without loading the database.
    if (!domain || !*domain) return 0;
    return guarded(0, [&] { return accountDb().forgetDomain(domain); });
}

int TV_RestrictInboundMail(const UserInfo* record, char* action, int actionSize, char* exceptions,
                           int exceptionsSize) {
    return restriction(record, kInbound, action, actionSize, exceptions, exceptionsSize);
}

int TV_RestrictOutboundMail(const UserInfo* record, char* action, int actionSize, char* exceptions,
                            int exceptionsSize) {
    return restriction(record, kOutbound, action, actionSize, exceptions, exceptionsSize);
}

int TV_SetInboundMailRestrictions(const UserInfo* record, int restricted, const char* action,
                                  const char* exceptions) {
    return setRestriction(record, kInbound, restricted, action, exceptions);
}

int TV_SetOutboundMailRestrictions(const UserInfo* record, int restricted, const char* action,
                                   const char* exceptions) {
    return setRestriction(record, kOutbound, restricted, action, exceptions);
}

int TV_GetUseDefaultPruning(int account) {
    return guarded(1, [&] {
        const Account* a = accountDb().account(account);
        // An unknown handle reports 1, as if it used the default pruning.
        return !a || a->useDefaultPruning ? 1 : 0;
    });
}

int TV_SetUseDefaultPruning(int account, int useDefaults) {
    return guarded(
        0, [&] { return oneIfDone(accountDb().setUseDefaultPruning(account, useDefaults != 0)); });
}

int TV_GetWebConfigBit(int account, unsigned bit) {
    return guarded(0, [&] {
        const auto bits = accountDb().webBits(account);
        // Bit 0 always reports 0, and a mask of several bits needs all of them set. For example,
        // asking for bit 6 when the bits hold 4 gives 0.
        return bits && bit != 0 && (*bits & bit) == bit ? 1 : 0;
    });
}

int TV_SetWebConfigBit(int account, unsigned bit, int on) {
    return guarded(0, [&] {
        const auto bits = accountDb().webBits(account);
        if (!bits) return 0;
        // This reads, changes and writes back the bits. The current bits already include the web
        // rights, and only the named bits are set or cleared.
        return oneIfDone(accountDb().setWebBits(account, on ? (*bits | bit) : (*bits & ~bit)));
    });
}

int TV_AddToQueueList(const char* directory, int type, int /*flags*/) {
    // A null directory gives 0 without touching the queue list.
    if (!directory) return 0;
    return guarded(0, [&] { return addToQueueList(directory, type) ? 1 : 0; });
}

int TV_RemoveFromQueueList(const char* directory, int type) {
    if (!directory) return 0;
    return guarded(0, [&] { return removeFromQueueList(directory, type) ? 1 : 0; });
}

}  // extern "C"
