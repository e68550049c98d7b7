#pragma once
// A value that a page binds to, whoever keeps it: a declared setting of the key store, a field of
// the account record or a property of a mailing list. Each keeper's declaration list converts to
// a FieldRef, so a binding names its value the same way for every keeper, and the page's value
// source reads and writes it.
#include "store/account_fields.h"
#include "store/list_properties.h"
#include "store/settings_table.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tv {

// Page: a value the page keeps itself (a switch derived from other fields); never read from or
// written to a value source.
// Section: a key of the one section that the page's key store source is given (a domain's
// section of the domains file).
// Derived: a value that the page's source makes of other fields and writes back into them (one
// choice among several stored flags).
enum class FieldSource : std::uint8_t { Setting, Account, List, Page, Section, Derived };

struct FieldRef {
    FieldSource source;
    int id;                 // a Setting, an account field or a list property, by source
    std::string_view name;  // the key or field name; also the name of its control
    std::string_view def;   // shown when nothing is stored; for a flag "Yes"/"No" (a list: "Y"/"N")
    std::size_t maxLen;     // most characters read and typed

    FieldRef(Setting setting);        // NOLINT: a declared setting is a field as it stands
    FieldRef(AccountField field);     // NOLINT: so is a declared account field
    FieldRef(ListProperty property);  // NOLINT: and a declared list property
    constexpr FieldRef(FieldSource from, int which, std::string_view fieldName,
                       std::string_view fallback, std::size_t length)
        : source(from), id(which), name(fieldName), def(fallback), maxLen(length) {}

    Setting setting() const { return static_cast<Setting>(id); }
    AccountField accountField() const { return static_cast<AccountField>(id); }
    ListProperty listProperty() const { return static_cast<ListProperty>(id); }
};

}  // namespace tv
