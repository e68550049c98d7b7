#pragma once
// The mailing lists of the work directory, one "*.grp" file each, shown by name.
#include <QListWidget>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// The name of every "*.grp" file of the directory (matched ignoring case), cut at its last
// '.', sorted ignoring case.
std::vector<std::string> groupListNames(const std::filesystem::path& workDir);

// Removes the list file of that name (matched ignoring case); false when there is none, it
// cannot be removed, or the name cannot name a list file (isSafeFileStem).
bool deleteGroupFile(const std::filesystem::path& workDir, std::string_view name);

class TGroupList : public QListWidget {
    Q_OBJECT

  public:
    TGroupList(std::filesystem::path workDir, QWidget* parent = nullptr);

    void refill();
    // Removes the entry of that name and the list file.
    void deleteList(std::string_view name);

  private:
    std::filesystem::path workDir_;
};

}  // namespace tv
