/*
 * Serves the lines of an editable list that pass a LineFilter as table rows. The filter maps each
 * row to a line index, and data() reads that line's fields, so cells are converted to QString only
 * when painted. Flag columns are drawn as check boxes, not text. setFilter and reload change the
 * filter only inside a model reset, so attached views drop any row they held before.
 */
#include "shell/list_model.h"

#include "shell/qt_text.h"

namespace tv {

// The list is held by reference and must outlive the model; the filter starts over all of its
// lines.
ListModel::ListModel(const EditableList& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list), filter_(list.lines()) {}

int ListModel::rowCount(const QModelIndex& parent) const {
    // Only the invisible root has children; its row count is the number of lines that passed the
    // filter.
    return parent.isValid() ? 0 : static_cast<int>(filter_.size());
}

int ListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(list_.config().columns.size());
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const auto column = static_cast<std::size_t>(index.column());
    const ListColumn& declared = list_.config().columns[column];
    const bool flag = declared.kind == ColumnKind::Flag;
    // Each column answers one role only: a flag column asked for DisplayRole returns nothing, so
    // no text is painted beside its check box.
    if (role != (flag ? Qt::CheckStateRole : Qt::DisplayRole)) return {};
    const std::string cell = list_.fields(lineAt(index.row()))[column];
    // Checked only when the cell equals the column's `on` text exactly; any other value, the empty
    // one included, is unchecked.
    if (flag) return static_cast<int>(cell == declared.on ? Qt::Checked : Qt::Unchecked);
    return toQString(cell);
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    const ListColumn& column = list_.config().columns[static_cast<std::size_t>(section)];
    if (!column.heading.empty()) return toQString(column.heading);
    // With no heading the title stands in with every '&' removed, so "&Name" shows as "Name".
    return toQString(column.title).remove(QLatin1Char('&'));
}

void ListModel::setFilter(std::string text) {
    // The reset brackets the change so that views discard rows and selections that referred to the
    // old filter.
    beginResetModel();
    filter_.setText(std::move(text));
    endResetModel();
}

void ListModel::reload() {
    beginResetModel();
    filter_.rescan();
    endResetModel();
}

std::optional<int> ListModel::rowOf(std::size_t line) const {
    const std::optional<std::size_t> row = filter_.position(line);
    // A line the filter hides has no row.
    if (!row) return std::nullopt;
    return static_cast<int>(*row);
}

}  // namespace tv
