#pragma once
// The secondary domains as the "Secondary Domains" dialog lists them: one row per section of the
// domains file, and the checks of an entry before it is added or put over a row.
#include "session/prompter.h"
#include "shell/entry_table_box.h"
#include "store/key_store.h"

#include <optional>
#include <string_view>
#include <vector>

namespace tv {

// The list's columns, which are also the entry's fields in this order.
enum DomainColumn : std::size_t {
    kDomainName,
    kDomainIp,
    kDomainBind,
    kDomainMaxInactive,
    kDomainMaxMessageAge,
    kDomainMaxDeletedImapAge,
    kDomainRecurseImap,
    kDomainColumns
};

inline constexpr std::string_view kInvalidIp =
    "That's not a valid IP address.\r\n\r\nClick 'Ok' to continue";
inline constexpr std::string_view kEmptyDomainName =
    "The domain name field doesn't contain a valid value.";
inline constexpr std::string_view kInvalidDomainName = "That domain name value is invalid.";
inline constexpr std::string_view kDomainInUse =
    "That domain name is already in use.  It could be the primary domain, a secondary domain, a "
    "domain gateway, or a LAN domain.";
inline constexpr std::string_view kDomainListed =
    "That domain name is already a defined secondary domain.";

// Every domain of the domains file but the primary one, its keys read with their defaults and
// its flags shown as "Yes" or "No", in file order.
std::vector<TableRow> readDomainRows(KeyStore& store);
// The six keys of every row into its domain's section, each file written once. Returns what
// could not be written, empty when all was.
std::string writeDomainRows(KeyStore& store, const std::vector<TableRow>& rows);

struct DomainEntryContext {
    KeyStore& store;
    const std::vector<TableRow>& rows;
    std::optional<std::size_t> replaced;  // the row a Replace puts the entry over
};

// The entry checked in the dialog's order, with its silent corrections (an empty IP becomes the
// primary domain's, empty day counts 0); nothing when it is refused (the prompter has said why).
std::optional<TableRow> checkDomainEntry(TableRow entry, const DomainEntryContext& context,
                                         Prompter& prompter);

}  // namespace tv
