#include "modules/tvuser/account.h"

namespace tv::tvuser {

Account::Account(const Account& other)
    : record(other.record),
      restrictions(other.restrictions ? std::make_unique<MailRestrictions>(*other.restrictions)
                                      : nullptr),
      useDefaultPruning(other.useDefaultPruning) {}

Account& Account::operator=(const Account& other) {
    if (this != &other) *this = Account(other);
    return *this;
}

const MailRestriction& Account::restriction(Direction d) const {
    static const MailRestriction none;
    return restrictions ? (*restrictions)[d] : none;
}

void Account::setRestriction(Direction d, MailRestriction r) {
    if (!restrictions) {
        if (r.isDefault()) return;
        restrictions = std::make_unique<MailRestrictions>();
    }
    (*restrictions)[d] = std::move(r);
    if ((*restrictions)[kInbound].isDefault() && (*restrictions)[kOutbound].isDefault())
        restrictions.reset();
}

}  // namespace tv::tvuser
