/*
 * Decides whether an account row is shown, from a domain choice and a wildcard test on one field,
 * and gives a row's text by column index. fromChoices turns the selectors' texts into flags; shows
 * needs both takesDomain and takesField.
 */
#include "editors/accounts/account_filter.h"

#include "common/strings.h"
#include "common/wildcard.h"

namespace tv {

// Every index other than 0, 1 and 2, negatives included, gives the mail directory.
const std::string& columnText(const AccountRow& row, int column) {
    switch (column) {
        case 0:
            return row.domain;
        case 1:
            return row.mailbox;
        case 2:
            return row.realName;
        default:
            return row.mailDir;
    }
}

AccountFilter AccountFilter::fromChoices(std::string_view match, std::string_view field,
                                         std::string pattern, std::string domain) {
    AccountFilter filter;
    // The match text is compared without regard to case; the field text must equal kRealNameField
    // exactly.
    filter.doNotMatch = equalsNoCase(match, kDoNotMatch);
    filter.realNameField = field == kRealNameField;
    filter.pattern = std::move(pattern);
    filter.domain = std::move(domain);
    return filter;
}

bool AccountFilter::takesDomain(std::string_view accountDomain) const {
    // The all-domains text must match exactly; any other domain is compared without regard to
    // letter case.
    return domain == kAllDomains || equalsNoCase(domain, accountDomain);
}

bool AccountFilter::takesField(std::string_view text) const {
    // With doNotMatch, a hit hides the row: pattern "a*" on mailbox "ann" matches, true != true is
    // false, and the row is hidden.
    return wildcardMatch(pattern, text) != doNotMatch;
}

bool AccountFilter::shows(const AccountRow& row) const {
    return takesDomain(row.domain) && takesField(realNameField ? row.realName : row.mailbox);
}

}  // namespace tv
