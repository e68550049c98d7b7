#include "shell/entry_list_box.h"

#include "shell/qt_text.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace tv {

EntryListBox::EntryListBox(const EntryListLabels& labels, const QString& name, QWidget* parent)
    : QWidget(parent), list_(new QListWidget(this)), input_(new QLineEdit(this)) {
    list_->setObjectName(name);
    input_->setObjectName(name + QStringLiteral("New"));
    input_->setMaxLength(labels.inputMax);
    auto* caption = new QLabel(labels.caption, this);
    caption->setBuddy(list_);
    auto* inputLabel = new QLabel(labels.input, this);
    inputLabel->setBuddy(input_);
    auto* add = new QPushButton(labels.add, this);
    auto* remove = new QPushButton(labels.remove, this);
    connect(add, &QPushButton::clicked, this, &EntryListBox::addTyped);
    connect(remove, &QPushButton::clicked, this, &EntryListBox::removeSelected);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(caption, 0, 0, 1, 2);
    grid->addWidget(list_, 1, 0, 1, 2);
    grid->addWidget(remove, 2, 1);
    grid->addWidget(inputLabel, 3, 0, 1, 2);
    grid->addWidget(input_, 4, 0);
    grid->addWidget(add, 4, 1);
    setTabOrder(list_, remove);
    setTabOrder(remove, input_);
    setTabOrder(input_, add);
}

void EntryListBox::setEntries(const std::vector<std::string>& entries) {
    list_->clear();
    for (const std::string& entry : entries) list_->addItem(toQString(entry));
}

std::vector<std::string> EntryListBox::entries() const {
    std::vector<std::string> entries;
    for (int row = 0; row < list_->count(); ++row)
        entries.push_back(toCp1252(list_->item(row)->text()));
    return entries;
}

// A blank entry is not added: the stored lists end at their first empty entry.
void EntryListBox::addTyped() {
    if (!input_->text().trimmed().isEmpty()) list_->addItem(input_->text());
    input_->clear();
    input_->setFocus();
}

void EntryListBox::removeSelected() {
    delete list_->takeItem(list_->currentRow());
}

}  // namespace tv
