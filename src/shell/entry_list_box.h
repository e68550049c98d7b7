#pragma once
// A list of addresses edited in place: the list under its caption, a box to type a new entry
// with the button that adds it, and a button that removes the selected entry. Adding empties
// the box and gives it the focus back for the next entry.
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

class QLineEdit;
class QListWidget;

namespace tv {

struct EntryListLabels {
    QString caption;  // above the list
    QString input;    // beside the box for a new entry
    QString add;
    QString remove;
    int inputMax = 255;  // characters a new entry takes
};

class EntryListBox : public QWidget {
    Q_OBJECT

  public:
    // `name` names the list, `name` + "New" the box for a new entry (for tests and tab order).
    EntryListBox(const EntryListLabels& labels, const QString& name, QWidget* parent = nullptr);

    void setEntries(const std::vector<std::string>& entries);
    std::vector<std::string> entries() const;

  private:
    void addTyped();
    void removeSelected();

    QListWidget* list_;
    QLineEdit* input_;
};

}  // namespace tv
