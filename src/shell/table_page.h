#pragma once
// The shared list page: a filterable table of a list's lines with Add, Edit, Remove and, for a
// movable list, Up and Down. Insert adds, Delete removes the selection, F2, Return or a
// double-click edits, Ctrl+Up and Ctrl+Down move; the buttons' tips name the keys. Entries
// are added and changed in a dialog built from the column declarations. Edits stay in memory
// until the page is saved through its line source.
#include "shell/editable_list.h"
#include "shell/line_source.h"
#include "shell/list_config.h"
#include "shell/sheet_page.h"

#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableView;

namespace tv {

class ListModel;

class TablePage : public SheetPage {
    Q_OBJECT

  public:
    TablePage(const QString& title, Prompter& prompter, ListConfig config, LineSource source);
    ~TablePage() override;

  protected:
    void setup() override;
    bool validate() override { return true; }
    std::string save() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Opens the entry dialog on a line, or empty to add one when `line` is the list's size.
    void openEntry(std::size_t line);
    bool take(std::size_t line, std::vector<std::string> fields);
    void editSelected();
    void removeSelected();
    void moveSelected(bool up);
    std::vector<std::size_t> selectedLines() const;
    // Selects the lines and brings the first into view, clearing a filter that hides one.
    void showLines(const std::vector<std::size_t>& lines);
    void updateButtons();

    ListConfig config_;  // until the list takes it over
    LineSource source_;
    std::optional<EditableList> list_;
    ListModel* model_ = nullptr;
    QLineEdit* filter_ = nullptr;
    QTableView* view_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* up_ = nullptr;
    QPushButton* down_ = nullptr;
};

}  // namespace tv
