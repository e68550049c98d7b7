#pragma once
// The fields of the account record that pages bind, declared once in account_fields.inc. That
// list generates the AccountField enum and the table that AccountSource reads, with where each
// field lies in the record.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tv {

enum class AccountFieldKind : std::uint8_t {
    Text,       // NUL-terminated inside its width
    Flag,       // one byte, 0 off
    Right,      // one bit of WebConfigBits
    Number,     // 32-bit unsigned, as decimal text
    Kilobytes,  // 32-bit unsigned bytes, read and written in KB of 1000 bytes
    // Entries each ended by NUL, the list ended by an empty entry; read and written in that
    // form, at most maxLen bytes of entries
    MultiString,
};

enum class AccountField {
#define TV_ACCOUNT_FIELD(id, ...) id,
#include "store/account_fields.inc"
#undef TV_ACCOUNT_FIELD
};

struct AccountFieldDef {
    AccountField id;
    std::string_view name;  // the field's name, also the name of its control
    std::string_view def;   // what a zeroed record reads as
    std::size_t maxLen;     // most characters, digits of a number, bytes of a list's entries
    AccountFieldKind kind;
    std::size_t offset;  // of its bytes in the record
    std::size_t width;
    std::uint32_t bit;  // the right of a Right field
};

// The whole table in declaration order; entry i describes AccountField(i).
std::span<const AccountFieldDef> accountFieldTable();
const AccountFieldDef& accountFieldDef(AccountField field);

}  // namespace tv
