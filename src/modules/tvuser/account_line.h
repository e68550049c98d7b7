#pragma once
// One account as one line of UserList.dat. The line holds the record's fields in record order,
// separated by '|': the address first, then the mailbox, domain, full name, message directory,
// password (scrambled), flags, numbers (decimal) and the rest, reserved bytes included; then
// the pruning flag and the inbound and outbound restrictions (flag, action, exceptions). Inside
// a field, control bytes, '|', '%' and '#' are written as '%' and two hex digits; a text's
// bytes after its NUL follow the NUL the same way, so every byte of the record survives.
#include <optional>
#include <string>
#include <string_view>

#include "modules/tvuser/account.h"

namespace tv::tvuser {

// The comment block that starts the file.
extern const std::string_view kUserListHeader;

// Appends the account's line and its CR LF.
void appendAccountLine(const Account& account, std::string& out);

// The account of one line (without its line break); nothing when the line is damaged: a field
// missing or too many, a bad escape or number, a field wider than the record's, an empty
// address. The whole line is checked, but a record whose fields are exactly what
// appendAccountLine writes for it, with no escape, is not decoded: the account holds the text
// of its fields, inside `line`, which must outlive it.
std::optional<Account> parseAccountLine(std::string_view line);

// The record of an account held as text: the fields text that parseAccountLine found sound.
PackedRecord decodeRecordFields(std::string_view fieldsText);

}  // namespace tv::tvuser
