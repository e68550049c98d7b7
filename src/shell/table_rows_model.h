#pragma once
// The rows of an entry table as the view shows them: each cell converted from Windows-1252 only
// when it is painted, so that a table of tens of thousands of rows opens at once.
#include "shell/row_index.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <cstddef>
#include <vector>

namespace tv {

class TableRowsModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    TableRowsModel(QStringList titles, QObject* parent);

    const std::vector<TableRow>& rows() const { return rows_; }
    void reset(std::vector<TableRow> rows);
    void append(TableRow row);
    void replace(std::size_t row, TableRow with);
    void remove(std::size_t row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    QStringList titles_;
    std::vector<TableRow> rows_;
};

}  // namespace tv
