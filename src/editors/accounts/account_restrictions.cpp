/*
 * Builds the Restrictions page as two groups side by side, inbound then outbound, each with a
 * check box, an exception address list and an action box. setup reads each direction's restriction
 * from the user library into its group's loaded copy and shows it. save compares what is shown
 * with that copy and stores only the directions that differ, then updates the copy, so a second
 * Apply with no new edits stores nothing.
 */
#include "editors/accounts/account_restrictions.h"

#include "shell/entry_list_box.h"
#include "shell/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tv {

namespace {

// The texts of one direction's group.
struct GroupTexts {
    const char* name;  // of the controls
    const char* restricted;
    const char* except;
    const char* add;
    const char* remove;
    const char* action;
};

// Looked up by the direction's numeric value, as groups_ is, so the rows follow the order of
// kDirections.
constexpr GroupTexts kTexts[] = {
    {"Inbound", "&This account can't receive messages from the outside world",
     ". . . except if from one of these addresses", "&Add", "&Remove",
     "Messages from unauthorized sources should be"},
    {"Outbound", "T&his account can't send messages to the outside world",
     ". . . except if to one of these addresses", "A&dd", "Re&move",
     "Messages to unauthorized sources should be"},
};

// The choices every action box offers; setup adds a loaded action that is not among them.
constexpr const char* kActions[] = {"Refused", "Returned to sender", "Sent to postmaster"};

// The order in which the groups are laid out left to right, loaded and saved.
constexpr MailDirection kDirections[] = {MailDirection::Inbound, MailDirection::Outbound};

}  // namespace

AccountRestrictions::AccountRestrictions(Prompter& prompter, AccountEdit& edit)
    : SheetPage(QStringLiteral("Restrictions"), prompter), edit_(edit) {}

QWidget* AccountRestrictions::createGroup(MailDirection direction) {
    const GroupTexts& texts = kTexts[static_cast<std::size_t>(direction)];
    const QString name = QString::fromLatin1(texts.name);
    // Only the control pointers are filled here; setup fills the loaded value afterwards.
    Group& controls = group(direction);
    auto* box = new QGroupBox(this);
    controls.restricted = new QCheckBox(QString::fromLatin1(texts.restricted), box);
    controls.restricted->setObjectName(name + QStringLiteral("Restricted"));
    // The object name is the group's name plus a suffix, for example "InboundExceptions".
    controls.exceptions = new EntryListBox(texts.except, {"New address", texts.add, texts.remove},
                                           name + QStringLiteral("Exceptions"), box);
    controls.action = new QComboBox(box);
    controls.action->setObjectName(name + QStringLiteral("Action"));
    for (const char* action : kActions) controls.action->addItem(QString::fromLatin1(action));
    auto* actionLabel = new QLabel(QString::fromLatin1(texts.action), box);
    actionLabel->setBuddy(controls.action);

    auto* column = new QVBoxLayout(box);
    column->addWidget(controls.restricted);
    // The exception list takes the stretch, so it grows with the page.
    column->addWidget(controls.exceptions, 1);
    column->addWidget(actionLabel);
    column->addWidget(controls.action);
    return box;
}

void AccountRestrictions::setup() {
    auto* row = new QHBoxLayout(this);
    for (MailDirection direction : kDirections) {
        row->addWidget(createGroup(direction));
        Group& controls = group(direction);
        // Kept as read, so save can tell whether the direction changed.
        controls.loaded =
            readMailRestriction(edit_.users().api(), edit_.libraryRecord(), direction);
        controls.restricted->setChecked(controls.loaded.restricted);
        controls.exceptions->setEntries(controls.loaded.exceptions);
        // An action no choice names is offered as it stands, so that OK keeps it.
        const QString action = toQString(controls.loaded.action);
        if (controls.action->findText(action) < 0) controls.action->addItem(action);
        controls.action->setCurrentText(action);
    }
}

// Every combination of the controls is accepted; nothing is checked before save.
bool AccountRestrictions::validate() {
    return true;
}

MailRestriction AccountRestrictions::shown(MailDirection direction) const {
    const Group& controls = group(direction);
    // The action text is converted back with toCp1252 for the library.
    return {controls.restricted->isChecked(), toCp1252(controls.action->currentText()),
            controls.exceptions->entries()};
}

// Only a direction that differs from what was read is stored: an unchanged OK leaves the
// library's files alone.
std::string AccountRestrictions::save() {
    for (MailDirection direction : kDirections) {
        const MailRestriction now = shown(direction);
        // Equal to what was read: nothing is stored for this direction.
        if (now == group(direction).loaded) continue;
        // On failure the loop returns at once; a direction already stored in this call stays
        // stored and storedAny_ stays set.
        if (!storeMailRestriction(edit_.users().api(), edit_.libraryRecord(), direction, now))
            return "The account's mail restrictions could not be stored.";
        // The copy now matches the library, so a later Apply with no further edits skips this
        // direction.
        group(direction).loaded = now;
        storedAny_ = true;
    }
    return {};
}

}  // namespace tv
