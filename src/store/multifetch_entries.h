#pragma once
// The MultiFetch entries file of the work directory: one line per entry of any account, seven
// fields separated by ", ": the account's address, the server, the logon name, the scrambled
// password and three "Yes"/"No" flags (enabled, remove mail from the server, use APOP). A line
// is an account's when it begins with the address and a comma in any letter case and splits
// into exactly seven fields within kMultiFetchLineMax characters; every other line belongs to
// nobody edited here and stays byte for byte. Each change replaces the file atomically: when it
// fails the file is as it was.
#include "common/strings.h"
#include "store/key_store.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// The server reads no more of a line (its line break not counted).
inline constexpr std::size_t kMultiFetchLineMax = 500;

struct MultiFetchEntry {
    std::string server;
    std::string logon;
    std::string password;  // scrambled
    std::string enabled;   // "Yes" or "No"
    std::string removeMail;
    std::string useApop;

    bool operator==(const MultiFetchEntry&) const = default;
};

// The entry's line for the account, without a line break.
std::string multiFetchLine(std::string_view account, const MultiFetchEntry& entry);
// Whether the line reads back as that entry of the account: no field holds the separator or
// a line break, or starts or ends with a blank, and the line is not too long for the server.
bool readsBackAsWritten(std::string_view account, const MultiFetchEntry& entry);

// The line as it may be shown: the scrambled password of an entry left out, as "(secret)".
std::string shownMultiFetchLine(std::string_view line);

// The account's entries in file order, each field trimmed; none when the file is missing.
std::vector<MultiFetchEntry> readMultiFetchEntries(KeyStore& store, std::string_view account);

// Each returns what went wrong, empty when the file was written or had nothing to change.
// The account's lines go and one line per entry is appended after all the others.
[[nodiscard]] std::string writeMultiFetchEntries(KeyStore& store, std::string_view account,
                                                 std::span<const MultiFetchEntry> entries);
// The account's lines, where they stand, now begin with the new address.
[[nodiscard]] std::string moveMultiFetchEntries(KeyStore& store, std::string_view from,
                                                std::string_view to);
// The lines of every account at the domain `from` (ignoring case), where they stand, now name
// the same mailbox at `to`.
[[nodiscard]] std::string moveMultiFetchDomain(KeyStore& store, std::string_view from,
                                               std::string_view to);
// The account's lines go.
[[nodiscard]] std::string dropMultiFetchEntries(KeyStore& store, std::string_view account);
// The lines of all those accounts go, in one rewrite.
[[nodiscard]] std::string dropMultiFetchEntries(KeyStore& store, const NoCaseSet& accounts);

}  // namespace tv
