#pragma once
// An account's restriction of mail in one direction, read and stored through the user database
// library: whether it applies, what becomes of refused mail and the addresses it spares.
#include "store/tvuser_loader.h"
#include "store/user_info.h"

#include <string>
#include <vector>

namespace tv {

enum class MailDirection { Inbound, Outbound };

struct MailRestriction {
    bool restricted = false;
    std::string action;
    std::vector<std::string> exceptions;

    bool operator==(const MailRestriction&) const = default;
};

// What the library holds for the record's address (its defaults when nothing is stored).
MailRestriction readMailRestriction(const TvUserApi& api, const UserInfo& record,
                                    MailDirection direction);

// False when the library did not take it (an exception list over its 5000 bytes, an action
// over its 256 characters).
bool storeMailRestriction(const TvUserApi& api, const UserInfo& record, MailDirection direction,
                          const MailRestriction& restriction);

}  // namespace tv
