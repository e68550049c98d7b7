#include "editors/rules/alias_directory.h"

namespace tv {

namespace {

// Room for any address or full name the database holds.
constexpr int kFieldBuffer = 256;

std::string field(int (*read)(int, char*, int), int account) {
    char buffer[kFieldBuffer] = {};
    read(account, buffer, kFieldBuffer);
    return buffer;
}

}  // namespace

bool LibraryAliasDirectory::accountExists(std::string_view address) {
    if (!users_.isLoaded()) return false;
    const TvUserApi& api = users_.api();
    const int account = api.TV_GetByEmail(std::string(address).c_str());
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
    std::vector<AccountName> found;
    if (!users_.isLoaded()) return found;
    const TvUserApi& api = users_.api();
    int account = 0;
    const int search = api.TV_FindFirst(&account);
    if (search == 0) return found;
    do {
        found.push_back({field(api.TV_GetEmail, account), field(api.TV_GetFullName, account)});
    } while (api.TV_FindNext(search, &account) == 1);
    api.TV_FindClose(search);
    return found;
}

}  // namespace tv
