/*
 * Builds and runs the property sheets for one domain gateway and for automatic gateway creation.
 * The gateway sheet puts six pages over one GatewaySource for the named section. The specifics
 * page checks the name against local domains and other gateway sections. The POP access page reads
 * the specifics page's current name and directory each time it needs the account. An empty name
 * edits a new gateway.
 */
#include "editors/gateways/gateway_editor.h"

#include "common/strings.h"
#include "editors/gateways/gateway_pages.h"
#include "editors/gateways/gateway_pop_access.h"
#include "editors/gateways/gateway_specifics.h"
#include "session/program_libraries.h"
#include "shell/bound_page.h"
#include "shell/command_table.h"
#include "shell/my_property_sheet.h"
#include "store/domain_in_use.h"
#include "store/file_ids.h"
#include "store/gateway_source.h"
#include "store/key_store_source.h"
#include "store/settings.h"

#include <QLabel>

#include <algorithm>
#include <memory>

namespace tv {

namespace {

// The ATRN / AUTH page says which logon name the server expects.
class GatewayAUTH : public BoundPage {
  public:
    GatewayAUTH(Prompter& prompter, ValueSource& source)
        : BoundPage(QStringLiteral("ATRN / AUTH"), prompter, source, gatewayAuthBindings(),
                    gatewayAuthRules) {}

  protected:
    // Adds the hint below the bound controls after the base setup has built them.
    void setup() override {
        BoundPage::setup();
        auto* hint = new QLabel(
            QStringLiteral("Tervane expects the domain gateway name as the AUTH logon name."),
            this);
        hint->setWordWrap(true);
        addBelow(hint);
    }
};

bool hasGatewaySection(KeyStore& store, std::string_view name) {
    const std::vector<std::string> sections = store.sectionNames(fileid::kGateways);
    // Section names are matched ignoring case, as the rules compare gateway names.
    return std::any_of(sections.begin(), sections.end(),
                       [&](const std::string& section) { return equalsNoCase(section, name); });
}

}  // namespace

bool openGatewayEditor(EditorContext& context, const std::string& name) {
    KeyStore& store = context.store;
    Prompter& prompter = context.prompter;
    GatewaySource source(store, name);
    // The name the editor opened with lets the rules accept the gateway's own name as unchanged.
    // The two lambdas query the store each time a rule runs.
    GatewayNames names{name, [&store](std::string_view n) { return isLocalDomain(store, n); },
                       [&store](std::string_view n) { return hasGatewaySection(store, n); }};
    const TvUserLibrary& users = context.libraries.user();

    const std::string title = name.empty() ? "Gateway Editor" : "Gateway Editor - " + name;
    MyPropertySheet sheet(context.parent, QString::fromLatin1(title));
    auto specifics =
        std::make_unique<GatewaySpecifics>(prompter, source, &context.choices, names, users);
    // The raw pointer is taken before ownership moves to the sheet, which keeps the page alive
    // while it runs; the POP access page reads the specifics page through it.
    GatewaySpecifics* domain = specifics.get();
    sheet.addPage(std::move(specifics));
    auto etrn = std::make_unique<BoundPage>(
        QStringLiteral("ESMTP ETRN"), prompter, source, gatewayEtrnBindings(),
        [&store](BindingRecord& record, Prompter& p) {
            // The primary domain is read from the settings each time the rules run, not once when
            // the page is made.
            return gatewayEtrnRules(record, p, Settings(store).get(Setting::DomainDomainName));
        });
    // A new gateway gets its IP list ("*.*.*.*" honoured) even when the page is never shown.
    if (name.empty()) etrn->ensureSetUp();
    sheet.addPage(std::move(etrn));
    sheet.addPage(std::make_unique<GatewayAUTH>(prompter, source));
    sheet.addPage(std::make_unique<BoundPage>(QStringLiteral("Mail Forwarding"), prompter, source,
                                              gatewayForwardingBindings(), gatewayForwardingRules));
    sheet.addPage(std::make_unique<GatewayPOPAccess>(
        prompter, users, store,
        [domain] {
            // The account is built from the specifics page's fields at the time of the call, so a
            // name or directory just typed there is used; the mailbox and password start empty.
            return GatewayAccount{domain->name(), domain->directory(), {}, {}};
        },
        context.accountAdded));
    sheet.addPage(std::make_unique<BoundPage>(QStringLiteral("Quotas"), prompter, source,
                                              gatewayQuotasBindings(), gatewayQuotasRules));
    return sheet.execute();
}

bool openNewGateway(EditorContext& context) {
    return openGatewayEditor(context, {});
}

bool openEditGateway(EditorContext& context) {
    return openGatewayEditor(context, context.selection);
}

bool openAutoGateways(EditorContext& context) {
    KeyStoreSource source(context.store);
    std::vector<PageAction> actions = {
        {"&New",
         [&context](BindingRecord&, Prompter&) {
             // A command of its own, which marks the configuration changed.
             context.commands->runCommand(cmd::NewGateway);
             return false;
         },
         context.commands != nullptr, "AutoGatewayCreate"},
    };
    MyPropertySheet sheet(context.parent, QStringLiteral("Automatic Gateway Creation"));
    sheet.addPage(std::make_unique<BoundPage>(
        QStringLiteral("Automatic Gateways"), context.prompter, source, autoGatewayBindings(),
        autoGatewayRules, &context.choices, std::move(actions)));
    return sheet.execute();
}

}  // namespace tv
