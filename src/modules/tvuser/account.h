#pragma once
// One account of the database: its record and what the library keeps beside it.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "modules/tvuser/account_record.h"

namespace tv::tvuser {

inline constexpr std::string_view kDefaultRestrictionAction = "Refused";
inline constexpr std::size_t kMaxRestrictionActionChars = 256;

// Mail to (inbound) or from (outbound) the outside world.
enum Direction : std::size_t { kInbound = 0, kOutbound = 1 };

struct MailRestriction {
    bool on = false;
    std::string action;      // empty: kDefaultRestrictionAction
    std::string exceptions;  // entries, each ended by NUL (the closing empty entry is not kept)

    bool isDefault() const { return !on && action.empty() && exceptions.empty(); }
};
using MailRestrictions = std::array<MailRestriction, 2>;  // by Direction

struct Account {
    PackedRecord record;
    std::unique_ptr<MailRestrictions> restrictions;  // null while both are the default
    bool useDefaultPruning = true;

    Account() = default;
    explicit Account(PackedRecord r) : record(std::move(r)) {}
    Account(const Account& other);
    Account& operator=(const Account& other);
    Account(Account&&) noexcept = default;
    Account& operator=(Account&&) noexcept = default;

    std::string_view email() const { return record.text(kEmailField); }
    const MailRestriction& restriction(Direction d) const;
    // Drops the restrictions' storage when both are back to the default.
    void setRestriction(Direction d, MailRestriction r);
};

}  // namespace tv::tvuser
