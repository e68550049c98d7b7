/*
 * Holds an entry table's rows as byte strings and serves them to a view, converting a cell with
 * toQString only when the view asks for its display text. Every change goes through reset, append,
 * replace or remove, each wrapped in the model's begin/end or dataChanged notice so an attached
 * view stays in step.
 */
#include "shell/table_rows_model.h"

#include "shell/qt_text.h"

namespace tv {

TableRowsModel::TableRowsModel(QStringList titles, QObject* parent)
    : QAbstractTableModel(parent), titles_(std::move(titles)) {}

void TableRowsModel::reset(std::vector<TableRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void TableRowsModel::append(TableRow row) {
    const int at = static_cast<int>(rows_.size());
    beginInsertRows({}, at, at);
    rows_.push_back(std::move(row));
    endInsertRows();
}

void TableRowsModel::replace(std::size_t row, TableRow with) {
    rows_[row] = std::move(with);
    const int at = static_cast<int>(row);
    // Only one row changes, so the notice spans that row from its first to its last column.
    emit dataChanged(index(at, 0), index(at, columnCount() - 1));
}

void TableRowsModel::remove(std::size_t row) {
    const int at = static_cast<int>(row);
    beginRemoveRows({}, at, at);
    rows_.erase(rows_.begin() + at);
    endRemoveRows();
}

int TableRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TableRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(titles_.size());
}

QVariant TableRowsModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    const TableRow& row = rows_[static_cast<std::size_t>(index.row())];
    const auto column = static_cast<std::size_t>(index.column());
    // A row shorter than the titles shows its missing cells empty instead of reading past its end.
    return column < row.size() ? toQString(row[column]) : QString();
}

QVariant TableRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= titles_.size())
        return {};
    return titles_[section];
}

}  // namespace tv
