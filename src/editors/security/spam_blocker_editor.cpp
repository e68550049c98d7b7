/*
 * Builds the "Spam Blocker" sheet from three pages: engine options, blacklist hosts and the lookup
 * cache. The options and cache pages bind their settings through one KeyStoreSource over the
 * context's store. The hosts page and the exception list work on line files of the store. The
 * options page takes its check boxes and number fields from spamEngineBindings and adds an
 * "E&xceptions" button that edits the exception list file.
 */
#include "editors/security/spam_blocker_editor.h"

#include "editors/rules/unless_editor.h"
#include "editors/security/spam_blocker_cache.h"
#include "editors/security/spam_blocker_hosts.h"
#include "shell/my_property_sheet.h"
#include "store/file_ids.h"
#include "store/key_store_source.h"

#include <memory>
#include <string_view>

namespace tv {

namespace {

// These comment lines start the exception file; kSpamExceptionsFile takes them as its header.
constexpr std::string_view kExceptionsHeader =
    "# Spam Blocker Exceptions\n#\n# Note: Lines beginning with # are comments\n"
    "# Each line holds an IP address or an email address that the spam blocker\n"
    "# never looks up in its blacklists.  Wildcards are allowed:\n#\n"
    "# 192.168.0.*\n"
    "# *@example.com\n"
    "#\n\n";

}  // namespace

const LineListFile kSpamExceptionsFile{fileid::kSpamExceptions, kExceptionsHeader};

std::span<const Binding> spamEngineBindings() {
    // The table is static, so the returned span stays valid. Each count field is indented under
    // the check box for its kind of collected message.
    static const Binding table[] = {
        checkBox(Setting::SpamBlockerEnableSpamBlocker, "&Enable Spam Blocker engine"),
        checkBox(Setting::SpamBlockerWarnOnly,
                 "&Flag messages from blacklisted sites but go ahead and accept them"),
        checkBox(Setting::SpamBlockerAutoFilter,
                 "Automatically filter spam messages into user's IMAP spam folder"),
        checkBox(Setting::SpamBlockerCheckReceivedSMTP,
                 "&Check 'Received' headers within SMTP collected messages")
            .afterGap(),
        numberField(Setting::SpamBlockerReceivedSMTPCount,
                    "Check only this many 'Received' headers (0 = all)")
            .indented(1),
        numberField(Setting::SpamBlockerReceivedSMTPSkipCount,
                    "Skip this many of the oldest 'Received' headers (0 = none)")
            .indented(1),
        checkBox(Setting::SpamBlockerCheckReceivedDomainFetch,
                 "Check 'Received' headers within &POP collected messages"),
        numberField(Setting::SpamBlockerReceivedDomainFetchCount,
                    "Check only this many 'Received' headers (0 = all)")
            .indented(1),
        numberField(Setting::SpamBlockerReceivedDomainFetchSkipCount,
                    "Skip this many of the oldest 'Received' headers (0 = none)")
            .indented(1),
        checkBox(Setting::SpamBlockerSkipExemptIPs,
                 "Skip 'Received' headers within messages from exempted IPs"),
        checkBox(Setting::SpamBlockerAddToIPScreen,
                 "Add &blacklisted sites to the IP Screen (under 'All IPs')")
            .afterGap(),
        checkBox(Setting::SpamBlockerExemptAUTH,
                 "A&uthenticated sessions are exempt from Spam Blocker lookups"),
        checkBox(Setting::SpamBlockerExemptRelayTrusts,
                 "&Always exempt Trusted IPs from Spam Blocker lookups"),
    };
    return table;
}

SpamBlockerOptions::SpamBlockerOptions(Prompter& prompter, KeyStore& store, ValueSource& source)
    : BoundPage(QStringLiteral("Spam Blocker Engine"), prompter, source, spamEngineBindings(),
                PageRules{}, nullptr,
                {unlessAction("E&xceptions", store, UnlessVariant::SpamBlockerExceptions,
                              kSpamExceptionsFile)}) {}

bool openSpamBlocker(EditorContext& context) {
    // One source serves both the options page and the cache page's bound fields, so both edit the
    // same settings.
    KeyStoreSource source(context.store);
    MyPropertySheet sheet(context.parent, QStringLiteral("Spam Blocker"));
    sheet.addPage(std::make_unique<SpamBlockerOptions>(context.prompter, context.store, source));
    sheet.addPage(std::make_unique<SpamBlockerHosts>(context.prompter, context.store));
    sheet.addPage(std::make_unique<SpamBlockerCache>(context.prompter, context.store, source));
    return sheet.execute();
}

}  // namespace tv
