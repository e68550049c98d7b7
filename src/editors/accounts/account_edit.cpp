/*
 * Holds the account editor's working record beside a byte copy taken at construction, with the
 * helpers the pages and the store share. Each check calls the user library and shows the library's
 * message text when it fails. storeRecord either adds a new account and queues "+ADD USER", or,
 * when an existing record changed, finds the account by its untouched address and stores it,
 * through the cascade whenever the address text differs at all. It then queues "+CHANGE USER" with
 * the old values and the new address. The library handle for the account is released whether the
 * store succeeded or not.
 */
#include "editors/accounts/account_edit.h"

#include "common/strings.h"
#include "platform/module_loader.h"
#include "store/gateways.h"
#include "store/settings.h"
#include "store/user_info_text.h"

#include <cstring>

namespace tv {

namespace {

constexpr std::string_view kSystemPrefix = "Tervane@";
constexpr std::string_view kRefused = "Refused";

}  // namespace

// A case-insensitive prefix test, so any letter case of the prefix marks the system account.
bool isSystemAddress(std::string_view address) {
    return startsWithNoCase(address, kSystemPrefix);
}

bool isSystemAccount(const UserInfo& record) {
    return isSystemAddress(fieldText(record.Email));
}

// A password without two leading backslashes gets the not-using note. Otherwise the text after the
// two backslashes is passed to cutAtFirst with a backslash, and the result is named as the domain.
std::string dynamicAuthenticationNote(std::string_view password) {
    if (!password.starts_with("\\\\"))
        return "The account is NOT currently using Dynamic NT Authentication.";
    return "Dynamically authenticating account on NT domain: '" +
           cutAtFirst(password.substr(2), '\\') + "'";
}

// Overwrites Email with mailbox@domain; the '@' is written even when the mailbox or the domain is
// empty.
void composeAddress(UserInfo& record) {
    setFieldText(record.Email, fieldText(record.Mailbox) + '@' + fieldText(record.Domain));
}

// Expands templates against the store, using the executable's directory with a trailing slash.
MacroExpander templateExpander(KeyStore& store) {
    return MacroExpander(store, executableDir().string() + '/');
}

// A function-local static: one shared string, empty until first set, kept until the program exits.
std::string& lastUsedDomain() {
    static std::string domain;
    return domain;
}

// untouched_ copies the whole record as it is now. openingAddress_ is built from the mailbox and
// domain, not read from Email. system_ is fixed here, so later edits to the address do not change
// whether the account counts as the system account.
AccountEdit::AccountEdit(UserInfo& record, bool isNew, TvUserLibrary& users, KeyStore& store)
    : record_(record),
      untouched_(record),
      openingAddress_(fieldText(record.Mailbox) + '@' + fieldText(record.Domain)),
      isNew_(isNew),
      system_(isSystemAccount(record)),
      users_(users),
      store_(store),
      templates_(templateExpander(store)) {}

void AccountEdit::composeAddress() {
    tv::composeAddress(record_);
}

void AccountEdit::applyTemplates() {
    templates_.applyTemplates(record_);
}

// The template setting is read on every call, so a changed template takes effect. It is expanded
// against the record, so its macros use the record's current values.
void AccountEdit::recomputeMailDir() {
    setFieldText(record_.MailDir,
                 templates_.expand(Settings(store_).get(Setting::TemplatesRootMailPath), &record_));
}

// The library returns 0 when the parts pass; any other code is a message number, shown through the
// library's text.
bool AccountEdit::verify(unsigned parts, Prompter& prompter) {
    const int code = users_.api().TV_VerifyUserInfo(&record_, static_cast<int>(parts));
    if (code == 0) return true;
    prompter.inform(message(code));
    return false;
}

// Keeping the opening address, in any case, always passes. Otherwise the gateway name is the whole
// mailbox, or the part after '@' when the mailbox holds one. The address passes only if no account
// has it and no gateway of that name is defined.
bool AccountEdit::addressAvailable(Prompter& prompter) {
    const std::string address = fieldText(record_.Email);
    if (equalsNoCase(address, openingAddress_)) return true;
    const std::string mailbox = fieldText(record_.Mailbox);
    const std::string gateway =
        mailbox.find('@') == std::string::npos ? mailbox : textAfter(mailbox, '@');
    if (users_.api().TV_UserExists(address.c_str()) == 0 && !isGatewayDefined(store_, gateway))
        return true;
    prompter.inform(message(kAddressInUseMessage));
    return false;
}

// Both calls must return 1. When the inbound call fails, the outbound one is not tried.
bool AccountEdit::restrictToLocalMail() {
    const std::string action(kRefused);
    const TvUserApi& api = users_.api();
    return api.TV_SetInboundMailRestrictions(&record_, 1, action.c_str(), "") == 1 &&
           api.TV_SetOutboundMailRestrictions(&record_, 1, action.c_str(), "") == 1;
}

// Compares every byte of the struct, including bytes past a field's terminating zero.
bool AccountEdit::changed() const {
    return isNew_ || std::memcmp(&record_, &untouched_, sizeof record_) != 0;
}

// A new account's domain is remembered before the add, so it is kept even when the add fails.
std::string AccountEdit::storeRecord(PendingDirectives& pending, AccountCascade& cascade) {
    const TvUserApi& api = users_.api();
    if (isNew_) {
        lastUsedDomain() = fieldText(record_.Domain);
        if (const int code = api.TV_AddUser(&record_, 0); code != 0) return message(code);
        pending.append("+ADD USER " + fieldText(record_.Email));
        return {};
    }
    if (!changed()) return {};
    // The lookup uses the untouched address, because the library still knows the account by it; -1
    // means no such account.
    const int account = api.TV_GetByEmail(untouched_.Email);
    if (account == -1) return message(TVUSER_MSG_NO_SUCH_ACCOUNT);
    const auto store = [&]() -> std::string {
        const int code = api.TV_SetUserInfo(account, &record_);
        return code == 0 ? std::string() : message(code);
    };
    const std::string from = fieldText(untouched_.Email);
    const std::string to = fieldText(record_.Email);
    // A change of letter case alone is followed too: the files then spell the address as the
    // account does.
    const std::string error = from == to ? store() : cascade.rename(from, to, store);
    // The handle is freed before the error check, so it is released on both paths.
    api.TV_GetFree(account);
    if (!error.empty()) return error;
    // The fields, separated by '|', are: old address, old password, old domain, old full name,
    // then the new address.
    pending.append("+CHANGE USER " + fieldText(untouched_.Email) + '|' +
                   fieldText(untouched_.Password) + '|' + fieldText(untouched_.Domain) + '|' +
                   fieldText(untouched_.FullName) + '|' + fieldText(record_.Email));
    return {};
}

}  // namespace tv
