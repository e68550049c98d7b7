#pragma once
// A list of addresses edited in place: the list under its caption, a box to type a new entry
// with the button that adds it, and a button that removes the selected entry. Adding empties
// the box and gives it the focus back for the next entry.
#include "shell/list_config.h"

#include <QString>
#include <QWidget>

#include <span>
#include <string>
#include <string_view>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace tv {

class Prompter;

// What an entry list shows beside its caption.
struct EntryListRules;

struct EntryListTexts {
    std::string_view input;  // beside the box for a new entry
    std::string_view add;
    std::string_view remove;
    int inputMax = 255;  // characters a new entry takes
    // The rules of a list bound in a binding table, given the page's prompter; null: the plain
    // form.
    EntryListRules (*rules)(Prompter& prompter) = nullptr;
    // Entries offered in a drop-down on the box, which still takes any typed text.
    std::span<const std::string_view> suggestions = {};
};

// How an entry list takes and gives back entries beyond the plain form (any non-blank text is
// appended, Remove takes the current entry).
struct EntryListRules {
    // Checks of the trimmed new entry, in order. A refused entry stays in the box; a refusal
    // without a text turns it away silently.
    std::vector<EntryRule> checks;
    Prompter* prompter = nullptr;  // shows the refusals
    // An entry already listed in any letter case is not added again.
    bool uniqueIgnoringCase = false;
    // Several entries may be selected, and Remove takes them all.
    bool multiSelect = false;
    // A double-click while exactly one entry is selected takes it out of the list into the box.
    bool editOnDoubleClick = false;
};

class EntryListBox : public QWidget {
    Q_OBJECT

  public:
    // `name` names the list, `name` + "New" the box for a new entry (for tests and tab order).
    EntryListBox(std::string_view caption, const EntryListTexts& texts, const QString& name,
                 QWidget* parent = nullptr, EntryListRules rules = {});

    void setEntries(const std::vector<std::string>& entries);
    std::vector<std::string> entries() const;
    // The list, its remove button, the box for a new entry and its add button, in Tab order.
    std::vector<QWidget*> tabOrder() const;

  private:
    void addTyped();
    // Whether the text passes the checks, telling why not when it does not.
    bool accepts(const std::string& text);
    bool isListed(const std::string& text) const;
    void removeSelected();
    void takeBackSelected();

    EntryListRules rules_;

    QListWidget* list_;
    QWidget* inputBox_;  // the box, or the drop-down that holds it
    QLineEdit* input_;
    QPushButton* add_;
    QPushButton* remove_;
};

}  // namespace tv
