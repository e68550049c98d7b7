#pragma once
// The accounts of two versions of UserList.dat compared record by record: which accounts were
// added or removed, and which fields of the others changed, by name. The password and the
// reserved bytes are never shown, only marked as changed.
#include <span>
#include <string_view>
#include <vector>

#include "session/change_set.h"

namespace tv {

// The names of a UserList.dat line's fields, in line order: the record's fields, then the
// pruning flag and the inbound and outbound restrictions.
std::span<const std::string_view> accountLineFieldNames();

// Accounts are matched by address ignoring case; comment and empty lines are skipped. A line
// that does not split into the expected fields counts as an account of its own whole text.
std::vector<AccountChange> compareAccounts(std::string_view before, std::string_view after);

}  // namespace tv
