#include "editors/collection/retry_editor.h"

#include "shell/page_dialog.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include <memory>

namespace tv {

namespace {

KeyRef retryKey(std::string_view key) {
    return {"Retry", key, 0};
}

constexpr int kGroupGap = 8;

}  // namespace

std::span<const Binding> retryBindings() {
    static const Binding table[] = {
        numberField(Setting::RetryMinutesToQueue, "&Keep message in the primary queue for at least",
                    "minutes", Correction::BelowOneIsDefault),
        numberField(Setting::RetryRetryInterval, "&Retry sending undeliverable mail once every",
                    "minutes", Correction::BelowOneIsDefault),
        checkBox(retryKey("NotifyWhenQueued"), true,
                 "Inform the sender when message is &placed in retry queue"),
        checkBox(retryKey("NotifyOnFailure"), false,
                 "Inform the sender when subsequent delivery attempts &fail"),
        numberField(Setting::RetryDaysToRetry, "If a message is still &undeliverable after",
                    "days then:", Correction::BelowOneIsDefault),
        checkBox(retryKey("BadMsgDir"), false,
                 "Place the undeliverable message in the &bad message queue"),
        checkBox(retryKey("InformSender"), true,
                 "Inform the &sender that the message could not be delivered"),
        checkBox(retryKey("InformPostmaster"), false,
                 "Inform the post&master that the message could not be delivered"),
        checkBox(retryKey("UnlessFromTervane"), true,
                 ". . . unless it's an &Tervane auto-generated message"),
    };
    return table;
}

RetryEditor::RetryEditor(Prompter& prompter, KeyStore& store)
    : BoundPage(QStringLiteral("Retry Configuration"), prompter, store, retryBindings()) {}

// The actions after the days row are indented under it, and the exception under the
// postmaster action; a gap sets the expiry rows apart from the retry rows.
void RetryEditor::layOut(const BoundControls& controls) {
    auto* grid = new QGridLayout;
    controls.addRow(*grid, 0, "MinutesToQueue");
    controls.addRow(*grid, 1, "RetryInterval");
    controls.addRow(*grid, 2, "NotifyWhenQueued");
    controls.addRow(*grid, 3, "NotifyOnFailure");
    grid->setRowMinimumHeight(4, kGroupGap);
    controls.addRow(*grid, 5, "DaysToRetry");
    controls.addRow(*grid, 6, "BadMsgDir", 1);
    controls.addRow(*grid, 7, "InformSender", 1);
    controls.addRow(*grid, 8, "InformPostmaster", 1);
    controls.addRow(*grid, 9, "UnlessFromTervane", 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
}

bool openRetryEditor(QWidget* parent, KeyStore& store, Prompter& prompter) {
    PageDialog dialog(parent, std::make_unique<RetryEditor>(prompter, store));
    return dialog.execute();
}

}  // namespace tv
