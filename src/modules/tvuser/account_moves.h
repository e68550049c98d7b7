#pragma once
// What follows an account or a domain to a new address: the message directory, auto-response
// mailing lists and excluded addresses.
#include <optional>
#include <string>
#include <string_view>

#include "store/user_info.h"

namespace tv::tvuser {

// The parts of mailbox@domain (split at the last '@'; no domain without one).
std::string_view localPart(std::string_view address);
std::string_view domainPart(std::string_view address);

// The message directory with its path elements that name the old domain or the old mailbox
// (ignoring case) renamed to the new ones.
std::string relocated(std::string_view dir, std::string_view oldDomain, std::string_view newDomain,
                      std::string_view oldMailbox, std::string_view newMailbox);

// The address moved from oldDomain to newDomain; nothing for an address at another domain.
std::optional<std::string> movedAddress(std::string_view address, std::string_view oldDomain,
                                        std::string_view newDomain);

// Moves the record's auto-response lists and excluded addresses at oldDomain; what would no
// longer fit its field stays as it was. True when anything moved.
bool moveAutoRespDomain(UserInfo& record, std::string_view oldDomain, std::string_view newDomain);

}  // namespace tv::tvuser
