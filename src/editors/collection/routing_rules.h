#pragma once
// DomainFetch routing rules: section [MailRouting] of the DomainFetch settings, one rule line per
// key "Rule0", "Rule1", ... A line reads
//   [3] (RT=1) if address <contains> "sales" then send message to {ann@example.com, bob}.
//   [4] (RT=2) if address <is equal to> "x@example.com" then don't deliver message to that address.
// The number in brackets names the rule to the reader: a new rule takes one more than the highest
// listed, and a removal renumbers nothing.
#include "session/prompter.h"
#include "shell/numbered_keys.h"
#include "shell/row_index.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

inline constexpr std::string_view kNoCompareText =
    "You must supply a text string to compare to the address.\r\n\r\nClick 'Ok' to continue";
inline constexpr std::string_view kNoRuleAction =
    "You must select an action to be performed.\r\n\r\nClick 'Ok' to continue";
inline constexpr std::string_view kNoRuleRecipients =
    "You must name at least one recipient to send the message to.\r\n\r\nClick 'Ok' to continue";
inline constexpr std::string_view kRuleTooLong =
    "The recipients do not all fit in one rule.  Divide them among several rules.\r\n\r\nClick "
    "'Ok' to continue";
inline constexpr std::string_view kClearRulesQuestion =
    "Erase all the existing rules?             \r\n\r\nClick 'Ok' to confirm";

// The stored rules; reading stops after 5000 of them.
inline constexpr NumberedKeys kRoutingRules{"MailRouting", "Rule", fileid::kDomainFetch, 0, 5000};

// The comparisons in the order the page offers them.
inline constexpr std::string_view kRuleComparisons[] = {"is equal to", "is not equal to",
                                                        "contains", "does not contain"};

enum class RuleAction { SendToUsers = 1, DoNotDeliver = 2 };

struct RoutingRule {
    int number = 0;
    std::size_t comparison = 0;  // into kRuleComparisons
    std::string text;            // compared with the address
    RuleAction action = RuleAction::SendToUsers;
    std::vector<std::string> recipients;  // of SendToUsers
};

// A line is kept under this many characters: the server reads no more.
inline constexpr std::size_t kRuleLineLimit = 1000;

std::string ruleLine(const RoutingRule& rule);
// The rule a line holds; nothing for a line not in the form above.
std::optional<RoutingRule> parseRuleLine(std::string_view line);
// One more than the highest number of the lines; 0 for none.
int nextRuleNumber(std::span<const std::string> lines);

// The page's fields for a new rule: compared text, comparison and action (positions in
// decimal, empty while none is chosen) and the recipients separated by commas.
enum RuleField : std::size_t { kRuleText, kRuleComparison, kRuleAction, kRuleRecipients };
// The line of the rule the fields describe, numbered `number`; nothing when it is refused (the
// prompter has said why).
std::optional<std::string> composeRule(const TableRow& fields, int number, Prompter& prompter);
// The fields that show a listed line; a line not in the rule form shows empty fields.
TableRow ruleFields(std::string_view line);

}  // namespace tv
