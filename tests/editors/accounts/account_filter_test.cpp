// Which accounts the account manager shows, from the selectors' texts, as a table of cases.
#include "editors/accounts/account_filter.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

const AccountRow kJohn{"example.test", "jsmith", "John Smith", "C:\\TERVANE\\USERS\\jsmith\\"};

struct Case {
    const char* match;
    const char* field;
    const char* pattern;
    const char* domain;
    bool shown;
};

constexpr Case kCases[] = {
    {"match", "in the mailbox field", "*", "All domains", true},
    {"match", "in the mailbox field", "JS*", "All domains", true},  // letters in any case
    {"match", "in the mailbox field", "js", "All domains", false},  // the whole text
    {"match", "in the mailbox field", "j?mith", "All domains", true},
    {"match", "in the mailbox field", "John*", "All domains", false},  // the mailbox is tested
    {"match", "in the real name field", "John*", "All domains", true},
    {"match", "in the real name field", "*smith", "All domains", true},
    {"do not match", "in the real name field", "John*", "All domains", false},
    {"do not match", "in the real name field", "Pat*", "All domains", true},
    {"Do Not Match", "in the mailbox field", "*", "All domains", false},  // any case
    {"do not match", "in the mailbox field", "", "All domains", true},
    {"match", "in the mailbox field", "", "All domains", false},
    // Any other text of a selector means the first choice.
    {"", "", "jsmith", "All domains", true},
    {"match", "in the mailbox field", "*", "EXAMPLE.test", true},
    {"match", "in the mailbox field", "*", "sales.example.test", false},
    // The domain filter holds in either mode.
    {"do not match", "in the mailbox field", "nobody", "sales.example.test", false},
    {"match", "in the mailbox field", "*", "all domains", false},  // a domain of that name
};

TEST(AccountFilter, ShowsTheRowsThatTheSelectorsAndThePatternLetThrough) {
    for (const Case& c : kCases) {
        const AccountFilter filter =
            AccountFilter::fromChoices(c.match, c.field, c.pattern, c.domain);
        EXPECT_EQ(filter.shows(kJohn), c.shown)
            << c.match << " / " << c.field << " / '" << c.pattern << "' / " << c.domain;
    }
}

}  // namespace
}  // namespace tv
