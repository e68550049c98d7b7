/*
 * Holds the binding tables for the POP-check page and the ISP AUTH and Dequeue AUTH dialogs. Each
 * table starts with a check box, followed by the fields that are enabled only while that box is
 * checked. The two AUTH dialogs run through runBoundDialog with outboundAuthRules, which relies on
 * this order: it treats the first binding as the check box and every later one as a field it
 * needs.
 */
#include "editors/security/outbound_auth.h"

#include "shell/bound_dialog.h"

namespace tv {

std::span<const Binding> popCheckBindings() {
    // All four bindings sit in the one "POP before SMTP" group; the three fields name the check
    // box by its key "POPBeforeSend".
    static const Binding table[] = {
        checkBox(Setting::POPBeforeSMTPPOPBeforeSend,
                 "Perform a POP check before sending waiting mail")
            .inGroup("POP before SMTP"),
        textField(Setting::POPBeforeSMTPHostName, "Host name or IP address")
            .inGroup("POP before SMTP")
            .enabledWhile("POPBeforeSend"),
        textField(Setting::POPBeforeSMTPUserName, "POP logon")
            .inGroup("POP before SMTP")
            .enabledWhile("POPBeforeSend"),
        passwordField(Setting::POPBeforeSMTPPassword, "POP password")
            .inGroup("POP before SMTP")
            .enabledWhile("POPBeforeSend"),
    };
    return table;
}

std::span<const Binding> ispAuthBindings() {
    static const Binding table[] = {
        checkBox(Setting::AUTHUseISPAUTH, "&Use ESMTP AUTH when sending mail to ISP gateway"),
        textField(Setting::AUTHISPAUTHLogon, "AUTH logon").enabledWhile("UseISPAUTH"),
        passwordField(Setting::AUTHISPAUTHSharedSecret, "AUTH shared secret")
            .enabledWhile("UseISPAUTH"),
    };
    return table;
}

std::span<const Binding> dequeueAuthBindings() {
    static const Binding table[] = {
        checkBox(Setting::AUTHUseDequeueAUTH,
                 "&Use ESMTP AUTH when sending dequeue signal to host"),
        textField(Setting::AUTHDequeueAUTHLogon, "AUTH logon").enabledWhile("UseDequeueAUTH"),
        passwordField(Setting::AUTHDequeueAUTHSharedSecret, "AUTH shared secret")
            .enabledWhile("UseDequeueAUTH"),
    };
    return table;
}

// The check box is looked up as the first binding, and record.at(i) is read by the same index as
// the table. With a logon filled in but an empty secret, the box is cleared and the typed values
// are left as they are. The rule always returns true, so it never holds the dialog open, and it
// never uses the prompter.
bool outboundAuthRules(BindingRecord& record, Prompter& /*prompter*/) {
    const std::span<const Binding> table = record.table();
    const std::string_view check = table.front().field.name;
    for (std::size_t i = 1; i < table.size(); ++i)
        if (record.at(i).empty()) record.setFlag(check, false);
    return true;
}

bool openIspAuth(EditorContext& context) {
    return runBoundDialog(context, QStringLiteral("ISP AUTH"), ispAuthBindings(),
                          outboundAuthRules);
}

bool openDequeueAuth(EditorContext& context) {
    return runBoundDialog(context, QStringLiteral("Dequeue AUTH"), dequeueAuthBindings(),
                          outboundAuthRules);
}

}  // namespace tv
