#include "editors/rules/alias_rules.h"

#include "common/strings.h"
#include "common/wildcard.h"
#include "editors/rules/alias_file.h"

#include <algorithm>

namespace tv {

namespace {

// Longest mailbox side and domain side of an address made from a wildcard alias.
constexpr std::size_t kSideMax = 255;

bool hasWildcard(std::string_view text) { return text.find_first_of("*?") != std::string::npos; }

// Each '*' of the side becomes `with`, the result cut to kSideMax characters.
std::string fillStars(std::string_view side, std::string_view with) {
    std::string filled;
    for (char c : side) {
        if (c == '*')
            filled += with;
        else
            filled += c;
    }
    if (filled.size() > kSideMax)
        filled.resize(kSideMax);
    return filled;
}

// The first position in an ascending list at or after `from`, or null.
const std::size_t* firstFrom(const std::vector<std::size_t>& positions, std::size_t from) {
    const auto at = std::lower_bound(positions.begin(), positions.end(), from);
    return at == positions.end() ? nullptr : &*at;
}

void replaceAllNoCase(std::string& text, std::string_view what, std::string_view with) {
    for (std::size_t at = searchNoCase(text, what); at != std::string::npos;
         at = searchNoCase(text, what, at + with.size()))
        text.replace(at, what.size(), with);
}

}  // namespace

AliasResolver::AliasResolver(std::span<const std::string> lines, bool addrMatchPreemptsAlias)
    : preempt_(addrMatchPreemptsAlias) {
    rules_.reserve(lines.size());
    for (const std::string& line : lines) {
        const std::size_t index = rules_.size();
        rules_.push_back({trim(aliasBeforeLastEquals(line)), trim(textAfter(line, '='))});
        const std::string& alias = rules_.back().alias;
        if (hasWildcard(alias))
            patterns_.push_back(index);
        else
            plain_[alias].push_back(index);
    }
}

AliasResolver AliasResolver::load(KeyStore& store) {
    const auto table = aliasOptionBindings();
    const Binding& preempts = table[bindingIndex(table, "AddrMatchPreemptsAlias")];
    return AliasResolver(readAliasFile(store),
                         store.getBool(preempts.where.section, preempts.where.key, true,
                                       preempts.where.fileId));
}

std::size_t AliasResolver::nextMatch(std::string_view address, std::size_t from) const {
    std::size_t best = rules_.size();
    if (const auto plain = plain_.find(std::string(address)); plain != plain_.end()) {
        if (const std::size_t* at = firstFrom(plain->second, from))
            best = *at;
    }
    const auto first = std::lower_bound(patterns_.begin(), patterns_.end(), from);
    for (auto at = first; at != patterns_.end() && *at < best; ++at) {
        if (wildcardMatch(rules_[*at].alias, address))
            return *at;
    }
    return best;
}

std::string AliasResolver::resolve(std::string_view address, std::size_t maxLen,
                                   AliasDirectory& directory) const {
    std::string current(address);
    if (countChar(current, '@') > 1)
        return current;
    if (preempt_ && (directory.accountExists(current) || directory.listExists(current)))
        return current;
    for (std::size_t i = nextMatch(current, 0); i < rules_.size(); i = nextMatch(current, i + 1)) {
        const std::string& actual = rules_[i].actual;
        if (actual.find('*') == std::string::npos) {
            if (actual.size() <= maxLen)
                current = actual;
            break;
        }
        std::string result = fillStars(cutAtFirst(actual, '@'), cutAtFirst(current, '@'));
        result += '@';
        result += fillStars(textAfter(actual, '@'), textAfter(current, '@'));
        if (result.size() <= maxLen)
            current = std::move(result);
    }
    return current;
}

void mergeAccountAliases(const AliasEditorData& filtered, AliasEditorData& full,
                         std::string_view account) {
    full.options = filtered.options;
    std::vector<std::string> added = filtered.lines;
    for (std::size_t i = full.lines.size(); i-- > 0;) {
        const std::string& line = full.lines[i];
        if (!wildcardMatch(actualPattern(line), account))
            continue;
        const auto kept = std::erase_if(added, [&](const std::string& edited) {
            return equalsNoCase(edited, line);
        });
        if (kept == 0)
            full.lines.erase(full.lines.begin() + static_cast<std::ptrdiff_t>(i));
    }
    full.lines.insert(full.lines.end(), added.begin(), added.end());
}

std::string saveAccountAliases(KeyStore& store, const AliasEditorData& filtered,
                               std::string_view account) {
    const auto table = aliasOptionBindings();
    const std::size_t relay = bindingIndex(table, "RelayAliasedMail");
    store.setBool(table[relay].where.section, table[relay].where.key,
                  filtered.options[relay].checked, table[relay].where.fileId);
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
        if (at != std::string::npos && equalsNoCase(std::string_view(line).substr(at + 1), oldDomain))
            line.replace(at + 1, std::string::npos, newDomain);
    }
    return writeAliasFile(store, lines);
}

}  // namespace tv
