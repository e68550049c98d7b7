#pragma once
// A list of addresses edited in place: the list under its caption, a box to type a new entry
// with the button that adds it, and a button that removes the selected entry. Adding empties
// the box and gives it the focus back for the next entry.
#include <QString>
#include <QWidget>

#include <string>
#include <string_view>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace tv {

// What an entry list shows beside its caption.
struct EntryListTexts {
    std::string_view input;  // beside the box for a new entry
    std::string_view add;
    std::string_view remove;
    int inputMax = 255;  // characters a new entry takes
};

class EntryListBox : public QWidget {
    Q_OBJECT

  public:
    // `name` names the list, `name` + "New" the box for a new entry (for tests and tab order).
    EntryListBox(std::string_view caption, const EntryListTexts& texts, const QString& name,
                 QWidget* parent = nullptr);

    void setEntries(const std::vector<std::string>& entries);
    std::vector<std::string> entries() const;
    // The list, its remove button, the box for a new entry and its add button, in Tab order.
    std::vector<QWidget*> tabOrder() const;

  private:
    void addTyped();
    void removeSelected();

    QListWidget* list_;
    QLineEdit* input_;
    QPushButton* add_;
    QPushButton* remove_;
};

}  // namespace tv
