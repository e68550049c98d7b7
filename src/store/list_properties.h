#pragma once
// The properties of a mailing list that the list editor's pages bind, declared once in
// list_properties.inc in the order the editor writes them. That list generates the ListProperty
// enum and the table that ListSource and the list file writer read.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tv {

enum class ListPropertyKind : std::uint8_t {
    Flag,    // "Y" or "N"
    Number,  // decimal text
    Text,
    // The returned-mail address: "[trash]" when it is empty, and read back as empty.
    ReturnedMail,
    // Text written as the default when it is empty.
    TextOrDefault,
    // The "Replace TO: field with" choice: the key of the one line of the three that is Y.
    ReplaceTo,
};

enum class ListProperty {
#define TV_LIST_PROPERTY(id, ...) id,
#include "store/list_properties.inc"
#undef TV_LIST_PROPERTY
};

struct ListPropertyDef {
    ListProperty id;
    std::string_view key;  // the property line's key; the field name of ReplaceTo
    ListPropertyKind kind;
    std::string_view def;
    std::size_t maxLen;
};

// The values of ReplaceTo, each the key of the line written Y, in the order they are written.
inline constexpr std::string_view kReplaceToKeys[] = {"UseMemberNames", "UseListName",
                                                      "UseStandardName"};

// A returned-mail address left empty is written as this.
inline constexpr std::string_view kReturnedMailDiscarded = "[trash]";

// The whole table in file order; entry i describes ListProperty(i).
std::span<const ListPropertyDef> listPropertyTable();
const ListPropertyDef& listPropertyDef(ListProperty property);

}  // namespace tv
