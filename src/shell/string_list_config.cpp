/*
 * Turns a string-list setup into a one-column list setup; in header mode the column normalises
 * every value with headerName.
 */
#include "shell/string_list_config.h"

#include "shell/entry_checks.h"

namespace tv {

ListConfig toListConfig(StringListConfig config) {
    ListConfig list;
    if (config.headerMode) config.value.normalise = headerName;
    list.columns = {std::move(config.value)};
    list.duplicateRefusal = std::move(config.duplicateRefusal);
    list.order = config.order;
    list.hint = std::move(config.hint);
    list.group = std::move(config.group);
    return list;
}

}  // namespace tv
