#pragma once
// A table of entries edited in place: fields under the table compose an entry, and buttons add
// it as a row, put it over the selected row, remove the selected row or change it by a rule of
// the page. Selecting a row fills the fields from it. The page says how the fields become a row
// and back, and refuses what it cannot store. Cells stay Windows-1252 bytes; only what is shown
// is converted.
#include "session/prompter.h"
#include "shell/row_index.h"
#include "shell/table_rows_model.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QTreeView;

namespace tv {

struct TableColumn {
    QString title;
    int width;  // pixels
};

// A text field with its label, a check box (its field reads "Yes" or "No"), or a choice among
// fixed texts: a drop-down, or radio buttons under the label (its field reads the chosen
// position in decimal, empty while none is chosen).
struct EntryField {
    QString name;  // of the control, for tests
    QString label;
    bool flag = false;
    bool masked = false;  // a text typed as dots
    int maxLength = 255;
    bool digits = false;  // takes digits only
    QString suffix = {};  // shown after the field
    QStringList choices = {};
    bool radios = false;  // choices as radio buttons
};

class EntryTableBox;

struct EntryTableButton {
    enum class Action { Add, Remove, Replace, Change, Custom };
    QString label;
    Action action;
    std::function<void(TableRow& row)> change = {};    // Change: what it does to the selected row
    std::function<void(EntryTableBox& box)> run = {};  // Custom: the page's own handling
};

struct EntryTableConfig {
    std::vector<TableColumn> columns;
    std::vector<EntryField> fields;
    std::vector<EntryTableButton> buttons;  // in a row under the fields, in this order
    // The row for the fields, one value per field; nothing when they are refused (the page has
    // said why).
    std::function<std::optional<TableRow>(const TableRow& fields, Prompter& prompter)> toRow;
    // The fields that a selected row fills.
    std::function<TableRow(const TableRow& row)> toFields;
    // Add leaves out a row already listed (ignoring case) and empties the fields after adding.
    bool addsOnce = false;
    // Several rows may be selected; Remove takes them all.
    bool removesSeveral = false;
    // The line above the table, for its number of rows; none when empty.
    std::function<QString(std::size_t rows)> title = {};
    // A click on a column header flips this direction (true: ascending), which the caller keeps
    // for all columns, and sorts every row by that column's text ignoring case.
    bool* sortAscending = nullptr;
};

class EntryTableBox : public QWidget {
    Q_OBJECT

  public:
    // `name` names the table.
    EntryTableBox(EntryTableConfig config, Prompter& prompter, const QString& name,
                  QWidget* parent = nullptr);

    void setRows(std::vector<TableRow> rows);
    const std::vector<TableRow>& rows() const { return model_->rows(); }

    // For Custom buttons: the fields, the selected row and changes of single rows.
    TableRow fields() const;
    void showFields(const TableRow& values);
    void focusField(std::size_t field);
    std::optional<std::size_t> selected() const;
    void appendRow(TableRow row);
    void replaceRow(std::size_t row, TableRow values);
    void removeRow(std::size_t row);
    // Flips the sort direction and sorts by the column (as a header click does).
    void sortBy(int column);

  private:
    void act(const EntryTableButton& button);
    void add();
    void removeSelected();
    void showTitle();

    QLabel* title_ = nullptr;

    EntryTableConfig config_;
    Prompter& prompter_;
    TableRowsModel* model_;
    QTreeView* table_;
    std::vector<QWidget*> fields_;
    RowIndex listed_;  // the rows, when Add lists each once
};

}  // namespace tv
