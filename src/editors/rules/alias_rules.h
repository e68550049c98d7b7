#pragma once
// Operations on the alias table that other editors call: resolving an address through the
// aliases (the account editor's forwarding check), folding an edit of one account's aliases
// back into the whole table, and renaming a domain inside the table.
#include "common/strings.h"
#include "editors/rules/alias_data.h"
#include "editors/rules/alias_directory.h"
#include "store/key_store.h"

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tv {

// The alias lines prepared for resolving many addresses. Lines are tried in file order; the
// aliases without wildcards are found through an index, so a long table of plain aliases
// costs one lookup instead of a scan.
class AliasResolver {
public:
    AliasResolver(std::span<const std::string> lines, bool addrMatchPreemptsAlias);
    // The table and [Special] AddrMatchPreemptsAlias as they are stored.
    static AliasResolver load(KeyStore& store);

    // The address rewritten through the aliases. An address with more than one '@' stays as
    // it is, and so does one that belongs to an account or a mailing list while
    // AddrMatchPreemptsAlias is set. A line whose actual side holds no '*' replaces the
    // address and ends the walk; one with '*' fills them with the address's mailbox (left of
    // the '@') or domain (right of it), and the walk goes on with the following lines. A
    // result longer than maxLen characters is not taken.
    std::string resolve(std::string_view address, std::size_t maxLen,
                        AliasDirectory& directory) const;

private:
    struct Rule {
        std::string alias;
        std::string actual;
    };
    // The first line at or after `from` whose alias matches the address; rules_.size() if none.
    std::size_t nextMatch(std::string_view address, std::size_t from) const;

    std::vector<Rule> rules_;
    // Positions of the lines with a plain alias, by alias ignoring case, in file order.
    std::unordered_map<std::string, std::vector<std::size_t>, NoCaseHash, NoCaseEqual> plain_;
    // Positions of the lines whose alias holds a wildcard, in file order.
    std::vector<std::size_t> patterns_;
    bool preempt_;
};

// Folds the result of editing one account's aliases into the full table: the flags are
// taken over; the full table's lines that concern the account and are no longer in the
// filtered list are removed; the filtered list's new lines are appended.
void mergeAccountAliases(const AliasEditorData& filtered, AliasEditorData& full,
                         std::string_view account);

// After OK on the aliases of one account: writes RelayAliasedMail, then loads the full table,
// merges and saves it. Returns an empty string on success, else why the file could not be
// written.
std::string saveAccountAliases(KeyStore& store, const AliasEditorData& filtered,
                               std::string_view account);

// Rewrites the table with every alias of the old domain moved to the new one. Returns an
// empty string on success, else why the file could not be written.
std::string renameDomainInAliases(KeyStore& store, std::string_view oldDomain,
                                  std::string_view newDomain);

}  // namespace tv
