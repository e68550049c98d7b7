/*
 * Builds the trigger area: seven day check boxes, hour and minute combo boxes, Add, Remove and
 * Clear buttons, and a multi-select list of entries. Add gathers the checked days and the chosen
 * time, copies the list's texts, lets addTriggers extend the copy, and either shows its refusal
 * through the prompter or writes the whole copy back. Remove deletes the selected items and Clear
 * empties the list directly. setEntries and entries move plain texts in and out through
 * setListTexts and listTexts.
 */
#include "editors/collection/trigger_times_box.h"

#include "session/prompter.h"
#include "shell/list_widget_texts.h"
#include "shell/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tv {

namespace {

// Labels in kWeekDays order, each with its own '&' keyboard mnemonic.
constexpr std::array<const char*, kWeekDays.size()> kDayLabels = {
    "S&unday", "&Monday", "&Tuesday", "&Wednesday", "T&hursday", "&Friday", "Satur&day"};

// Item i reads as i with two digits, "00", "01" and so on, so an item's text converts straight
// back to its value.
QComboBox* twoDigitChoices(int count, const QString& name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (int i = 0; i < count; ++i)
        box->addItem(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    return box;
}

QPushButton* button(const char* text, const QString& name, QWidget* parent) {
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(name);
    // Keeps these buttons from becoming the default button that Enter activates when they take
    // focus inside a dialog.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TriggerTimesBox::TriggerTimesBox(Prompter& prompter, QWidget* parent)
    : QWidget(parent), prompter_(prompter) {
    auto* dayBox = new QGroupBox(QStringLiteral("What day?"), this);
    auto* dayColumn = new QVBoxLayout(dayBox);
    for (std::size_t d = 0; d < kWeekDays.size(); ++d) {
        days_[d] = new QCheckBox(QString::fromLatin1(kDayLabels[d]), dayBox);
        // Each box is named by its day, "Monday" for example, in the same index order as the
        // WeekDays bits.
        days_[d]->setObjectName(toQString(kWeekDays[d]));
        dayColumn->addWidget(days_[d]);
    }
    // 24 hours and 60 minutes, so the texts cover 00..23 and 00..59.
    hour_ = twoDigitChoices(24, QStringLiteral("TriggerHour"), this);
    minute_ = twoDigitChoices(60, QStringLiteral("TriggerMinute"), this);
    auto* addButton = button("&Add", QStringLiteral("TriggerAdd"), this);
    auto* removeButton = button("Remo&ve", QStringLiteral("TriggerRemove"), this);
    auto* clearButton = button("C&lear all", QStringLiteral("TriggerClear"), this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("Triggers"));
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);

    auto* time = new QGridLayout;
    time->addWidget(new QLabel(QStringLiteral("What hour?"), this), 0, 0);
    time->addWidget(hour_, 1, 0);
    time->addWidget(new QLabel(QStringLiteral("What minute?"), this), 0, 1);
    time->addWidget(minute_, 1, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addLayout(time);
    buttons->addWidget(addButton);
    buttons->addWidget(removeButton);
    buttons->addWidget(clearButton);
    buttons->addStretch();
    auto* choosing = new QHBoxLayout;
    choosing->addWidget(dayBox);
    choosing->addLayout(buttons);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(choosing);
    // Stretch factor 1 lets the list take the extra height.
    column->addWidget(list_, 1);

    connect(addButton, &QPushButton::clicked, this, &TriggerTimesBox::add);
    connect(removeButton, &QPushButton::clicked, this, &TriggerTimesBox::removeSelected);
    // Clearing needs no confirmation and goes straight to the list widget.
    connect(clearButton, &QPushButton::clicked, list_, &QListWidget::clear);
}

void TriggerTimesBox::setEntries(const std::vector<std::string>& entries) {
    setListTexts(*list_, entries);
}

std::vector<std::string> TriggerTimesBox::entries() const {
    return listTexts(*list_);
}

void TriggerTimesBox::add() {
    WeekDays days;
    // Bit d follows check box d. With no box checked, addTriggers adds nothing and the list is
    // written back unchanged.
    for (std::size_t d = 0; d < days_.size(); ++d) days.set(d, days_[d]->isChecked());
    // Works on a copy, so a refusal leaves the shown list as it was.
    std::vector<std::string> listed = entries();
    const std::string refusal =
        addTriggers(listed, days, hour_->currentText().toInt(), minute_->currentText().toInt());
    if (!refusal.empty()) {
        prompter_.inform(refusal);
        return;
    }
    // Replaces every item with the extended copy, so earlier entries keep their order and new ones
    // follow.
    setEntries(listed);
}

void TriggerTimesBox::removeSelected() {
    // Deleting a QListWidgetItem takes it out of its list, so this removes every selected entry.
    qDeleteAll(list_->selectedItems());
}

}  // namespace tv
