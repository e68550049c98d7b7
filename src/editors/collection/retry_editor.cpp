/*
 * Lists the bound fields of the Retry Configuration dialog in display order and opens the dialog
 * through runBoundDialog, which loads and stores them.
 */
#include "editors/collection/retry_editor.h"

#include "shell/bound_dialog.h"

namespace tv {

// The actions after the days row are indented under it, and the exception under the postmaster
// action; a gap sets the expiry rows apart from the retry rows.
std::span<const Binding> retryBindings() {
    // The table is static, so the span returned from this function stays valid after the call.
    // Only the three number fields carry Correction::BelowOneIsDefault; the five check boxes store
    // whatever the user leaves. indented(1) sets the three actions under the days row, and
    // indented(2) sets the exception under the postmaster action.
    static const Binding table[] = {
        numberField(Setting::RetryMinutesToQueue, "&Keep message in the primary queue for at least",
                    "minutes")
            .corrected(Correction::BelowOneIsDefault),
        numberField(Setting::RetryRetryInterval, "&Retry sending undeliverable mail once every",
                    "minutes")
            .corrected(Correction::BelowOneIsDefault),
        checkBox(Setting::RetryNotifyWhenQueued,
                 "Inform the sender when message is &placed in retry queue"),
        checkBox(Setting::RetryNotifyOnFailure,
                 "Inform the sender when subsequent delivery attempts &fail"),
        numberField(Setting::RetryDaysToRetry, "If a message is still &undeliverable after",
                    "days then:")
            .corrected(Correction::BelowOneIsDefault)
            .afterGap(),
        checkBox(Setting::RetryBadMsgDir,
                 "Place the undeliverable message in the &bad message queue")
            .indented(1),
        checkBox(Setting::RetryInformSender,
                 "Inform the &sender that the message could not be delivered")
            .indented(1),
        checkBox(Setting::RetryInformPostmaster,
                 "Inform the post&master that the message could not be delivered")
            .indented(1),
        checkBox(Setting::RetryUnlessFromTervane,
                 ". . . unless it's an &Tervane auto-generated message")
            .indented(2),
    };
    return table;
}

bool openRetryEditor(EditorContext& context) {
    // Returns runBoundDialog's result unchanged.
    return runBoundDialog(context, QStringLiteral("Retry Configuration"), retryBindings());
}

}  // namespace tv
