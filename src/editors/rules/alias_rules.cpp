/*
 * Resolves addresses through the alias table and carries out the table rewrites that other editors
 * ask for. AliasResolver takes every line apart once into Rule views that point into the lines it
 * owns, and resolve walks those rules in file order. The rewrite functions each read the whole
 * table, change lines in memory and write the table back. redirectAliases and dropAliasesOf skip
 * the write when no line changed. saveAccountAliases writes the RelayAliasedMail setting before it
 * touches the table.
 */
#include "editors/rules/alias_rules.h"

#include "common/strings.h"
#include "common/wildcard.h"
#include "editors/rules/alias_file.h"
#include "store/settings.h"
#include "store/write_failure.h"

#include <algorithm>
#include <utility>

namespace tv {

namespace {

// Longest mailbox side and domain side of an address made from a wildcard alias.
constexpr std::size_t kSideMax = 255;

bool isWildcard(char c) {
    return c == '*' || c == '?';
}

// Each '*' of the side becomes `with`, the result cut to kSideMax characters.
std::string fillStars(std::string_view side, std::string_view with) {
    std::string filled;
    for (char c : side) {
        if (c == '*')
            filled += with;
        else
            filled += c;
    }
    // Example: the mailbox side "*x" filled with a 300-character mailbox gives 301 characters,
    // which are cut to 255.
    if (filled.size() > kSideMax) filled.resize(kSideMax);
    return filled;
}

// The search resumes after the inserted text, so a replacement that itself contains `what` is not
// matched again and the loop ends.
void replaceAllNoCase(std::string& text, std::string_view what, std::string_view with) {
    for (std::size_t at = searchNoCase(text, what); at != std::string::npos;
         at = searchNoCase(text, what, at + with.size()))
        text.replace(at, what.size(), with);
}

// The real address of the line (after its first '=', trimmed) as a view into it; empty for a
// line without '='.
std::string_view realAddress(std::string_view line) {
    const std::size_t equals = line.find('=');
    // The view points into `line` and stays valid only while the line does.
    return equals == std::string_view::npos ? std::string_view()
                                            : trimmedView(line.substr(equals + 1));
}

bool isAliasOf(std::string_view line, std::string_view address) {
    // An empty address matches nothing, so a line without '=' (whose real address is empty) never
    // counts as an alias of "".
    return !address.empty() && equalsNoCase(realAddress(line), address);
}

}  // namespace

AliasResolver::AliasResolver(std::vector<std::string> lines, bool addrMatchPreemptsAlias)
    : lines_(std::move(lines)), preempt_(addrMatchPreemptsAlias) {
    rules_.reserve(lines_.size());
    for (const std::string& line : lines_) {
        const std::string_view text = line;
        const std::size_t equals = text.find('=');
        Rule rule{};
        // The alias is taken before the last '=' and the actual after the first. "a = b = c" gives
        // the alias "a = b" and the actual "b = c". A line with no '=' becomes an alias with an
        // empty actual.
        rule.alias = trimmedView(text.substr(0, text.rfind('=')));
        rule.actual = equals == std::string_view::npos ? std::string_view()
                                                       : trimmedView(text.substr(equals + 1));
        const auto first = std::find_if(rule.alias.begin(), rule.alias.end(), isWildcard);
        rule.wildcard = first != rule.alias.end();
        // Example: the alias "sales*@dom?.com" gives the head "sales" and the tail ".com". Without
        // a wildcard, first is the end, so the head is the whole alias and the tail stays empty.
        rule.head = std::string_view(rule.alias.begin(), first);
        if (rule.wildcard) {
            const auto last = std::find_if(rule.alias.rbegin(), rule.alias.rend(), isWildcard);
            rule.tail = std::string_view(last.base(), rule.alias.end());
        }
        rules_.push_back(rule);
    }
}

AliasResolver AliasResolver::load(KeyStore& store) {
    return AliasResolver(readAliasFile(store),
                         Settings(store).getBool(Setting::SpecialAddrMatchPreemptsAlias));
}

bool AliasResolver::matches(const Rule& rule, std::string_view address) {
    if (!rule.wildcard) return equalsNoCase(rule.alias, address);
    // The length test comes first so the substr below cannot start before the address. The head
    // and tail compares reject most lines before the full wildcardMatch runs.
    return address.size() >= rule.head.size() + rule.tail.size() &&
           startsWithNoCase(address, rule.head) &&
           equalsNoCase(address.substr(address.size() - rule.tail.size()), rule.tail) &&
           wildcardMatch(rule.alias, address);
}

std::string AliasResolver::resolve(std::string_view address, std::size_t maxLen,
                                   AliasDirectory& directory) const {
    std::string current(address);
    // An address with more than one '@' is returned as it is.
    if (countChar(current, '@') > 1) return current;
    if (preempt_ && (directory.accountExists(current) || directory.listExists(current)))
        return current;
    for (const Rule& rule : rules_) {
        if (!matches(rule, current)) continue;
        // An actual without '*' ends the walk even when it is longer than maxLen; the address then
        // stays as it was.
        if (rule.actual.find('*') == std::string_view::npos) {
            if (rule.actual.size() <= maxLen) current.assign(rule.actual);
            break;
        }
        std::string result = fillStars(cutAtFirst(rule.actual, '@'), cutAtFirst(current, '@'));
        result += '@';
        result += fillStars(textAfter(rule.actual, '@'), textAfter(current, '@'));
        // A result longer than maxLen is dropped and the walk continues with the address
        // unchanged.
        if (result.size() <= maxLen) current = std::move(result);
    }
    return current;
}

void mergeAccountAliases(const AliasEditorData& filtered, AliasEditorData& full,
                         std::string_view account) {
    // The flags come from the filtered edit as they are.
    full.options = filtered.options;
    std::vector<std::string> added = filtered.lines;
    // Walking backwards means that erasing index i does not shift the lines still to be visited.
    for (std::size_t i = full.lines.size(); i-- > 0;) {
        const std::string& line = full.lines[i];
        // Only lines whose actual pattern (possibly a wildcard) matches the account are the
        // account's. Every other line of the full table is left alone.
        if (!wildcardMatch(actualPattern(line), account)) continue;
        // A line still present in the edit (compared ignoring case) keeps its place in the full
        // table and is taken out of `added`, so it is not appended twice. Example: the full table
        // has "a@x = bob@x" and the edit has it plus "c@x = bob@x"; the first stays where it was
        // and only the second is appended.
        const auto kept = std::erase_if(
            added, [&](const std::string& edited) { return equalsNoCase(edited, line); });
        if (kept == 0) full.lines.erase(full.lines.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // What is left in `added` is new lines, and they go at the end of the table.
    full.lines.insert(full.lines.end(), added.begin(), added.end());
}

std::string saveAccountAliases(KeyStore& store, const AliasEditorData& filtered,
                               std::string_view account) {
    // If the setting cannot be written, the returned message names the settings file and the alias
    // table is not touched.
    if (!Settings(store).setBool(Setting::SpecialRelayAliasedMail,
                                 filtered.options.flag("RelayAliasedMail")))
        return writeFailedText(store.path(settingDef(Setting::SpecialRelayAliasedMail).fileId));
    AliasEditorData full;
    full.load(store, {});
    mergeAccountAliases(filtered, full, account);
    return full.save(store);
}

std::string renameDomainInAliases(KeyStore& store, std::string_view oldDomain,
                                  std::string_view newDomain) {
    // "@domain " ends the alias side of a line; the actual side ends the line.
    const std::string oldToken = "@" + std::string(oldDomain) + " ";
    const std::string newToken = "@" + std::string(newDomain) + " ";
    std::vector<std::string> lines = readAliasFile(store);
    for (std::string& line : lines) {
        replaceAllNoCase(line, oldToken, newToken);
        const std::size_t at = line.rfind('@');
        if (at != std::string::npos &&
            equalsNoCase(std::string_view(line).substr(at + 1), oldDomain))
            line.replace(at + 1, std::string::npos, newDomain);
    }
    return writeAliasFile(store, lines);
}

std::string redirectAliases(KeyStore& store, std::string_view from, std::string_view to) {
    std::vector<std::string> lines = readAliasFile(store);
    bool changed = false;
    for (std::string& line : lines) {
        if (!isAliasOf(line, from)) continue;
        const std::string_view real = realAddress(line);
        // The offset comes from the view's position inside the line, so only the real address is
        // replaced and every other byte stays.
        line.replace(static_cast<std::size_t>(real.data() - line.data()), real.size(), to);
        changed = true;
    }
    return changed ? writeAliasFile(store, lines) : std::string();
}

std::string dropAliasesOf(KeyStore& store, std::string_view address,
                          std::vector<std::string>& dropped) {
    // An empty address has no aliases, so the table is not read.
    if (address.empty()) return {};
    return dropAliasesOf(store, NoCaseSet{std::string(address)}, dropped);
}

std::string dropAliasesOf(KeyStore& store, const NoCaseSet& addresses,
                          std::vector<std::string>& dropped) {
    std::vector<std::string> lines = readAliasFile(store);
    std::vector<std::string> removed;
    std::erase_if(lines, [&](std::string& line) {
        // A line is dropped only when its whole trimmed real address is in the set, so a pattern
        // line is never dropped.
        if (!addresses.contains(realAddress(line))) return false;
        removed.push_back(line);
        return true;
    });
    if (removed.empty()) return {};
    if (std::string error = writeAliasFile(store, lines); !error.empty()) return error;
    // Lines are added to `dropped` only after the write succeeded, so a failed write leaves the
    // caller's list as it was.
    dropped.insert(dropped.end(), removed.begin(), removed.end());
    return {};
}

}  // namespace tv
