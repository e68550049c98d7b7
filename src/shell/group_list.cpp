#include "shell/group_list.h"

#include "common/strings.h"
#include "common/wildcard.h"
#include "platform/file_names.h"
#include "shell/qt_text.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace tv {

std::vector<std::string> groupListNames(const std::filesystem::path& workDir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(workDir, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (wildcardMatch("*.grp", file) && it->is_regular_file(ec))
            names.push_back(cutAtLast(file, '.'));
    }
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return toLower(a) < toLower(b); });
    return names;
}

bool deleteGroupFile(const std::filesystem::path& workDir, std::string_view name) {
    std::error_code ec;
    return std::filesystem::remove(findNoCase(workDir, std::string(name) + ".grp"), ec);
}

TGroupList::TGroupList(std::filesystem::path workDir, QWidget* parent)
    : QListWidget(parent), workDir_(std::move(workDir)) {}

void TGroupList::refill() {
    clear();
    for (const std::string& name : groupListNames(workDir_))
        addItem(toQString(name));
}

void TGroupList::deleteList(std::string_view name) {
    const QList<QListWidgetItem*> items = findItems(toQString(name), Qt::MatchFixedString);
    qDeleteAll(items);
    deleteGroupFile(workDir_, name);
}

}  // namespace tv
