#pragma once
// A change set as a tree: one item per file, under it one item per changed key, line run,
// account or size. The review window and the history dialog show their comparisons in it.
#include <QTreeWidget>
#include <optional>
#include <string>

#include "session/change_set.h"

namespace tv {

class ChangeSetView : public QTreeWidget {
    Q_OBJECT
  public:
    explicit ChangeSetView(QWidget* parent = nullptr);

    void setChangeSet(const ChangeSet& changes);
    // Nothing could be compared: says why instead of "No changes".
    void setUnavailable(const std::string& why);
    // The change set when there is one, else why there is none.
    void showComparison(const std::optional<ChangeSet>& changes, const std::string& why);

    // The file of the selected item (a file or anything under it); empty when none is selected.
    std::string selectedFile() const;
    // The INI key of the selected item, when it is one.
    struct Key {
        std::string section;
        std::string key;
    };
    std::optional<Key> selectedKey() const;
};

}  // namespace tv
