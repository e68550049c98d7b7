/*
 * Builds the four pages of the RAS dialup sheet. Three of them are plain BoundPages over static
 * binding tables and share one FlagChoiceSource over one KeyStoreSource, which shows the two
 * stored hang-up flags as the single radio field kHangUp. RASLanDomain works on the KeyStoreSource
 * directly. Its setup loads the numbered Domain keys of [LanDomain], and its save rewrites that
 * section only when the list differs from what was loaded, then saves the relay switch and
 * commits.
 */
#include "editors/collection/ras_dialup.h"

#include "common/strings.h"
#include "shell/entry_list_box.h"
#include "shell/my_property_sheet.h"
#include "shell/numbered_keys.h"
#include "store/key_store_source.h"
#include "store/settings.h"

#include <QVBoxLayout>

#include <memory>

namespace tv {

namespace {

// The first member of each pair is the choice name that hangUpFlags ties to a stored flag, and it
// is also the value kHangUp holds while that button is chosen.
constexpr Choice kHangUpChoices[] = {
    {kKeepSessionOpen, "&Once established, Tervane will not close the RAS session"},
    {kTimedSession, "&Keep sessions alive for at least"},
};

constexpr FileChooser kProcessChooser{"&Browse", "Select Program", "Program Files (*.EXE)"};

constexpr std::string_view kLanDomainSection = "LanDomain";
constexpr NumberedKeys kLanDomains{kLanDomainSection, "Domain"};
constexpr std::string_view kPresent = "Present";

constexpr EntryListTexts kLanDomainTexts{"New LAN domain", "A&dd", "&Remove"};

}  // namespace

// Pairs each kHangUp choice with its stored flag; openRasDialup gives this list to the
// FlagChoiceSource that turns the radio group into flags and back.
std::vector<FlagChoice> hangUpFlags() {
    return {{kKeepSessionOpen, Setting::RASKeepAlive}, {kTimedSession, Setting::RASTimedSession}};
}

std::span<const Binding> rasSettingsBindings() {
    // The table is static, so the returned span stays valid after the call. The minutes field is
    // live only while kHangUp holds kTimedSession, and the address field only while
    // InformPostmaster is checked.
    static const Binding table[] = {
        checkBox(Setting::RASConnectFirst, "&Enable RAS dialup/dialdown engine"),
        checkBox(Setting::RASDialOnOutbound,
                 "&Dialup only if remote mail is waiting in outbound queue"),
        checkBox(Setting::RASInformPostmaster, "&Notify"),
        textField(Setting::RASErrorsTo, "", "when dialup attempts fail")
            .indented(1)
            .enabledWhile("InformPostmaster"),
        numberField(Setting::RASRedialAttempts, "Make this many attempts to establish a session")
            .afterGap(),
        numberField(Setting::RASWaitForConnect,
                    "After dialing, wait this many seconds for a valid connection"),
        radioGroup(kHangUp, "", kHangUpChoices).afterGap(),
        numberField(Setting::RASMinutesActive, "", "minutes (0 = immediate close)")
            .indented(1)
            .enabledWhile(kHangUp.name, kTimedSession),
    };
    return table;
}

std::span<const Binding> rasLogonBindings() {
    // The profile drop-down lists ChoiceList::DialUpProfiles, and only this page receives
    // context.choices in openRasDialup.
    static const Binding table[] = {
        checkBox(Setting::RASUseAnyRASSession, "&Use any currently active dialup session"),
        textField(Setting::RASLogonName, "Logon name").afterGap(),
        passwordField(Setting::RASLogonPassword, "Logon password"),
        dropDown(Setting::RASHostProfile, "Use this RAS dialup profile",
                 ChoiceList::DialUpProfiles),
        checkBox(Setting::RASMaximizeUse, "&Maximize use of this connection profile").afterGap(),
        numberField(Setting::TimeoutsMaximizeConnection, "Use existing connection every",
                    "minutes.")
            .indented(1),
    };
    return table;
}

std::span<const Binding> rasProcessBindings() {
    static const Binding table[] = {
        fileField(Setting::RASRASProcess, "Once connected, run this process:", kProcessChooser),
        numberField(Setting::RASRASWait, "Pause server for",
                    "seconds (-1 = infinite, 0 = no waiting)")
            .range(-1, 999999999),
        checkBox(Setting::RASForceTerminate,
                 "&Force process to shutdown after pause interval has elapsed"),
    };
    return table;
}

std::span<const Binding> lanDomainBindings() {
    static const Binding table[] = {
        checkBox(Setting::LanDomainRelayMail, "Relay &mail for these domains?"),
    };
    return table;
}

RASLanDomain::RASLanDomain(Prompter& prompter, KeyStoreSource& keys)
    : BoundPage(QStringLiteral("LAN Domains"), prompter, keys, lanDomainBindings()), keys_(keys) {}

void RASLanDomain::layOut(const BoundControls& controls) {
    // The primary domain is read once, when the page is laid out; the rule then refuses any entry
    // equal to it in any letter case and shows kLanDomainNotNecessary.
    const std::string primary = Settings(keys_.store()).get(Setting::DomainDomainName);
    EntryListRules rules{
        {{[primary](std::string_view domain) { return !equalsNoCase(domain, primary); },
          std::string(kLanDomainNotNecessary)}},
        &prompter(),
        true,
        true};
    // The list box and the layout are created with this page as parent, so the page owns them.
    domains_ = new EntryListBox("Domains on the local network", kLanDomainTexts,
                                QStringLiteral("LanDomains"), this, std::move(rules));
    auto* column = new QVBoxLayout(this);
    column->addWidget(domains_, 1);
    column->addWidget(controls.field("RelayMail"));
}

void RASLanDomain::setup() {
    // The base setup fills the bound relay switch; the list is then loaded from the store and kept
    // in loaded_ for the comparison in save.
    BoundPage::setup();
    loaded_ = kLanDomains.read(keys_.store());
    domains_->setEntries(loaded_);
}

// The list and its marker first, then the relay switch, which the section's removal took along.
std::string RASLanDomain::save() {
    const std::vector<std::string> domains = domains_->entries();
    // An unchanged list skips the rewrite; the relay switch is still saved through record() below.
    if (domains != loaded_) {
        const std::string relay = record().text("RelayMail");
        keys_.writeKeys(fileid::kMain, [&](KeyStore& store) {
            Settings settings(store);
            // The chain stops at the first failing step. The marker and the relay value are
            // written again because deleteSection removed them along with the domains.
            return store.deleteSection(kLanDomainSection, fileid::kMain) &&
                   settings.set(Setting::LanDomainSection, kPresent) &&
                   kLanDomains.write(store, domains) &&
                   settings.set(Setting::LanDomainRelayMail, relay);
        });
    }
    record().save(source());
    std::string failure = source().commit();
    // loaded_ moves on only after a successful commit, so after a failure the next save compares
    // against the old list and writes it again.
    if (failure.empty()) loaded_ = domains;
    return failure;
}

bool openRasDialup(EditorContext& context) {
    // The pages hold references to keys and source, so both must outlive sheet.execute(); here
    // they are locals of this function.
    KeyStoreSource keys(context.store);
    FlagChoiceSource source(keys, kHangUp, hangUpFlags());
    Prompter& prompter = context.prompter;
    MyPropertySheet sheet(context.parent, QStringLiteral("RAS Dialup Settings"));
    sheet.addPage(std::make_unique<BoundPage>(QStringLiteral("Dialup Settings"), prompter, source,
                                              rasSettingsBindings()));
    sheet.addPage(std::make_unique<BoundPage>(QStringLiteral("ISP Logon Settings"), prompter,
                                              source, rasLogonBindings(), PageRules{},
                                              &context.choices));
    sheet.addPage(std::make_unique<BoundPage>(QStringLiteral("Post Connection"), prompter, source,
                                              rasProcessBindings()));
    sheet.addPage(std::make_unique<RASLanDomain>(prompter, keys));
    return sheet.execute();
}

}  // namespace tv
