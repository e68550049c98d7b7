/*
 * Fills a two-column tree from a change set, with one top-level item per changed file and details
 * beneath it that depend on the file's kind. Every item stores its file's name, and INI key items
 * also store their section and key. This lets selectedFile and selectedKey answer for whatever row
 * is current. showComparison chooses between the tree and a single explanatory row, and expands
 * the tree when it shows one.
 */
#include "shell/change_set_view.h"

#include <QHeaderView>

#include "shell/qt_text.h"

namespace tv {
namespace {

// Item data: the file's name on every item, the section and key on an INI key's item.
constexpr int kFileRole = Qt::UserRole;
// Only INI key items set these two roles, so a valid key role marks an INI key.
constexpr int kSectionRole = Qt::UserRole + 1;
constexpr int kKeyRole = Qt::UserRole + 2;

// Changed, and any value outside the switch, reads "changed".
const char* fileChangeName(FileChange::Kind kind) {
    switch (kind) {
        case FileChange::Kind::Added:
            return "added";
        case FileChange::Kind::Removed:
            return "removed";
        case FileChange::Kind::Changed:
            break;
    }
    return "changed";
}

// Adds a child row and tags it with the file name, so selecting any detail still reports its file.
QTreeWidgetItem* addItem(QTreeWidgetItem* parent, const std::string& what,
                         const std::string& change, const std::string& file) {
    auto* item = new QTreeWidgetItem(parent, {toQString(what), toQString(change)});
    item->setData(0, kFileRole, toQString(file));
    return item;
}

// Adds one row per change under the file item: one per INI key, one per removed or added line, one
// per account or account field, or a single size row for binary files.
void addDetails(QTreeWidgetItem* item, const FileChange& f) {
    switch (f.type) {
        case ConfigFileKind::Ini:
            for (const ValueChange& c : f.keys) {
                auto* key = addItem(item, "[" + c.section + "] " + c.name, changeText(c), f.name);
                key->setData(0, kSectionRole, toQString(c.section));
                key->setData(0, kKeyRole, toQString(c.name));
            }
            break;
        case ConfigFileKind::Lines:
            for (const LineHunk& h : f.hunks) {
                for (std::size_t i = 0; i < h.removed.size(); ++i)
                    addItem(item, "line " + std::to_string(h.at.oldStart + i + 1),
                            "- " + h.removed[i], f.name);
                for (std::size_t i = 0; i < h.added.size(); ++i)
                    addItem(item, "line " + std::to_string(h.at.newStart + i + 1),
                            "+ " + h.added[i], f.name);
            }
            break;
        case ConfigFileKind::Accounts:
            for (const AccountChange& a : f.accounts) {
                // An added or removed account gets one row; a changed account gets one row per
                // changed field.
                if (a.kind != AccountChange::Kind::Changed) {
                    addItem(
                        item, a.address,
                        a.kind == AccountChange::Kind::Added ? "account added" : "account removed",
                        f.name);
                    continue;
                }
                for (const ValueChange& c : a.fields)
                    addItem(item, a.address + " " + c.name, changeText(c), f.name);
            }
            break;
        case ConfigFileKind::Binary:
            addItem(item, "size",
                    std::to_string(f.sizeBefore) + " -> " + std::to_string(f.sizeAfter) + " bytes",
                    f.name);
            break;
    }
}

}  // namespace

ChangeSetView::ChangeSetView(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("changeSetView"));
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("File / item"), QStringLiteral("Change")});
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setUniformRowHeights(true);
}

// clear() drops earlier items first, so repeated calls replace the tree rather than append to it.
void ChangeSetView::setChangeSet(const ChangeSet& changes) {
    clear();
    for (const FileChange& f : changes.files) {
        auto* item = new QTreeWidgetItem(
            this, {toQString(f.name), QString::fromLatin1(fileChangeName(f.kind))});
        item->setData(0, kFileRole, toQString(f.name));
        addDetails(item, f);
    }
    // Without this row an empty set would leave a blank tree.
    if (changes.empty()) new QTreeWidgetItem(this, {QStringLiteral("No changes"), QString()});
}

void ChangeSetView::setUnavailable(const std::string& why) {
    clear();
    new QTreeWidgetItem(this, {toQString(why), QString()});
}

void ChangeSetView::showComparison(const std::optional<ChangeSet>& changes,
                                   const std::string& why) {
    if (!changes) {
        setUnavailable(why);
        return;
    }
    setChangeSet(*changes);
    // Only this path expands everything; setChangeSet alone leaves files collapsed.
    expandAll();
}

std::string ChangeSetView::selectedFile() const {
    const QTreeWidgetItem* item = currentItem();
    // Works for file and detail items alike, because both carry the file role.
    return item ? toCp1252(item->data(0, kFileRole).toString()) : std::string();
}

std::optional<ChangeSetView::Key> ChangeSetView::selectedKey() const {
    const QTreeWidgetItem* item = currentItem();
    // File, line, account and size rows have no key role and give nullopt.
    if (!item || !item->data(0, kKeyRole).isValid()) return std::nullopt;
    return Key{toCp1252(item->data(0, kSectionRole).toString()),
               toCp1252(item->data(0, kKeyRole).toString())};
}

}  // namespace tv
