/*
 * Expands list_properties.inc a second time into a constant table whose entries follow the enum's
 * order.
 */
#include "store/list_properties.h"

#include <array>

namespace tv {

namespace {

constexpr std::array kTable{
#define TV_LIST_PROPERTY(id, key, kind, def, maxLen) \
    ListPropertyDef{ListProperty::id, key, ListPropertyKind::kind, def, maxLen},
#include "store/list_properties.inc"
#undef TV_LIST_PROPERTY
};

}  // namespace

std::span<const ListPropertyDef> listPropertyTable() {
    return kTable;
}

const ListPropertyDef& listPropertyDef(ListProperty property) {
    // The position of an entry equals its enumerator's value.
    return kTable[static_cast<std::size_t>(property)];
}

}  // namespace tv
