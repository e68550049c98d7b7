/*
 * Finds and stores the user account that reads a gateway's message directory, using the functions
 * of the loaded user library. findGatewayAccount looks the account up by its mail directory and
 * copies its mailbox and password. storeGatewayAccount checks the edited fields, looks the record
 * up by its derived full name, and either updates that record or adds a new one in the primary
 * domain. Each handle returned by a successful lookup is released with TV_GetFree.
 */
#include "editors/gateways/gateway_account.h"

#include "common/strings.h"
#include "store/gateways.h"
#include "store/settings.h"
#include "store/user_info_text.h"

namespace tv {

namespace {

// Longer passwords are taken only as a dynamic authentication domain.
constexpr std::size_t kPlainPasswordMax = 12;
// Size of the buffers that fields are read into, terminator included.
constexpr int kFieldBuffer = 256;

// The buffer starts zeroed, so a read that writes nothing gives an empty string.
std::string field(int (*read)(int, char*, int), int account) {
    char buffer[kFieldBuffer] = {};
    read(account, buffer, kFieldBuffer);
    return buffer;
}

bool mailboxTaken(const TvUserApi& api, KeyStore& store, const std::string& mailbox,
                  const std::string& primary) {
    // A mailbox is taken when a user of the primary domain has it or a gateway uses the name. A
    // handle found here is released before returning.
    const int account = api.TV_GetByMailbox(mailbox.c_str(), primary.c_str());
    if (account >= 0) {
        api.TV_GetFree(account);
        return true;
    }
    return lookUpGateway(store, mailbox).present;
}

// The first failed check's message number; 0 when every check passed.
int refusal(const TvUserApi& api, KeyStore& store, const GatewayAccount& account,
            std::string_view loadedMailbox, const std::string& primary) {
    // The checks run in this order, and the first failure decides the message: an empty mailbox; a
    // mailbox changed to one in use; an empty password; then a password over 12 characters that
    // the library does not accept as dynamic. Keeping the mailbox the page showed skips the in-use
    // check, since the account itself holds that mailbox.
    if (account.mailbox.empty()) return TVUSER_MSG_MAILBOX_EMPTY;
    if (!equalsNoCase(account.mailbox, loadedMailbox) &&
        mailboxTaken(api, store, account.mailbox, primary))
        return TVUSER_MSG_ADDRESS_IN_USE;
    if (account.password.empty()) return TVUSER_MSG_PASSWORD_NEEDED;
    if (account.password.size() > kPlainPasswordMax &&
        api.TV_IsDynamicPasswordStr(account.password.c_str()) != 1)
        return TVUSER_MSG_PASSWORD_INVALID;
    return 0;
}

}  // namespace

GatewayAccount findGatewayAccount(const TvUserLibrary& users, std::string gateway,
                                  std::string directory) {
    GatewayAccount found{std::move(gateway), std::move(directory), {}, {}};
    // Without a loaded library or a directory, the result keeps an empty mailbox and password.
    if (!users.isLoaded() || found.directory.empty()) return found;
    const TvUserApi& api = users.api();
    const int account = api.TV_GetByMailDir(found.directory.c_str());
    if (account < 0) return found;
    found.mailbox = field(api.TV_GetMailbox, account);
    found.password = field(api.TV_GetPassword, account);
    api.TV_GetFree(account);
    return found;
}

GatewayAccountResult storeGatewayAccount(const TvUserLibrary& users, KeyStore& store,
                                         const GatewayAccount& account,
                                         std::string_view loadedMailbox) {
    GatewayAccountResult result;
    const TvUserApi& api = users.api();
    const std::string primary = Settings(store).get(Setting::DomainDomainName);
    if (!users.isLoaded()) {
        // The library must be loaded before any check, since every check calls into it.
        result.message = users.messageText(TVUSER_MSG_DATABASE_NOT_READ);
        return result;
    }
    if (const int code = refusal(api, store, account, loadedMailbox, primary); code != 0) {
        result.message = users.messageText(code);
        return result;
    }

    // As the record holds it: a long gateway name is cut, and found again the same way.
    const std::string fullName =
        ("Gateway for " + account.gateway).substr(0, sizeof(UserInfo::FullName) - 1);
    UserInfo record{};
    const int existing = api.TV_GetByFullName(fullName.c_str());
    // An existing record is updated only when its info could be read; otherwise a fresh record in
    // the primary domain is added.
    const bool update = existing >= 0 && api.TV_GetUserInfo(existing, &record) == 1;
    if (!update) {
        api.TV_InitUserInfo(&record);
        setFieldText(record.Domain, primary);
        setFieldText(record.FullName, fullName);
    }
    setFieldText(record.Mailbox, account.mailbox);
    // The address uses the record's domain, so an updated record keeps the domain it had rather
    // than taking the primary one.
    setFieldText(record.Email, account.mailbox + "@" + fieldText(record.Domain));
    setFieldText(record.Password, account.password);
    setFieldText(record.MailDir, account.directory);
    const int code = update ? api.TV_SetUserInfo(existing, &record) : api.TV_AddUser(&record, 0);
    // The handle from the full-name lookup is released whether or not the write succeeded.
    if (existing >= 0) api.TV_GetFree(existing);
    if (code != 0) {
        result.message = "Account could not be created:\r\n\r\n" + users.messageText(code) +
                         "\r\n\r\nClick 'Ok' to continue.";
        return result;
    }
    result.stored = true;
    result.added = !update;
    result.domain = fieldText(record.Domain);
    const std::string address = fieldText(record.Email);
    result.message = "Account created.\r\n\r\nAccount name      : " + fieldText(record.FullName) +
                     "\r\nAddress           : " + address +
                     "\r\nPOP logon         : " + fieldText(record.Mailbox) +
                     "\r\nMailbox Directory : " + account.directory +
                     "\r\nFile Directory    : " + account.directory +
                     "FILES\\\r\n\r\nYou can modify these default settings or remove the account "
                     "by using the account editing options found through the \"Accounts\" menu "
                     "selection.\r\n\r\nClick 'Ok' to continue";
    return result;
}

}  // namespace tv
