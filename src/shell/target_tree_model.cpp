/*
 * Serves per-target entry lists to a tree view on three levels: one root, the targets under it,
 * and each target's entries under that. Each index carries its level in its internal id, and an
 * entry's id also carries its target's position, so parent() rebuilds the chain without stored
 * pointers. append and remove notify the view under the target's index; reset replaces everything
 * at once.
 */
#include "shell/target_tree_model.h"

#include "shell/qt_text.h"

namespace tv {

namespace {

// What an index's internal id says of its node: the root, a target, or an entry of target
// id - kEntryOf.
constexpr quintptr kRootNode = 0;
constexpr quintptr kTargetNode = 1;
constexpr quintptr kEntryOf = 2;

}  // namespace

TargetTreeModel::TargetTreeModel(QString root, QString heading, QObject* parent)
    : QAbstractItemModel(parent), root_(std::move(root)), heading_(std::move(heading)) {}

void TargetTreeModel::reset(std::vector<TargetEntries> targets) {
    beginResetModel();
    targets_ = std::move(targets);
    endResetModel();
}

void TargetTreeModel::append(std::size_t target, std::string entry) {
    const int at = static_cast<int>(targets_[target].entries.size());
    beginInsertRows(targetIndex(target), at, at);
    targets_[target].entries.push_back(std::move(entry));
    endInsertRows();
}

void TargetTreeModel::remove(std::size_t target, std::size_t entry) {
    const int at = static_cast<int>(entry);
    beginRemoveRows(targetIndex(target), at, at);
    targets_[target].entries.erase(targets_[target].entries.begin() + at);
    endRemoveRows();
}

QModelIndex TargetTreeModel::rootIndex() const {
    return createIndex(0, 0, kRootNode);
}

QModelIndex TargetTreeModel::targetIndex(std::size_t target) const {
    return createIndex(static_cast<int>(target), 0, kTargetNode);
}

QModelIndex TargetTreeModel::entryIndex(std::size_t target, std::size_t entry) const {
    // Entry 4 of target 3 becomes row 4 with id kEntryOf + 3 = 5; place and parent subtract
    // kEntryOf to get target 3 back.
    return createIndex(static_cast<int>(entry), 0, kEntryOf + target);
}

std::optional<TargetTreeModel::Place> TargetTreeModel::place(const QModelIndex& index) const {
    if (!index.isValid() || index.internalId() == kRootNode) return std::nullopt;
    // A target's row is its position in targets_, and it names no entry.
    if (index.internalId() == kTargetNode) return Place{static_cast<std::size_t>(index.row()), {}};
    return Place{index.internalId() - kEntryOf, static_cast<std::size_t>(index.row())};
}

QModelIndex TargetTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column != 0 || row >= rowCount(parent)) return {};
    // An invalid parent is the top level, whose single row is the root.
    if (!parent.isValid()) return rootIndex();
    if (parent.internalId() == kRootNode) return targetIndex(static_cast<std::size_t>(row));
    return entryIndex(static_cast<std::size_t>(parent.row()), static_cast<std::size_t>(row));
}

QModelIndex TargetTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == kRootNode) return {};
    if (child.internalId() == kTargetNode) return rootIndex();
    // An entry's parent is its target, rebuilt from the position kept in the id.
    return targetIndex(child.internalId() - kEntryOf);
}

int TargetTreeModel::rowCount(const QModelIndex& parent) const {
    // The top level holds only the root node.
    if (!parent.isValid()) return 1;
    if (parent.column() != 0) return 0;
    if (parent.internalId() == kRootNode) return static_cast<int>(targets_.size());
    if (parent.internalId() == kTargetNode)
        return static_cast<int>(targets_[static_cast<std::size_t>(parent.row())].entries.size());
    // Entries have no children.
    return 0;
}

int TargetTreeModel::columnCount(const QModelIndex& /*parent*/) const {
    return 1;
}

QVariant TargetTreeModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    const std::optional<Place> at = place(index);
    // place gives nothing only for the root, which shows the root title.
    if (!at) return root_;
    const TargetEntries& target = targets_[at->target];
    return toQString(at->entry ? target.entries[*at->entry] : target.target);
}

QVariant TargetTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section != 0 || orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return heading_;
}

}  // namespace tv
