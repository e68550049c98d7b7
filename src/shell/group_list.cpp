/*
 * Lists and deletes the work directory's group files and shows their names in a list widget. The
 * widget keeps no copy of the directory, so refill rereads it on every call.
 */
#include "shell/group_list.h"

#include "common/strings.h"
#include "platform/file_names.h"
#include "shell/qt_text.h"
#include "store/list_source.h"

#include <system_error>
#include <utility>

namespace tv {

std::vector<std::string> groupListNames(const std::filesystem::path& workDir) {
    return baseNamesMatching(workDir, "*.grp");
}

bool deleteGroupFile(const std::filesystem::path& workDir, std::string_view name) {
    // A name that fails isSafeFileStem is rejected before any path is built from it.
    if (!isSafeFileStem(name)) return false;
    std::error_code ec;
    return std::filesystem::remove(findNoCase(workDir, std::string(name) + ".grp"), ec);
}

TGroupList::TGroupList(std::filesystem::path workDir, QWidget* parent)
    : QListWidget(parent), workDir_(std::move(workDir)) {}

void TGroupList::refill() {
    clear();
    for (const std::string& name : groupListNames(workDir_)) addItem(toQString(name));
}

void TGroupList::deleteList(std::string_view name) {
    // MatchFixedString compares whole texts ignoring case, as the file lookup does. The entry is
    // removed even when the file removal fails.
    const QList<QListWidgetItem*> items = findItems(toQString(name), Qt::MatchFixedString);
    qDeleteAll(items);
    deleteGroupFile(workDir_, name);
}

}  // namespace tv
