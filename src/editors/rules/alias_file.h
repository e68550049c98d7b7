#pragma once
// The server's alias table, Alias.dat: a fixed comment header, then one line per alias of the
// form "aliased address = real address", where the aliased side may hold wildcards.
#include "store/key_store.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// Longest piece of a line taken as one entry; longer lines are read in pieces of this size.
inline constexpr std::size_t kAliasLineMax = 500;

// What every save writes before the lines.
extern const std::string_view kAliasFileHeader;

// The entries in file order, verbatim; none when the file is missing or unreadable. Empty
// lines and comment lines ('#') are dropped, so hand-written comments do not survive a save.
std::vector<std::string> readAliasFile(KeyStore& store);

// The header, then each line ended by CR LF, replacing the file as a whole. Returns an empty
// string on success, else what went wrong (the old file is then left as it was).
std::string writeAliasFile(KeyStore& store, std::span<const std::string> lines);

// "alias = actual", as the editor writes a line.
std::string aliasLine(std::string_view alias, std::string_view actual);

// The parts of a line. Lines hand-written with several '=' read differently depending on
// which end is taken, and each operation takes the end it always took.
// Before the first '=', trimmed: what the editor and the address book know as the alias.
std::string aliasPart(std::string_view line);
// After the first '=', trimmed.
std::string actualPart(std::string_view line);
// The name the LDAP address book knows the line's alias by: its alias part within the first 75
// characters of the line.
std::string addressBookAlias(std::string_view line);
// After the first '=' with leading blanks skipped, trailing ones kept: the pattern that an
// account's address is matched against when only that account's aliases are edited. Empty
// for a line without '='.
std::string_view actualPattern(std::string_view line);
// Before the last '=', with trailing blanks removed (leading ones kept).
std::string_view aliasBeforeLastEquals(std::string_view line);

}  // namespace tv
