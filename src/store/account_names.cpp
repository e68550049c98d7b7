/*
 * Reads account addresses and full names through the loaded user database library's function
 * table. forEachAccount drives the library's find-first and find-next enumeration and closes the
 * search afterwards. accountText copies one text field of a handle into a string, and accountNames
 * and accountName build AccountName values from the email and full-name readers.
 */
#include "store/account_names.h"

namespace tv {

namespace {

// Room for any address, name or password the database holds.
constexpr int kFieldBuffer = 256;

}  // namespace

std::string accountText(int (*read)(int, char*, int), int account) {
    // The zero fill makes a reader that writes nothing yield an empty string; the returned string
    // ends at the first NUL.
    char buffer[kFieldBuffer] = {};
    read(account, buffer, kFieldBuffer);
    return buffer;
}

void forEachAccount(const TvUserApi& api, const std::function<bool(int account)>& visit) {
    int account = -1;
    // A search of 0 means nothing was found: the loop visits no account and no close is made.
    // Otherwise the walk goes on while TV_FindNext returns 1.
    const int search = api.TV_FindFirst(&account);
    for (bool more = search != 0; more; more = api.TV_FindNext(search, &account) == 1)
        if (!visit(account)) break;
    if (search != 0) api.TV_FindClose(search);
}

std::vector<AccountName> accountNames(const TvUserLibrary& users) {
    std::vector<AccountName> found;
    if (!users.isLoaded()) return found;
    const TvUserApi& api = users.api();
    forEachAccount(api, [&](int account) {
        found.push_back(
            {accountText(api.TV_GetEmail, account), accountText(api.TV_GetFullName, account)});
        return true;
    });
    return found;
}

std::optional<AccountName> accountName(const TvUserLibrary& users, std::string_view address) {
    if (!users.isLoaded()) return std::nullopt;
    const TvUserApi& api = users.api();
    const int account = api.TV_GetByEmail(std::string(address).c_str());
    if (account == -1) return std::nullopt;
    AccountName found{accountText(api.TV_GetEmail, account),
                      accountText(api.TV_GetFullName, account)};
    // The handle from TV_GetByEmail is given back only after both fields have been copied out of
    // it.
    api.TV_GetFree(account);
    return found;
}

}  // namespace tv
