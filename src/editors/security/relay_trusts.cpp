/*
 * Implements the "Trusted Hosts" page: two EntryListBoxes over the relay table, one for domains
 * and one for IP patterns, each with its own checks for new entries. setup first builds the
 * widgets, then loads the table into both lists and keeps it as loaded_. save rebuilds the table
 * from the lists and writes it only when it differs from loaded_, returning the write's error
 * text. validate always accepts, because each list checks entries as they are added.
 */
#include "editors/security/relay_trusts.h"

#include "common/strings.h"
#include "shell/entry_checks.h"
#include "shell/entry_list_box.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tv {

namespace {

// New trusted domains are limited to 254 characters; the IP texts give no limit and take the
// struct's default.
constexpr EntryListTexts kDomainTexts{"New trusted domain", "&Add", "&Remove", 254};
constexpr EntryListTexts kIpTexts{"New trusted IP address", "A&dd", "Re&move"};

EntryListRules trustedListRules(std::vector<EntryRule> checks, Prompter& prompter) {
    // Both lists report refusals through the page's prompter.
    return {std::move(checks), &prompter, true, true, true};
}

}  // namespace

std::vector<EntryRule> trustedDomainChecks() {
    return {{isHostName, std::string(kNotADomainName)}};
}

// A text without exactly three dots is passed over without a word; one with three is checked.
std::vector<EntryRule> trustedIpChecks() {
    // The rules run in order. "192.168" fails the dot count, whose empty text means no message is
    // shown. "192.168.0.*" has three dots and moves on to isIpv4Pattern, which shows
    // kNotAnIpPattern if it fails.
    return {{[](std::string_view text) { return countChar(text, '.') == 3; }, {}},
            {isIpv4Pattern, std::string(kNotAnIpPattern)}};
}

RelayTrusts::RelayTrusts(Prompter& prompter, KeyStore& store)
    : SheetPage(QStringLiteral("Trusted Hosts"), prompter), store_(store) {}

void RelayTrusts::setup() {
    auto* frame = new QGroupBox(QStringLiteral("Domain and IP permissions"), this);
    auto* hint = new QLabel(
        QStringLiteral("These domains can be trusted and are exceptions to the no-relay rules."),
        frame);
    hint->setWordWrap(true);
    domains_ = new EntryListBox("Trusted domains", kDomainTexts, QStringLiteral("TrustedDomains"),
                                frame, trustedListRules(trustedDomainChecks(), prompter()));
    ips_ = new EntryListBox("Trusted IP addresses", kIpTexts, QStringLiteral("TrustedIPs"), frame,
                            trustedListRules(trustedIpChecks(), prompter()));
    auto* ipColumn = new QVBoxLayout;
    ipColumn->addWidget(ips_);
    ipColumn->addWidget(new QLabel(QStringLiteral("Wildcards like 192.168.0.* are ok."), frame));
    auto* lists = new QHBoxLayout;
    lists->addWidget(domains_);
    lists->addLayout(ipColumn);
    auto* inFrame = new QVBoxLayout(frame);
    inFrame->addWidget(hint);
    inFrame->addLayout(lists);
    (new QVBoxLayout(this))->addWidget(frame);

    // The lists exist only from this point, so the table can be loaded into them only now.
    loaded_ = parseRelayTable(kRelayFile.read(store_));
    domains_->setEntries(loaded_.domains);
    ips_->setEntries(loaded_.ips);
}

RelayTable RelayTrusts::shown() const {
    // Brace order follows RelayTable: domains first, then ips.
    return {domains_->entries(), ips_->entries()};
}

std::string RelayTrusts::save() {
    const RelayTable table = shown();
    // An unchanged table returns no error and leaves the file untouched.
    if (table == loaded_) return {};
    // On failure the error is returned as is, and loaded_ stays at its old value so a later save
    // tries again.
    if (std::string error = kRelayFile.write(store_, relayTableLines(table)); !error.empty())
        return error;
    loaded_ = table;
    return {};
}

}  // namespace tv
