#include "shell/page_actions.h"

#include "shell/qt_text.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPushButton>

namespace tv {

QHBoxLayout* pageActionRow(QWidget& page, std::span<const PageAction> actions,
                           const BoundControls& controls, BindingRecord& record, Prompter& prompter,
                           std::function<void()> storedAtOnce) {
    auto* row = new QHBoxLayout;
    for (const PageAction& action : actions) {
        auto* button = new QPushButton(toQString(action.label), &page);
        button->setAutoDefault(false);
        button->setEnabled(action.enabled);
        if (!action.enabledWhile.empty()) {
            auto* box = qobject_cast<QAbstractButton*>(controls.field(action.enabledWhile));
            const auto follow = [button, enabled = action.enabled](bool on) {
                button->setEnabled(enabled && on);
            };
            follow(box->isChecked());
            QObject::connect(box, &QAbstractButton::toggled, button, follow);
        }
        row->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, &page,
                         [&controls, &record, &prompter, &action, storedAtOnce] {
                             controls.take(record);
                             const bool stored = action.run(record, prompter);
                             controls.show(record);
                             if (stored) storedAtOnce();
                         });
    }
    row->addStretch();
    return row;
}

}  // namespace tv
