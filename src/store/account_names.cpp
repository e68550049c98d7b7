#include "store/account_names.h"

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

std::vector<AccountName> accountNames(const TvUserLibrary& users) {
    std::vector<AccountName> found;
    if (!users.isLoaded()) return found;
    const TvUserApi& api = users.api();
    int account = 0;
    const int search = api.TV_FindFirst(&account);
    if (search == 0) return found;
    do {
        found.push_back({field(api.TV_GetEmail, account), field(api.TV_GetFullName, account)});
    } while (api.TV_FindNext(search, &account) == 1);
    api.TV_FindClose(search);
    return found;
}

std::optional<AccountName> accountName(const TvUserLibrary& users, std::string_view address) {
    if (!users.isLoaded()) return std::nullopt;
    const TvUserApi& api = users.api();
    const int account = api.TV_GetByEmail(std::string(address).c_str());
    if (account == -1) return std::nullopt;
    AccountName found{field(api.TV_GetEmail, account), field(api.TV_GetFullName, account)};
    api.TV_GetFree(account);
    return found;
}

}  // namespace tv
