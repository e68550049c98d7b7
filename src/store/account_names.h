#pragma once
// Every account of the loaded user database, in database order, by address and full name: what
// the drop-downs and pickers that offer accounts show.
#include "store/tvuser_loader.h"

#include <string>
#include <vector>

namespace tv {

struct AccountName {
    std::string address;
    std::string fullName;
};

// Empty while the library is not loaded.
std::vector<AccountName> accountNames(const TvUserLibrary& users);

}  // namespace tv
