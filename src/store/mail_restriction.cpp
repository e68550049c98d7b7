/*
 * Reads and stores an account's mail restriction for one direction. It picks the inbound or
 * outbound entry point of the user database library and converts between the library's C buffers
 * and a MailRestriction. The exception addresses travel as a NUL-separated list that multi_string
 * splits and joins.
 */
#include "store/mail_restriction.h"

#include "store/multi_string.h"
#include "store/tvuser_api.h"

#include <cstring>

namespace tv {

namespace {

constexpr int kActionRoom = 256 + 1;

}  // namespace

MailRestriction readMailRestriction(const TvUserApi& api, const UserInfo& record,
                                    MailDirection direction) {
    // The action buffer holds 256 characters plus the terminator; the c_str() copy below keeps
    // only the text before the first NUL.
    std::string action(kActionRoom, '\0');
    std::string exceptions(TVUSER_EXCEPTIONS_MAX, '\0');
    const auto read = direction == MailDirection::Inbound ? api.TV_RestrictInboundMail
                                                          : api.TV_RestrictOutboundMail;
    MailRestriction restriction;
    // Only a return of 1 counts as restricted; any other value reads as not restricted.
    restriction.restricted =
        read(&record, action.data(), kActionRoom, exceptions.data(), TVUSER_EXCEPTIONS_MAX) == 1;
    restriction.action = action.c_str();
    restriction.exceptions = splitMultiString(exceptions);
    return restriction;
}

bool storeMailRestriction(const TvUserApi& api, const UserInfo& record, MailDirection direction,
                          const MailRestriction& restriction) {
    const auto store = direction == MailDirection::Inbound ? api.TV_SetInboundMailRestrictions
                                                           : api.TV_SetOutboundMailRestrictions;
    // The joined exceptions buffer is a temporary that lives until the call returns, so its
    // c_str() pointer stays valid for the whole call.
    return store(&record, restriction.restricted ? 1 : 0, restriction.action.c_str(),
                 joinMultiString(restriction.exceptions).c_str()) == 1;
}

}  // namespace tv
