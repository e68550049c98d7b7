#pragma once
// The shared list page: a filterable table of a list's lines with Add, Edit, Remove, for a
// movable list Up and Down, and where configured Clear. Insert adds, Delete removes the selection,
// F2, Return or a double-click edits, Ctrl+Up and Ctrl+Down move; the buttons' tips name the keys.
// Entries are added and changed in a dialog built from the column declarations. Edits stay in
// memory until the page is saved through its line source. A page whose lines follow rules of their
// own overrides the entry hooks and hands the changed lines back with `list().assign`.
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
class QVBoxLayout;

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

    // Insert and the Add button; by default the entry dialog on a new entry.
    virtual void addEntry();
    // F2, Return and a double-click on one line; by default the entry dialog on it.
    virtual void editEntry(std::size_t line);
    // Delete and the Remove button, lines ascending.
    virtual void removeEntries(const std::vector<std::size_t>& lines);
    // Ctrl+arrows and the move buttons, lines ascending; returns where they are now.
    virtual std::vector<std::size_t> moveEntries(const std::vector<std::size_t>& lines, bool up);
    // Whether the lines of a movable list may move now.
    virtual bool movingAllowed() const { return true; }
    // Controls of the page's own, placed above the list.
    virtual void addAbove(QVBoxLayout& /*layout*/) {}

    EditableList& list() { return *list_; }
    // Shows the list after a hook of the page's own changed it, selecting `lines`.
    void showList(const std::vector<std::size_t>& lines);

  private:
    // Opens the entry dialog on a line, or empty to add one when `line` is the list's size.
    void openEntry(std::size_t line);
    bool take(std::size_t line, std::vector<std::string> fields);
    void editSelected();
    void removeSelected();
    void clearAll();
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
    QPushButton* clear_ = nullptr;
    QPushButton* up_ = nullptr;
    QPushButton* down_ = nullptr;
};

}  // namespace tv
