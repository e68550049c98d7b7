/*
 * Builds the "Security Settings" sheet from the IP shielding page and two pages driven by binding
 * tables, then runs it with a chosen page in front. The three open functions differ only in that
 * page. All pages read and write through one KeyStoreSource made over the context's store, and the
 * POP before SMTP page also carries popBeforeSmtpRules.
 */
#include "editors/security/security_settings.h"

#include "editors/security/ip_shield_editor.h"
#include "shell/bound_page.h"
#include "shell/my_property_sheet.h"
#include "store/key_store_source.h"

#include <memory>

namespace tv {

namespace {

// The values follow the order in which the pages are added below.
enum SecurityPage { kShieldPage, kAuthenticationPage, kPopBeforeSmtpPage };

bool openSecuritySettings(EditorContext& context, SecurityPage front) {
    KeyStoreSource source(context.store);
    MyPropertySheet sheet(context.parent, QStringLiteral("Security Settings"), front);
    sheet.addPage(std::make_unique<IPShieldEditor>(context.prompter, context.store, source));
    sheet.addPage(std::make_unique<BoundPage>(QStringLiteral("SMTP Authentication"),
                                              context.prompter, source, authenticationBindings()));
    sheet.addPage(std::make_unique<BoundPage>(QStringLiteral("POP Before SMTP"), context.prompter,
                                              source, popBeforeSmtpBindings(), popBeforeSmtpRules));
    return sheet.execute();
}

}  // namespace

std::span<const Binding> authenticationBindings() {
    // The table is static, so the returned span stays valid after the call.
    static const Binding table[] = {
        checkBox(Setting::SpecialAuthNoPOPCheck,
                 "Authenticated &users are exempt from the POP Before SMTP requirement"),
        checkBox(Setting::SpecialAuthAreLocal,
                 "Authenticated &senders are valid regardless of the IP they are using"),
        checkBox(Setting::SpecialForceAUTH,
                 "Authentication is always &required when mail is from local accounts"),
        checkBox(Setting::SpecialSecurePostmasterAlias,
                 "&MAIL FROM 'Postmaster' requires an authenticated session"),
        checkBox(Setting::SpecialAuthMustMatch,
                 "Authentication &credentials must match those of the email sender"),
        passwordField(Setting::SpecialGlobalAuthPW, "Global AUTH password"),
    };
    return table;
}

// The minutes stand on the line of the check box that switches them on; a stored negative
// value is shown so that the rules can correct it.
std::span<const Binding> popBeforeSmtpBindings() {
    // The table is static, so the span outlives the call. The four lines after the first are
    // indented and enabled only while "ForcePOPCheck" is checked.
    static const Binding table[] = {
        checkBox(Setting::SpecialForcePOPCheck,
                 "Local sender must have accessed mailbox within last"),
        numberField(Setting::SpecialPOPCheckInterval, "", "minutes")
            .range(-99, 999)
            .indented(1)
            .enabledWhile("ForcePOPCheck"),
        checkBox(Setting::SpecialExemptATRN,
                 "Messages collected via ATRN are exempt from this requirement")
            .indented(1)
            .enabledWhile("ForcePOPCheck"),
        checkBox(Setting::SpecialExemptLocal,
                 "Messages sent to local recipients are exempt from this requirement")
            .indented(1)
            .enabledWhile("ForcePOPCheck"),
        checkBox(Setting::SpecialExemptTrustedIPs,
                 "Messages sent from trusted IPs are exempt from this requirement")
            .indented(1)
            .enabledWhile("ForcePOPCheck"),
    };
    return table;
}

bool popBeforeSmtpRules(BindingRecord& record, Prompter& /*prompter*/) {
    // The order matters: a negative value is first made 0, and the second test then sees 0 and
    // turns the check off. For example, -5 becomes "0" with ForcePOPCheck off, while 15 leaves
    // both alone.
    if (record.number("POPCheckInterval") < 0) record.setText("POPCheckInterval", "0");
    if (record.number("POPCheckInterval") <= 0) record.setFlag("ForcePOPCheck", false);
    // The record is always accepted, and the prompter is unused, so these rules never ask the user
    // anything.
    return true;
}

bool openIPShield(EditorContext& context) {
    return openSecuritySettings(context, kShieldPage);
}

bool openSmtpAuthentication(EditorContext& context) {
    return openSecuritySettings(context, kAuthenticationPage);
}

bool openPopBeforeSmtp(EditorContext& context) {
    return openSecuritySettings(context, kPopBeforeSmtpPage);
}

}  // namespace tv
