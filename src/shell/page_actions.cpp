/*
 * Builds one push button per page action and places each beside its named control or in a shared
 * row. A click copies the controls into the record, runs the action, shows the record again and
 * calls storedAtOnce if the action stored settings. commandAction wraps a main-window command as
 * such an action.
 */
#include "shell/page_actions.h"

#include "shell/editor_context.h"
#include "shell/qt_text.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace tv {

namespace {

// Beside the named control when one stands in a column or row of its own parent, else in row.
void placeBeside(QWidget& page, std::string_view name, QPushButton* button, QHBoxLayout& row) {
    // An empty name, or no child with that object name, sends the button to the row.
    QWidget* control = name.empty() ? nullptr : page.findChild<QWidget*>(toQString(name));
    // Used only when the control sits directly in its parent's box layout; in any other layout
    // indexOf fails and the row is used.
    auto* line = control ? qobject_cast<QBoxLayout*>(control->parentWidget()->layout()) : nullptr;
    const int at = line ? line->indexOf(control) : -1;
    if (at < 0) {
        row.addWidget(button);
        return;
    }
    // The control is replaced at the same index by a horizontal pair of itself, the button and a
    // stretch, keeping both at the left.
    line->removeWidget(control);
    auto* pair = new QHBoxLayout;
    pair->addWidget(control);
    pair->addWidget(button);
    pair->addStretch();
    line->insertLayout(at, pair);
}

}  // namespace

PageAction commandAction(std::string_view label, CommandRunner* commands, int command) {
    // Enabled only with a runner whose command is enabled; with a null runner the button stays
    // disabled and never calls it.
    return {label,
            [commands, command](BindingRecord&, Prompter&) {
                commands->runCommand(command);
                // False because the command marks the configuration changed itself, so
                // storedAtOnce is not run.
                return false;
            },
            commands != nullptr && commands->isCommandEnabled(command)};
}

QHBoxLayout* pageActionRow(QWidget& page, std::span<const PageAction> actions,
                           const BoundControls& controls, BindingRecord& record, Prompter& prompter,
                           std::function<void()> storedAtOnce) {
    auto* row = new QHBoxLayout;
    for (const PageAction& action : actions) {
        auto* button = new QPushButton(toQString(action.label), &page);
        // The button must not become the dialog's default when focused, or Enter would run the
        // action instead of OK.
        button->setAutoDefault(false);
        button->setEnabled(action.enabled);
        if (!action.enabledWhile.empty()) {
            auto* box = qobject_cast<QAbstractButton*>(controls.field(action.enabledWhile));
            // Enabled only while the action is enabled and the named check control is on. The
            // connection has the button as context, so it ends with the button.
            const auto follow = [button, enabled = action.enabled](bool on) {
                button->setEnabled(enabled && on);
            };
            // Sets the starting state, since toggled fires only on later changes.
            follow(box->isChecked());
            QObject::connect(box, &QAbstractButton::toggled, button, follow);
        }
        placeBeside(page, action.beside, button, *row);
        QObject::connect(button, &QPushButton::clicked, &page,
                         [&controls, &record, &prompter, &action, storedAtOnce] {
                             // Taken before running so the action sees unsaved edits, and shown
                             // afterwards so its changes to the record appear. The controls,
                             // record, prompter and action are captured by reference and must
                             // outlive the button.
                             controls.take(record);
                             const bool stored = action.run(record, prompter);
                             controls.show(record);
                             if (stored) storedAtOnce();
                         });
    }
    // The stretch keeps the row's buttons packed at the left.
    row->addStretch();
    return row;
}

}  // namespace tv
