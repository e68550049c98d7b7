/*
 * Builds the "Primary Domain Configuration" sheet, runs it, and then carries a changed primary
 * domain name through the other files. openPrimaryDomain reads the stored name first and opens a
 * key source on that name's section of the domains file. It wraps that source in a
 * FlagChoiceSource so that the delivery radio group maps onto two flags, and every page reads and
 * writes through this one source. The rules of the Domain/ISP, Unknown Mail and Dequeue pages are
 * lambdas that capture locals by reference, so they live no longer than the sheet. Once execute
 * returns, the name is read again and compared with the one read before.
 */
#include "editors/domains/primary_domain_sheet.h"

#include "common/strings.h"
#include "editors/domains/primary_domain_pages.h"
#include "editors/domains/primary_domain_rename.h"
#include "editors/security/outbound_auth.h"
#include "shell/bound_page.h"
#include "shell/command_table.h"
#include "shell/my_property_sheet.h"
#include "shell/page_actions.h"
#include "store/domain_in_use.h"
#include "store/file_ids.h"
#include "store/flag_choice_source.h"
#include "store/key_store_source.h"
#include "store/settings.h"

#include <memory>
#include <string>
#include <vector>

namespace tv {

namespace {

// Saving the ports also points the LDAP server at the LDAP port.
class PortsPage : public BoundPage {
  public:
    // The page has no rules of its own; its single action returns the port fields to their
    // defaults.
    PortsPage(Prompter& prompter, ValueSource& source)
        : BoundPage(QStringLiteral("Ports"), prompter, source, portsBindings(), {}, nullptr,
                    {PageAction{"&Return port settings to defaults", restoreDefaults}}) {}

  protected:
    // The LDAP command line is written before the bound fields, and only when some field on this
    // page changed. It is built from the LDAP field as it now stands, so an untouched page leaves
    // the stored command line as it is.
    std::string save() override {
        if (record().anyChanged())
            source().write(Setting::LDAPCommandLine, ldapCommandLine(record().text("LDAP")));
        return BoundPage::save();
    }
};

// The primary domain's names and address: unknown mail sent there would come straight back.
std::vector<std::string> thisServer(KeyStore& store) {
    // Read from the store each time it is called, so every check of the Unknown Mail page sees the
    // names as they are stored at that moment.
    Settings settings(store);
    return {settings.get(Setting::DomainDomainName), settings.get(Setting::DomainHeloDomainName),
            settings.get(Setting::DomainMachineName), settings.get(Setting::DomainDomainIP)};
}

}  // namespace

bool openPrimaryDomain(EditorContext& context) {
    // Read before any page can change it; it chooses the domains-file section and is the name the
    // closing comparison starts from.
    const std::string before = Settings(context.store).get(Setting::DomainDomainName);
    // The section name is lowercased, so a stored "Example.COM" opens the section "example.com".
    KeyStoreSource keys(context.store, KeySection{toLower(before), fileid::kDomains});
    // The Delivery field is not a stored key: it is derived from the two flags in deliveryFlags,
    // and all pages share this source.
    FlagChoiceSource source(keys, kDelivery, deliveryFlags());
    // The Domain/ISP rules may record here a rename the user agreed to, so this must stay alive as
    // long as the sheet.
    PrimaryNameCheck names{
        before, [&context](std::string_view name) { return isDomainInUse(context.store, name); }};
    Prompter& prompter = context.prompter;

    // The first action opens the ISP logon editor; the second runs the retry-queue command from
    // the shared command table.
    std::vector<PageAction> domainActions = {
        {"My ISP requires me to login before sending mail",
         [&context](BindingRecord&, Prompter&) { return openIspAuth(context); }},
        commandAction("Retry q&ueue settings", context.commands, cmd::RetryQueue),
    };
    std::vector<PageAction> dequeueActions = {
        {"I must authenticate before sending the dequeue signal (required for ATRN)",
         [&context](BindingRecord&, Prompter&) { return openDequeueAuth(context); }},
    };

    // Pages are shown in the order they are added.
    MyPropertySheet sheet(context.parent, QStringLiteral("Primary Domain Configuration"));
    sheet.addPage(std::make_unique<BoundPage>(
        QStringLiteral("Domain/ISP"), prompter, source, domainIspBindings(),
        [&names](BindingRecord& record, Prompter& p) { return domainIspRules(record, p, names); },
        nullptr, std::move(domainActions)));
    sheet.addPage(std::make_unique<PortsPage>(prompter, source));
    sheet.addPage(std::make_unique<BoundPage>(QStringLiteral("DNS"), prompter, source,
                                              dnsBindings(), dnsRules));
    sheet.addPage(
        std::make_unique<BoundPage>(QStringLiteral("Timers"), prompter, source, timersBindings()));
    sheet.addPage(std::make_unique<BoundPage>(QStringLiteral("Sessions"), prompter, source,
                                              sessionsBindings()));
    sheet.addPage(std::make_unique<BoundPage>(QStringLiteral("Pre-processing"), prompter, source,
                                              preProcessingBindings()));
    sheet.addPage(std::make_unique<BoundPage>(QStringLiteral("Archival"), prompter, source,
                                              archivalBindings(), archivalRules));
    sheet.addPage(std::make_unique<BoundPage>(
        QStringLiteral("Unknown Mail"), prompter, source, unknownMailBindings(),
        [&context](BindingRecord& record, Prompter& p) {
            // The server's names are fetched anew on each check, not once when the sheet opens.
            return unknownMailRules(record, p, thisServer(context.store));
        }));
    sheet.addPage(std::make_unique<BoundPage>(
        QStringLiteral("Dequeue"), prompter, source, dequeueBindings(),
        [&context](BindingRecord& record, Prompter& p) {
            // Whether dequeue AUTH is in use is also read at check time, from the main settings
            // rather than the page's source.
            return dequeueRules(record, p,
                                Settings(context.store).getBool(Setting::AUTHUseDequeueAUTH));
        },
        nullptr, std::move(dequeueActions)));
    sheet.addPage(std::make_unique<BoundPage>(QStringLiteral("Pruning"), prompter, source,
                                              pruningBindings()));
    // The POP Check page takes its bindings and rules from the outbound authentication editor.
    sheet.addPage(std::make_unique<BoundPage>(QStringLiteral("POP Check"), prompter, source,
                                              popCheckBindings(), outboundAuthRules));
    // True when settings were stored, including Apply followed by Cancel.
    const bool stored = sheet.execute();

    // The name is read after the sheet closes, whether or not it stored anything.
    const std::string after = Settings(context.store).get(Setting::DomainDomainName);
    // The comparison ignores case, so changing only the letter case of the name starts no rename.
    if (!equalsNoCase(before, after)) renamePrimaryDomain(context, before, after);
    return stored;
}

}  // namespace tv
