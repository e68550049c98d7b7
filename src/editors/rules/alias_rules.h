#pragma once
// Operations on the alias table that other editors call: resolving an address through the
// aliases (the account editor's forwarding check), folding an edit of one account's aliases
// back into the whole table, renaming a domain inside the table, and following an account that
// is renamed or deleted.
#include "editors/rules/alias_data.h"
#include "editors/rules/alias_directory.h"
#include "store/key_store.h"

#include "common/strings.h"

#include <string>
#include <string_view>
#include <vector>

namespace tv {

// The alias lines taken apart once for resolving addresses through them. Each line is first
// tried on its alias's literal beginning and end, which rules out almost every line at the
// cost of a comparison or two.
class AliasResolver {
  public:
    AliasResolver(std::vector<std::string> lines, bool addrMatchPreemptsAlias);
    // The table and [Special] AddrMatchPreemptsAlias as they are stored.
    static AliasResolver load(KeyStore& store);

    // Its parts point into its own lines.
    AliasResolver(const AliasResolver&) = delete;
    AliasResolver& operator=(const AliasResolver&) = delete;
    AliasResolver(AliasResolver&&) = default;
    AliasResolver& operator=(AliasResolver&&) = default;

    // The address rewritten through the aliases, walking the lines in file order. An address
    // with more than one '@' stays as it is, and so does one that belongs to an account or a
    // mailing list while AddrMatchPreemptsAlias is set. A line whose actual side holds no '*'
    // replaces the address and ends the walk; one with '*' fills them with the address's
    // mailbox (left of the '@') or domain (right of it), and the walk goes on with the
    // following lines. A result longer than maxLen characters is not taken.
    std::string resolve(std::string_view address, std::size_t maxLen,
                        AliasDirectory& directory) const;

  private:
    struct Rule {
        std::string_view alias;
        std::string_view actual;
        // The alias's text before its first and after its last wildcard; for an alias without
        // wildcards, the whole alias and nothing.
        std::string_view head;
        std::string_view tail;
        bool wildcard;
    };
    static bool matches(const Rule& rule, std::string_view address);

    std::vector<std::string> lines_;
    std::vector<Rule> rules_;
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

// An account's aliases here are the lines whose real address is the account's address, ignoring
// case. A line whose real side is a pattern ('*') stands for many addresses and is not one of
// them.

// Rewrites the table with the aliases of `from` pointing at `to`; only the real address changes
// in such a line, every other byte stays. A table without one is left as it is. Returns an
// empty string on success, else why the file could not be written.
std::string redirectAliases(KeyStore& store, std::string_view from, std::string_view to);

// Rewrites the table without the aliases of the address, which are added to `dropped` (whole
// lines, in table order). A table without one is left as it is. Returns an empty string on
// success, else why the file could not be written (nothing is added then).
std::string dropAliasesOf(KeyStore& store, std::string_view address,
                          std::vector<std::string>& dropped);
// The same for the aliases of any of the addresses, in one rewrite.
std::string dropAliasesOf(KeyStore& store, const NoCaseSet& addresses,
                          std::vector<std::string>& dropped);

}  // namespace tv
