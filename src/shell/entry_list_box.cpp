/*
 * Builds an editable list with a box and Add and Remove buttons, and keeps the box ready for the
 * next entry. Typed text is trimmed and converted to Windows-1252, then passed through the rule
 * checks in order. The first refused check stops the entry and may tell why through the prompter.
 * Without multiSelect, Remove takes only the current row; with it, Remove takes every selected
 * row. When double-click editing is on, a double-clicked entry moves back into the box.
 */
#include "shell/entry_list_box.h"

#include "common/strings.h"
#include "session/prompter.h"
#include "shell/list_widget_texts.h"
#include "shell/qt_text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace tv {

namespace {

// The box for a new entry, in a drop-down when the texts offer suggestions.
QWidget* makeInputBox(const EntryListTexts& texts, QWidget* parent) {
    if (texts.suggestions.empty()) return new QLineEdit(parent);
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    // Typed text never becomes a new suggestion, and index -1 starts the box empty instead of on
    // the first suggestion.
    combo->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string_view suggestion : texts.suggestions)
        combo->addItem(toQString(suggestion));
    combo->setCurrentIndex(-1);
    return combo;
}

QLineEdit* lineEditOf(QWidget* box) {
    if (auto* combo = qobject_cast<QComboBox*>(box)) return combo->lineEdit();
    // makeInputBox creates only a line edit or a combo box, so anything that is not a combo box is
    // the line edit itself.
    return static_cast<QLineEdit*>(box);
}

}  // namespace

EntryListBox::EntryListBox(std::string_view caption, const EntryListTexts& texts,
                           const QString& name, QWidget* parent, EntryListRules rules)
    : QWidget(parent),
      rules_(std::move(rules)),
      list_(new QListWidget(this)),
      inputBox_(makeInputBox(texts, this)),
      input_(lineEditOf(inputBox_)),
      add_(new QPushButton(toQString(texts.add), this)),
      remove_(new QPushButton(toQString(texts.remove), this)) {
    list_->setObjectName(name);
    input_->setObjectName(name + QStringLiteral("New"));
    input_->setMaxLength(texts.inputMax);
    auto* captionLabel = new QLabel(toQString(caption), this);
    // The buddies let each label's mnemonic move the focus to its list or box.
    captionLabel->setBuddy(list_);
    auto* inputLabel = new QLabel(toQString(texts.input), this);
    inputLabel->setBuddy(inputBox_);
    connect(add_, &QPushButton::clicked, this, &EntryListBox::addTyped);
    connect(remove_, &QPushButton::clicked, this, &EntryListBox::removeSelected);
    if (rules_.multiSelect) list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    if (rules_.editOnDoubleClick)
        connect(list_, &QListWidget::itemDoubleClicked, this, &EntryListBox::takeBackSelected);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(captionLabel, 0, 0, 1, 2);
    grid->addWidget(list_, 1, 0, 1, 2);
    grid->addWidget(remove_, 2, 1);
    grid->addWidget(inputLabel, 3, 0, 1, 2);
    grid->addWidget(inputBox_, 4, 0);
    grid->addWidget(add_, 4, 1);
    const std::vector<QWidget*> order = tabOrder();
    // Chains the widgets pairwise: list before Remove, Remove before the box, the box before Add.
    for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void EntryListBox::setEntries(const std::vector<std::string>& entries) {
    setListTexts(*list_, entries);
}

std::vector<std::string> EntryListBox::entries() const {
    return listTexts(*list_);
}

// A blank entry is not added: the stored lists end at their first empty entry.
void EntryListBox::addTyped() {
    // The focus returns to the box whether the text is added, refused or blank.
    input_->setFocus();
    const std::string text = trim(toCp1252(input_->text()));
    if (!text.empty()) {
        // A refused entry returns before the clear below, so the text stays in the box for
        // correction.
        if (!accepts(text)) return;
        // A duplicate is dropped quietly, yet the box is still emptied.
        if (!(rules_.uniqueIgnoringCase && isListed(text))) list_->addItem(toQString(text));
    }
    input_->clear();
}

bool EntryListBox::accepts(const std::string& text) {
    for (const EntryRule& check : rules_.checks) {
        if (check.accepts(text)) continue;
        // The refusal is silent when the check has no text or no prompter was given.
        if (!check.refusal.empty() && rules_.prompter) rules_.prompter->inform(check.refusal);
        return false;
    }
    return true;
}

bool EntryListBox::isListed(const std::string& text) const {
    for (int row = 0; row < list_->count(); ++row)
        if (equalsNoCase(toCp1252(list_->item(row)->text()), text)) return true;
    return false;
}

std::vector<QWidget*> EntryListBox::tabOrder() const {
    return {list_, remove_, inputBox_, add_};
}

void EntryListBox::removeSelected() {
    if (!rules_.multiSelect) {
        // Single selection removes the current row, whether or not it is highlighted.
        delete list_->takeItem(list_->currentRow());
        return;
    }
    // Deleting a QListWidgetItem also takes it out of its list.
    qDeleteAll(list_->selectedItems());
}

void EntryListBox::takeBackSelected() {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.size() != 1) return;
    input_->setText(selected.front()->text());
    // Deleting the item removes it from the list, so the entry now lives only in the box.
    delete selected.front();
    input_->setFocus();
}

}  // namespace tv
