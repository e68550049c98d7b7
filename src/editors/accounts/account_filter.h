#pragma once
// Which accounts the account manager shows: a wildcard pattern that the mailbox or the real name
// must match (or must not), and one domain or all of them. The texts are those the selectors
// offer and [AccountManager] keeps.
#include <string>
#include <string_view>

namespace tv {

// One shown account, its texts in column order.
struct AccountRow {
    std::string domain;
    std::string mailbox;
    std::string realName;
    std::string mailDir;
    bool operator==(const AccountRow&) const = default;
};

inline constexpr int kAccountColumns = 4;

// The text of a column (0 domain, 1 mailbox, 2 real name, 3 mail directory).
const std::string& columnText(const AccountRow& row, int column);

struct AccountFilter {
    static constexpr const char* kMatch = "match";
    static constexpr const char* kDoNotMatch = "do not match";
    static constexpr const char* kMailboxField = "in the mailbox field";
    static constexpr const char* kRealNameField = "in the real name field";
    static constexpr const char* kAllDomains = "All domains";

    // From the selectors' texts: anything but "do not match" matches, anything but the real
    // name field tests the mailbox.
    static AccountFilter fromChoices(std::string_view match, std::string_view field,
                                     std::string pattern, std::string domain);

    // Whether an account of that domain is looked at further.
    bool takesDomain(std::string_view accountDomain) const;
    // Whether the text of the tested field lets the row be shown.
    bool takesField(std::string_view text) const;
    bool shows(const AccountRow& row) const;

    bool doNotMatch = false;
    bool realNameField = false;
    std::string pattern = "*";
    std::string domain = kAllDomains;
};

}  // namespace tv
