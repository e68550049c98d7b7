/*
 * Reads every list name from the library as fixed-width slots and returns those not generated for
 * everyone, as QStrings.
 */
#include "shell/list_picker.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "shell/everyone_list.h"
#include "shell/qt_text.h"

namespace tv {

QStringList listPickerEntries(const TvListApi& lists) {
    QStringList entries;
    // Without the count entry point the library is taken as not loaded and the picker stays empty.
    if (!lists.TV_ListGetCount) return entries;
    const int count = lists.TV_ListGetCount();
    if (count <= 0) return entries;
    // A slot more than there are lists, for the empty name that ends them.
    std::vector<char> names((static_cast<std::size_t>(count) + 1) * TVLIST_NAME_SIZE);
    lists.TV_ListGetNames(names.data(), static_cast<int>(names.size()));
    // Stops at the first slot that starts with '\0' or at the buffer's end; strnlen bounds a name
    // that fills its slot with no terminator.
    for (std::size_t at = 0; at < names.size() && names[at] != '\0'; at += TVLIST_NAME_SIZE) {
        const std::string_view address(&names[at], ::strnlen(&names[at], TVLIST_NAME_SIZE));
        if (!isSystemList(address)) entries.append(toQString(address));
    }
    return entries;
}

}  // namespace tv
