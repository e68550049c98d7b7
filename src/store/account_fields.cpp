#include "store/account_fields.h"

#include "store/account_limits.h"

#include "store/user_info.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace tv {

namespace {

constexpr std::string_view defaultOf(AccountFieldKind kind) {
    switch (kind) {
        case AccountFieldKind::Text:
            return "";
        case AccountFieldKind::Flag:
        case AccountFieldKind::Right:
            return "No";
        case AccountFieldKind::MultiString:
            return std::string_view("\0", 1);  // the empty list
        default:
            return "0";
    }
}

constexpr std::array kTable{
#define TV_ACCOUNT_FIELD(id, member, kind, maxLen, bit) \
    AccountFieldDef{AccountField::id,                   \
                    #id,                                \
                    defaultOf(AccountFieldKind::kind),  \
                    maxLen,                             \
                    AccountFieldKind::kind,             \
                    offsetof(UserInfo, member),         \
                    sizeof(UserInfo::member),           \
                    bit},
#include "store/account_fields.inc"
#undef TV_ACCOUNT_FIELD
};

// Whether the declared length fits the field: text leaves room for its terminator, and the
// largest number of that many digits fits 32 bits once scaled.
constexpr bool fits(const AccountFieldDef& f) {
    constexpr std::uint64_t kMax = 0xFFFFFFFFu;
    std::uint64_t largest = 1;
    for (std::size_t i = 0; i < f.maxLen; ++i) largest *= 10;
    switch (f.kind) {
        case AccountFieldKind::Text:
            return f.maxLen > 0 && f.maxLen < f.width;
        case AccountFieldKind::Flag:
            return f.width == 1 && f.bit == 0;
        case AccountFieldKind::Right:
            return f.width == 4 && f.bit != 0 && (f.bit & (f.bit - 1)) == 0;
        case AccountFieldKind::Number:
            return f.width == 4 && largest - 1 <= kMax;
        case AccountFieldKind::Kilobytes:
            return f.width == 4 && (largest - 1) * 1000 <= kMax;
        case AccountFieldKind::MultiString:
            return f.maxLen + 1 == f.width;  // room for the closing empty entry
    }
    return false;
}

static_assert(std::all_of(kTable.begin(), kTable.end(), fits),
              "an account field's length does not fit its width");
// Each right once, and never the one the program does not offer: that bit is carried through.
static_assert(
    [] {
        std::uint32_t seen = TV_WEB_UNSHOWN;
        for (const AccountFieldDef& f : kTable) {
            if (seen & f.bit) return false;
            seen |= f.bit;
        }
        return true;
    }(),
    "web rights declared twice, or the unshown right declared");

}  // namespace

std::span<const AccountFieldDef> accountFieldTable() {
    return kTable;
}

const AccountFieldDef& accountFieldDef(AccountField field) {
    return kTable[static_cast<std::size_t>(field)];
}

}  // namespace tv
