/*
 * Converts routing rules between the RoutingRule struct, the one-line text stored per rule and the
 * four fields of the edit page. ruleLine writes a line. parseRuleLine walks a line with take and
 * takeNumber, consuming each fixed piece in turn and giving nothing at the first mismatch.
 * composeRule checks the page fields, builds the line and enforces its length limit; ruleFields
 * maps a stored line back onto the fields, and nextRuleNumber scans the lines for the next free
 * number.
 */
#include "editors/collection/routing_rules.h"

#include "common/strings.h"

#include <algorithm>
#include <charconv>

namespace tv {

namespace {

constexpr std::string_view kSendTo = "then send message to {";
constexpr std::string_view kSendToEnd = "}.";
constexpr std::string_view kDoNotDeliver = "then don't deliver message to that address.";
constexpr std::string_view kRecipientSeparator = ", ";

// The number at the front of text, moving text past it.
std::optional<int> takeNumber(std::string_view& text) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // A leading '-' parses, so negative numbers must be refused here. Text that does not start
    // with a number is refused as well and left unmoved. For example, "12] (RT=1)..." gives 12 and
    // leaves "] (RT=1)...".
    if (error != std::errc() || number < 0) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return number;
}

// Moves text past prefix only when it matches, so a failed take leaves the text for the caller's
// next try.
bool take(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

std::vector<std::string> splitRecipients(std::string_view text) {
    std::vector<std::string> recipients;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        // Each piece is trimmed and empty pieces are dropped: "ann, ,bob," gives {"ann", "bob"}.
        if (std::string one = trim(text.substr(0, comma)); !one.empty())
            recipients.push_back(std::move(one));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return recipients;
}

std::string joinRecipients(std::span<const std::string> recipients) {
    std::string joined;
    for (const std::string& recipient : recipients) {
        if (!joined.empty()) joined += kRecipientSeparator;
        joined += recipient;
    }
    return joined;
}

}  // namespace

std::string ruleLine(const RoutingRule& rule) {
    // RT is the enum value, 1 for SendToUsers and 2 for DoNotDeliver. rule.comparison must index
    // kRuleComparisons.
    std::string line = "[" + std::to_string(rule.number) +
                       "] (RT=" + std::to_string(static_cast<int>(rule.action)) + ") if address <" +
                       std::string(kRuleComparisons[rule.comparison]) + "> \"" + rule.text + "\" ";
    if (rule.action == RuleAction::DoNotDeliver) return line + std::string(kDoNotDeliver);
    return line + std::string(kSendTo) + joinRecipients(rule.recipients) + std::string(kSendToEnd);
}

// The compared text runs to the last quote before the action, so that it may hold quotes.
std::optional<RoutingRule> parseRuleLine(std::string_view line) {
    RoutingRule rule;
    if (!take(line, "[")) return std::nullopt;
    const std::optional<int> number = takeNumber(line);
    if (!number || !take(line, "] (RT=")) return std::nullopt;
    rule.number = *number;
    const std::optional<int> action = takeNumber(line);
    // Only the two RuleAction values are accepted, so the cast below always yields a valid
    // enumerator.
    if (!action || (*action != 1 && *action != 2) || !take(line, ") if address <"))
        return std::nullopt;
    rule.action = static_cast<RuleAction>(*action);
    // The '>' after the comparison keeps "is equal to" from matching "is not equal to".
    std::size_t which = std::size(kRuleComparisons);
    for (std::size_t i = 0; i < std::size(kRuleComparisons); ++i)
        if (line.starts_with(std::string(kRuleComparisons[i]) + "> \"")) which = i;
    if (which == std::size(kRuleComparisons)) return std::nullopt;
    rule.comparison = which;
    // The extra 3 skips the '>', the space and the opening quote that the match above required.
    line.remove_prefix(kRuleComparisons[which].size() + 3);
    const std::string_view actionText =
        rule.action == RuleAction::DoNotDeliver ? kDoNotDeliver : kSendTo;
    // rfind takes the last occurrence, so a compared text that itself holds '" then send...' still
    // ends at the true closing quote.
    const std::size_t end = line.rfind("\" " + std::string(actionText));
    if (end == std::string_view::npos) return std::nullopt;
    rule.text = std::string(line.substr(0, end));
    // Skips the closing quote, the space and the action text, which leaves only the recipients and
    // "}." for a SendToUsers rule.
    line.remove_prefix(end + 2 + actionText.size());
    if (rule.action == RuleAction::DoNotDeliver) {
        // Anything after the do-not-deliver text makes the whole line unreadable.
        if (!line.empty()) return std::nullopt;
        return rule;
    }
    if (!line.ends_with(kSendToEnd)) return std::nullopt;
    line.remove_suffix(kSendToEnd.size());
    rule.recipients = splitRecipients(line);
    return rule;
}

int nextRuleNumber(std::span<const std::string> lines) {
    int next = 0;
    for (const std::string& line : lines) {
        std::string_view text = line;
        if (!take(text, "[")) continue;
        // Lines that are not in rule form are skipped; with numbers 0 and 3 listed the result is
        // 4, and gaps are never refilled.
        if (const std::optional<int> number = takeNumber(text); number && *number >= next)
            next = *number + 1;
    }
    return next;
}

std::optional<std::string> composeRule(const TableRow& fields, int number, Prompter& prompter) {
    RoutingRule rule;
    rule.number = number;
    rule.text = trim(fields[kRuleText]);
    if (rule.text.empty()) {
        prompter.inform(std::string(kNoCompareText));
        return std::nullopt;
    }
    if (fields[kRuleAction].empty()) {
        prompter.inform(std::string(kNoRuleAction));
        return std::nullopt;
    }
    // An empty comparison field falls back to position 0, "is equal to".
    rule.comparison = fields[kRuleComparison].empty() ? 0 : std::stoul(fields[kRuleComparison]);
    // Action position 1 is "don't deliver" and any other value means send; ruleFields writes the
    // same mapping back.
    rule.action = fields[kRuleAction] == "1" ? RuleAction::DoNotDeliver : RuleAction::SendToUsers;
    if (rule.action == RuleAction::SendToUsers) {
        rule.recipients = splitRecipients(fields[kRuleRecipients]);
        if (rule.recipients.empty()) {
            prompter.inform(std::string(kNoRuleRecipients));
            return std::nullopt;
        }
    }
    std::string line = ruleLine(rule);
    // The limit applies to the whole composed line, so a long compared text can push out
    // recipients that would otherwise fit.
    if (line.size() >= kRuleLineLimit) {
        prompter.inform(std::string(kRuleTooLong));
        return std::nullopt;
    }
    return line;
}

TableRow ruleFields(std::string_view line) {
    const std::optional<RoutingRule> rule = parseRuleLine(line);
    // A line that does not parse still shows in the page, as four empty fields.
    if (!rule) return {"", "", "", ""};
    return {rule->text, std::to_string(rule->comparison),
            rule->action == RuleAction::DoNotDeliver ? "1" : "0", joinRecipients(rule->recipients)};
}

}  // namespace tv
