#pragma once
// The member lines of a mailing list file: after the first empty line, one member a line, an
// optional mode mark ('!', '^' or '$'), the address, a blank and the real name. Read as the list
// database library reads them.
#include "common/strings.h"

#include <string>
#include <string_view>

namespace tv {

// Whether the content has a member line of the address (ignoring case).
bool hasMemberLine(std::string_view content, std::string_view address);
// Whether it has a member line of any of the addresses.
bool hasMemberIn(std::string_view content, const NoCaseSet& addresses);

// Makes the member lines of `from` (ignoring case) lines of `to`: only the address changes, the
// mode mark, the real name and the line end stay. When the list has a member line of `to`
// already, those of `from` are dropped instead, so that nobody is listed twice. Every other byte
// stays. Returns whether the content changed.
bool moveMemberLines(std::string& content, std::string_view from, std::string_view to);
// Makes every member line of an address at the domain `from` (the text after its last '@',
// ignoring case) a line of the same mailbox at `to`; every other byte stays. Returns whether the
// content changed.
bool moveMemberDomain(std::string& content, std::string_view from, std::string_view to);

}  // namespace tv
