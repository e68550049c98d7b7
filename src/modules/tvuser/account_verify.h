#pragma once
// The checks of an account record, part by part (the TVUSER_PART_* mask of the account
// editor's pages): 0 when the parts are acceptable, else the number of the message that says
// what is wrong. Checking the identity and the mailbox parts also normalises them.
#include <string_view>

#include "store/user_info.h"

namespace tv::tvuser {

int verifyRecord(UserInfo& record, unsigned parts);

// "\\DOMAIN" or "\\DOMAIN\name": dynamic authentication on a Windows domain.
bool isDynamicPassword(std::string_view password);

}  // namespace tv::tvuser
