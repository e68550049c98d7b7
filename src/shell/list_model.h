#pragma once
// The rows of a list page's table: the lines of an editable list that pass the filter, one
// column per declared column. The lines stay Windows-1252 bytes; only the cells painted are
// converted.
#include "shell/editable_list.h"
#include "shell/line_filter.h"

#include <QAbstractTableModel>

#include <optional>
#include <string>

namespace tv {

class ListModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    ListModel(const EditableList& list, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    bool filtering() const { return filter_.active(); }
    void setFilter(std::string text);
    // Shows the list again after it changed.
    void reload();

    std::size_t lineAt(int row) const { return filter_.line(static_cast<std::size_t>(row)); }
    std::optional<int> rowOf(std::size_t line) const;

  private:
    const EditableList& list_;
    LineFilter filter_;
};

}  // namespace tv
