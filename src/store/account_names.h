#pragma once
// Every account of the loaded user database, in database order, by address and full name: what
// the drop-downs and pickers that offer accounts show.
#include "store/tvuser_loader.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

struct AccountName {
    std::string address;
    std::string fullName;
};

// Visits every account in database order by the handle the enumeration gives it; a visit that
// returns false ends the walk.
void forEachAccount(const TvUserApi& api, const std::function<bool(int account)>& visit);

// One text field of an account handle, through one of the library's readers (TV_GetEmail, ...).
std::string accountText(int (*read)(int, char*, int), int account);

// Empty while the library is not loaded.
std::vector<AccountName> accountNames(const TvUserLibrary& users);

// The account of that address (ignoring case), with the address as the database spells it;
// nothing when there is none or the library is not loaded.
std::optional<AccountName> accountName(const TvUserLibrary& users, std::string_view address);

}  // namespace tv
