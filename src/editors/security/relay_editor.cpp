/*
 * Builds the "Relay Settings" sheet with four pages: relay rules, trusted hosts, tarpitting and
 * reverse lookups. The three BoundPages share one KeyStoreSource over the context's store. The
 * "Trusted Hosts" page is a RelayTrusts, which reads and writes the relay table file instead.
 * Every binding table is static, so the spans the pages hold stay valid. The tarpit page also gets
 * an "Advanced" action that hands its table file to an outside text editor.
 */
#include "editors/security/relay_editor.h"

#include "editors/security/relay_trusts.h"
#include "shell/bound_page.h"
#include "shell/external_programs.h"
#include "shell/my_property_sheet.h"
#include "store/file_ids.h"
#include "store/key_store.h"
#include "store/key_store_source.h"

#include <memory>

namespace tv {

// Six independent check boxes; none enables or disables another.
std::span<const Binding> relayControlBindings() {
    static const Binding table[] = {
        checkBox(Setting::DomainRefuseToRelayMail,
                 "&This server does not relay mail for foreign domains"),
        checkBox(Setting::SpecialVerifyLocalAccounts,
                 "Re&fuse to accept mail for unknown local users"),
        checkBox(Setting::SpecialValidateSender,
                 "Sender's address must be valid if it claims to be from a local domain"),
        checkBox(Setting::SpecialRelayAliasedMail,
                 "Mail addressed to &known aliases can always be relayed"),
        checkBox(Setting::DomainRelayIfAUTHed,
                 "Mail &sent via authenticated SMTP sessions can always be relayed"),
        checkBox(Setting::DomainRelayGatewayMail,
                 "Mail can al&ways be relayed through domain gateways"),
    };
    return table;
}

std::span<const Binding> tarpitBindings() {
    // afterGap splits the page into three blocks: tarpitting, automatic IP screening, and the two
    // closing options. Each number field is given the BelowOneIsDefault correction.
    static const Binding table[] = {
        checkBox(Setting::TarpitEnableTarpitting, "&Activate tarpitting"),
        numberField(Setting::TarpitTarpitThreshold, "SMTP RCPT tarpit threshold")
            .corrected(Correction::BelowOneIsDefault),
        numberField(Setting::TarpitTarpitInterval, "SMTP RCPT tarpit delay (in seconds)")
            .corrected(Correction::BelowOneIsDefault),
        checkBox(Setting::TarpitTarpitIPScreening, "A&ctivate automatic IP screening").afterGap(),
        numberField(Setting::TarpitScreeningThreshold, "'Recipient unknown' error threshold")
            .corrected(Correction::BelowOneIsDefault),
        numberField(Setting::TarpitScreeningInterval, "Screening interval (in minutes)")
            .corrected(Correction::BelowOneIsDefault),
        checkBox(Setting::TarpitTarpitExemptAuth,
                 "A&uthenticated sessions are exempt from tarpitting")
            .afterGap(),
        checkBox(Setting::TarpitTarpitRelayers,
                 "&Ban relayers and sites sending to unknown local accounts"),
    };
    return table;
}

// The three ". . ." rows go on from the refusal above them.
std::span<const Binding> reverseLookupBindings() {
    // The three indented(1) rows follow the "Refuse" check box, and afterGap on the last row
    // separates the header option from them.
    static const Binding table[] = {
        checkBox(Setting::DomainLookupInboundIP,
                 "Perform reverse &PTR record lookup on inbound SMTP connections"),
        checkBox(Setting::DomainLookupHELO, "Perform lookup on &HELO/EHLO domain"),
        checkBox(Setting::DomainLookupMAIL, "Perform lookup on value passed in the &MAIL command"),
        checkBox(Setting::DomainRefuseOnLookupError,
                 "R&efuse to accept mail if a lookup returns 'domain not found'")
            .afterGap(),
        checkBox(Setting::DomainCloseOnLookupError,
                 ". . . &and then shut down the socket connection")
            .indented(1),
        checkBox(Setting::DomainCloseOnPTRError,
                 ". . . send 501 and shut do&wn connection if no PTR record match")
            .indented(1),
        checkBox(Setting::DomainLookupErrorSends5XX,
                 ". . . &send 501 error code (normally sends 451 error code)")
            .indented(1),
        checkBox(Setting::DomainInsertHeaderOnLookupError,
                 "Insert '&X-Lookup-Warning' header into suspicious messages")
            .afterGap(),
    };
    return table;
}

// The lambda captures the store by reference, so the store must outlive the page that holds this
// action. The path is taken from the store when the button is pressed, and a failure is reported
// with that path. The lambda returns false whether or not the editor opened.
PageAction tarpitTableAction(KeyStore& store) {
    return {"Ad&vanced", [&store](BindingRecord&, Prompter& prompter) {
                const std::string path = store.path(fileid::kTarpit);
                if (!openInTextEditor(path))
                    prompter.inform("The tarpit table " + path +
                                    " could not be opened for editing.\r\n\r\nClick 'Ok' to "
                                    "continue");
                return false;
            }};
}

bool openRelayEditor(EditorContext& context) {
    // The source is declared before the sheet, so it is destroyed after the sheet and its pages,
    // which all refer to it.
    KeyStoreSource source(context.store);
    MyPropertySheet sheet(context.parent, QStringLiteral("Relay Settings"));
    sheet.addPage(std::make_unique<BoundPage>(QStringLiteral("Relay Settings"), context.prompter,
                                              source, relayControlBindings()));
    sheet.addPage(std::make_unique<RelayTrusts>(context.prompter, context.store));
    // PageRules{} and nullptr fill the parameters that come before the action list, which only the
    // tarpit page passes.
    sheet.addPage(std::make_unique<BoundPage>(
        QStringLiteral("Tarpit Settings"), context.prompter, source, tarpitBindings(), PageRules{},
        nullptr, std::vector<PageAction>{tarpitTableAction(context.store)}));
    sheet.addPage(std::make_unique<BoundPage>(QStringLiteral("Reverse Lookup"), context.prompter,
                                              source, reverseLookupBindings()));
    return sheet.execute();
}

}  // namespace tv
