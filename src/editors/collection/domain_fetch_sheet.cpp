/*
 * Builds and runs the DomainFetch property sheet. openDomainFetch stacks its value sources in
 * layers: the key store, then ParseHeadersSource for the header list, then two FlagChoiceSources,
 * each turning one radio group's choice into its flags. Every bound page uses the outermost
 * source. The engineOn flag starts from the stored setting and the Account page updates it as its
 * check box changes. Each later page is added with a predicate that reads engineOn. The sources
 * and engineOn are locals, so they must outlast sheet.execute().
 */
#include "editors/collection/domain_fetch_sheet.h"

#include "editors/collection/domain_fetch_pages.h"
#include "editors/collection/domain_fetch_routing.h"
#include "editors/collection/parse_headers.h"
#include "editors/rules/unless_editor.h"
#include "platform/profile.h"
#include "shell/bound_page.h"
#include "shell/external_programs.h"
#include "shell/my_property_sheet.h"
#include "store/file_ids.h"
#include "store/key_store_source.h"
#include "store/settings.h"

#include <memory>
#include <string>
#include <vector>

namespace tv {

namespace {

// The Account page tells the other pages whether the engine is on as its check box changes.
class DomainFetchAccount : public BoundPage {
  public:
    // engineOn_ refers to the local flag in openDomainFetch, which the sheet's page predicates
    // also read.
    DomainFetchAccount(Prompter& prompter, ValueSource& source, KeyStore& store, bool& engineOn)
        : BoundPage(QStringLiteral("Account"), prompter, source, domainFetchAccountBindings(),
                    domainFetchAccountRules, nullptr, {extraHostsAction(store)}),
          engineOn_(engineOn) {}

  protected:
    void setup() override {
        BoundPage::setup();
        // The flag follows the check box as soon as it changes, before anything is saved. isYes
        // decides whether the value counts as on.
        watch(kEngineSwitch, [this](std::string_view value) { engineOn_ = isYes(value); });
    }

  private:
    // The extra hosts file is plain text the server reads; it is edited in the user's editor.
    static PageAction extraHostsAction(KeyStore& store) {
        // The store is captured by reference, so it must live as long as the page.
        return {"E&xtra hosts", [&store](BindingRecord&, Prompter& prompter) {
                    if (!openInTextEditor(store.path(fileid::kDomainFetchExtra)))
                        prompter.inform(kProgramNotRun);
                    return false;
                }};
    }

    bool& engineOn_;
};

}  // namespace

bool openDomainFetch(EditorContext& context) {
    // The sources are built from the inside out, and each one wraps the one before it. Reordering
    // them would change which layer sees a field first.
    KeyStoreSource keys(context.store);
    ParseHeadersSource headers(keys);
    FlagChoiceSource quota(headers, kOverQuota, overQuotaFlags());
    FlagChoiceSource source(quota, kForeignMail, foreignMailFlags());
    Prompter& prompter = context.prompter;
    KeyStore& store = context.store;
    // The later pages start enabled or disabled according to the stored switch.
    bool engineOn = Settings(store).getBool(Setting::DomainFetchUseDomainFetch);
    const auto whileEngineOn = [&engineOn] { return engineOn; };
    // Each address list of the Foreign Mail page is edited from beside the choice it qualifies.
    const auto listBeside = [&store](std::string_view label, const LineListFile& file,
                                     std::string_view choice) {
        PageAction action = unlessAction(label, store, UnlessVariant::Unless, file);
        // beside holds "Field:Choice" strings, so each list button sits next to the radio button
        // that the list qualifies.
        action.beside = choice;
        return action;
    };

    MyPropertySheet sheet(context.parent, QStringLiteral("DomainFetch Mail Collection"));
    // The Account page is added without a predicate, so it is never disabled by the switch it
    // holds.
    sheet.addPage(std::make_unique<DomainFetchAccount>(prompter, source, store, engineOn));
    sheet.addPage(
        std::make_unique<BoundPage>(QStringLiteral("Parsing"), prompter, source,
                                    domainFetchParsingBindings(), domainFetchParsingRules, nullptr,
                                    std::vector<PageAction>{{"D&efault", restoreDefaultHeaders}}),
        whileEngineOn);
    sheet.addPage(std::make_unique<BoundPage>(QStringLiteral("Processing"), prompter, source,
                                              domainFetchProcessingBindings()),
                  whileEngineOn);
    sheet.addPage(std::make_unique<DomainFetchRouting>(prompter, store), whileEngineOn);
    sheet.addPage(
        std::make_unique<BoundPage>(
            QStringLiteral("Foreign Mail"), prompter, source, domainFetchForeignMailBindings(),
            PageRules{}, nullptr,
            std::vector<PageAction>{
                listBeside("E&xclude...", kSummaryExclusionsFile, "ForeignMail:ForwardRemoteMail"),
                listBeside("&Unless...", kDeliveredUnlessFile, "ForeignMail:DeliverRemoteMail"),
                listBeside("U&nless...", kUndeliveredUnlessFile, "ForeignMail:DeleteRemoteMail")}),
        whileEngineOn);
    sheet.addPage(std::make_unique<BoundPage>(QStringLiteral("Name Matching"), prompter, source,
                                              domainFetchNameMatchBindings()),
                  whileEngineOn);
    sheet.addPage(std::make_unique<BoundPage>(QStringLiteral("Security"), prompter, source,
                                              domainFetchSecurityBindings()),
                  whileEngineOn);
    return sheet.execute();
}

}  // namespace tv
