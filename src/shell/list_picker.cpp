#include "shell/list_picker.h"

#include "common/strings.h"
#include "shell/qt_text.h"

namespace tv {

QStringList listPickerEntries(const std::vector<std::string>& listAddresses) {
    QStringList entries;
    for (const std::string& address : listAddresses)
        if (!startsWithNoCase(address, "Everyone@") &&
            !startsWithNoCase(address, "MasterEveryone@"))
            entries.append(toQString(address));
    return entries;
}

}  // namespace tv
