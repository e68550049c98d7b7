/*
 * Implements AliasDirectory over the user and list database libraries. Every call first checks
 * that its library is loaded, and otherwise answers false or does nothing.
 */
#include "editors/rules/alias_directory.h"

namespace tv {

bool LibraryAliasDirectory::accountExists(std::string_view address) {
    if (!users_.isLoaded()) return false;
    const TvUserApi& api = users_.api();
    const int account = api.TV_GetByEmail(std::string(address).c_str());
    // -1 means no account; a found account is freed before returning.
    if (account == -1) return false;
    api.TV_GetFree(account);
    return true;
}

bool LibraryAliasDirectory::listExists(std::string_view address) {
    return lists_.isLoaded() && lists_.api().TV_ListExists(std::string(address).c_str()) != 0;
}

void LibraryAliasDirectory::deleteFromAddressBook(std::string_view address) {
    if (users_.isLoaded()) users_.api().TV_DeleteFromLdapAddrBook(std::string(address).c_str());
}

std::vector<AccountName> LibraryAliasDirectory::accounts() {
    return accountNames(users_);
}

}  // namespace tv
