/*
 * Holds the binding tables, choice lists, address-list files and page rules of the DomainFetch
 * sheet's bound pages. Each bindings function builds its table once, in a function-local static,
 * and returns a span over it. A field given enabledWhile follows the on state of the check box it
 * names. Each radio group stores a single choice name, which overQuotaFlags and foreignMailFlags
 * map to one setting per choice. The rule functions work on the page's BindingRecord and return
 * whether the page may proceed.
 */
#include "editors/collection/domain_fetch_pages.h"

#include "editors/collection/parse_headers.h"
#include "shell/entry_list_box.h"
#include "store/file_ids.h"
#include "store/multi_string.h"

#include <algorithm>

namespace tv {

namespace {

// The first member of each choice must match a name in overQuotaFlags, because that is how a
// selected button finds its setting. kOverQuota's default, "ForwardOverQuota", is one of these
// names.
constexpr Choice kOverQuotaChoices[] = {
    {"DeleteOverQuota", "War&n account holder and delete over quota message"},
    {"ForwardOverQuota", "Warn account &holder and forward over quota message to Postmaster"},
};

// These names must match foreignMailFlags. The default in kForeignMail is "DeleteRemoteMail".
constexpr Choice kForeignMailChoices[] = {
    {"ForwardRemoteMail", "&Forward summary of non-local addresses to postmaster"},
    {"DeliverRemoteMail", "D&eliver non-local mail to all remote recipients"},
    {"DeleteRemoteMail", "&Do not deliver mail addressed to non-local addresses"},
};

// Message-ID is the only header listed in the dedupe drop-down.
constexpr Choice kDedupeHeaders[] = {{"Message-ID", "Message-ID"}};

// These are offered as suggestions in the new-header field of the Parsing page's header list.
constexpr std::string_view kHeaderSuggestions[] = {
    "X-RCPT-TO:", "X-POP3-RCPT:", "RESENT-TO:", "APPARENTLY-TO:", "X-APPARENTLY-TO:"};
constexpr EntryListTexts kHeaderTexts{"Ne&w header", "&Add",  "&Remove",
                                      255,           nullptr, kHeaderSuggestions};

constexpr FileChooser kSaveDirectory{"&Browse", "", ""};

// The comment block of each address list, after its title line.
#define TV_ADDRESS_LIST_NOTE                           \
    "#\n# Note: Lines beginning with # are comments\n" \
    "# Create entries of the form:\n#\n"               \
    "# name@domain\n# *@domain\n# name@*\n#\n\n"
// Each header is its own title line followed by the shared note. The macro only joins string
// literals and is undefined right after, so it is not visible past these three constants.
constexpr std::string_view kSummaryExclusionsHeader =
    "# Addresses left out of the summary of non-local mail\n" TV_ADDRESS_LIST_NOTE;
constexpr std::string_view kUndeliveredUnlessHeader =
    "# Non-local addresses that are delivered all the same\n" TV_ADDRESS_LIST_NOTE;
constexpr std::string_view kDeliveredUnlessHeader =
    "# Remote addresses that are not delivered all the same\n" TV_ADDRESS_LIST_NOTE;
#undef TV_ADDRESS_LIST_NOTE

}  // namespace

// Each address-list file pairs its file id with the header text written for it.
const LineListFile kSummaryExclusionsFile{fileid::kForwardUnless, kSummaryExclusionsHeader};
const LineListFile kUndeliveredUnlessFile{fileid::kDownloadUnless, kUndeliveredUnlessHeader};
const LineListFile kDeliveredUnlessFile{fileid::kDeliverUnless, kDeliveredUnlessHeader};

// Each choice name maps to exactly one stored setting, so picking a button stores the one setting
// that matches it.
std::vector<FlagChoice> overQuotaFlags() {
    return {{"DeleteOverQuota", Setting::DomainFetchDeleteOverQuota},
            {"ForwardOverQuota", Setting::DomainFetchForwardOverQuota}};
}

// The three names correspond one for one to kForeignMailChoices.
std::vector<FlagChoice> foreignMailFlags() {
    return {{"ForwardRemoteMail", Setting::DomainFetchForwardRemoteMail},
            {"DeliverRemoteMail", Setting::DomainFetchDeliverRemoteMail},
            {"DeleteRemoteMail", Setting::DomainFetchDeleteRemoteMail}};
}

std::span<const Binding> domainFetchAccountBindings() {
    // Every field after the first check box is enabled only while that engine switch is on.
    static const Binding table[] = {
        checkBox(Setting::DomainFetchUseDomainFetch, "&Enable DomainFetch mail collection engine"),
        textField(Setting::DomainFetchHostName, "Host name or IP").enabledWhile(kEngineSwitch),
        textField(Setting::DomainFetchUserName, "Logon name").enabledWhile(kEngineSwitch),
        passwordField(Setting::DomainFetchPassword, "Password or APOP shared secret")
            .enabledWhile(kEngineSwitch),
        checkBox(Setting::DomainFetchUseAPOP, "&Use APOP").enabledWhile(kEngineSwitch),
        checkBox(Setting::DomainFetchLeaveMail, "&Leave a copy of message on host server")
            .enabledWhile(kEngineSwitch),
        numberField(Setting::DomainFetchMaxUIDLCount, "Delete messages once",
                    "or more have accumulated (0=never)")
            .indented()
            .enabledWhile(kEngineSwitch),
        numberField(Setting::DomainFetchMaxMessageSize, "Don't download messages larger than",
                    "KB (0 = no limit)")
            .enabledWhile(kEngineSwitch),
        checkBox(Setting::DomainFetchDeleteLargeMsgs,
                 "&Delete large messages from DomainFetch and MultiFetch hosts")
            .enabledWhile(kEngineSwitch),
        checkBox(Setting::DomainFetchWarnLargeMsgs,
                 "&Warn postmaster about large DomainFetch messages")
            .enabledWhile(kEngineSwitch),
        checkBox(Setting::DomainFetchDownloadSmallFirst,
                 "D&ownload messages according to size (small messages first)")
            .enabledWhile(kEngineSwitch),
        radioGroup(kOverQuota, "", kOverQuotaChoices).enabledWhile(kEngineSwitch).afterGap(),
    };
    return table;
}

std::span<const Binding> domainFetchParsingBindings() {
    // The dedupe header and depth follow the dedupe check box. The skip count and the stop option
    // follow the "Received" parsing check box, while the Subject option and the header list are
    // always enabled.
    static const Binding table[] = {
        checkBox(Setting::DomainFetchDedupeOnHeader, "&Dedupe collected mail using the"),
        dropDown(Setting::DomainFetchDedupeHeader, "", kDedupeHeaders)
            .typed()
            .indented()
            .enabledWhile("DedupeOnHeader"),
        numberField(Setting::DomainFetchMaxDedupeDepth, "Look back over the last",
                    "collected messages")
            .indented()
            .enabledWhile("DedupeOnHeader"),
        checkBox(Setting::DomainFetchParseReceivedHeaders,
                 "&Parse \"Received\" headers for email addresses")
            .afterGap(),
        numberField(Setting::DomainFetchSkipCount, "Skip over the first", "\"Received\" headers")
            .indented()
            .enabledWhile("ParseReceivedHeaders"),
        checkBox(Setting::DomainFetchStopParsing,
                 "&Stop parsing if \"Received\" yields a local address")
            .indented()
            .enabledWhile("ParseReceivedHeaders"),
        checkBox(Setting::DomainFetchParseSubjectForAddress,
                 "Parse \"Subject\" &header for address inside \"(\" and \")\" characters"),
        entryList(kParseHeaders, "Parse these headers for email addresses", kHeaderTexts)
            .afterGap(),
    };
    return table;
}

std::span<const Binding> domainFetchProcessingBindings() {
    // Only the replacement domain depends on a check box. The strip text and its three side
    // options are always enabled.
    static const Binding table[] = {
        checkBox(Setting::DomainFetchReplaceDomains, "&Enable domain name replacement engine"),
        textField(Setting::DomainFetchReplacementDomain,
                  "Replace the domain of parsed addresses with")
            .indented()
            .enabledWhile("ReplaceDomains"),
        checkBox(Setting::DomainFetchAutoDeleteUnknown,
                 "&Ignore unknown local addresses parsed from messages")
            .afterGap(),
        textField(Setting::DomainFetchStripThisText,
                  "Always strip the following text from all parsed addresses:")
            .afterGap(),
        checkBox(Setting::DomainFetchStripFromLeft, "Strip text from &left side of address"),
        checkBox(Setting::DomainFetchStripFromRight, "Strip text from &right side of address "),
        checkBox(Setting::DomainFetchStripFromMiddle, "Strip text &from anywhere in the address"),
    };
    return table;
}

std::span<const Binding> domainFetchForeignMailBindings() {
    // The page's address-list buttons are not in this table; the sheet adds them as page actions
    // beside the matching choices.
    static const Binding table[] = {
        radioGroup(kForeignMail, "", kForeignMailChoices),
    };
    return table;
}

std::span<const Binding> domainFetchNameMatchBindings() {
    // This table has two levels. The address check box follows the engine check box, and the
    // address text follows the address check box.
    static const Binding table[] = {
        checkBox(Setting::DomainFetchRealNameMatch, "&Activate real name matching engine"),
        checkBox(Setting::DomainFetchTriggerByAddress,
                 "&Only apply this feature if the address portion matches this value")
            .indented()
            .enabledWhile("RealNameMatch"),
        textField(Setting::DomainFetchTriggeringAddress, "")
            .indented(2)
            .enabledWhile("TriggerByAddress"),
    };
    return table;
}

std::span<const Binding> domainFetchSecurityBindings() {
    // The directory field is enabled only while the copy check box is on.
    static const Binding table[] = {
        checkBox(Setting::DomainFetchSaveMessages,
                 "&Place an extra copy of all downloaded mail into this directory"),
        directoryField(Setting::DomainFetchSavePath, "", kSaveDirectory)
            .indented()
            .enabledWhile("SaveMessages"),
    };
    return table;
}

// Both the logon name and the password are checked. The first one holding a comma, as in "a,b",
// brings up the message and returns false, which stops the page.
bool domainFetchAccountRules(BindingRecord& record, Prompter& prompter) {
    for (const std::string_view name : {"UserName", "Password"})
        if (record.text(name).find(',') != std::string::npos) {
            prompter.inform(std::string(kCommaInLogon));
            return false;
        }
    return true;
}

bool domainFetchParsingRules(BindingRecord& record, Prompter& /*prompter*/) {
    // The header list is stored as one multi-string. Each entry is passed through withColon and
    // the list is joined back, so "X-RCPT-TO" becomes "X-RCPT-TO:". The rule always returns true,
    // so it never blocks the page.
    std::vector<std::string> headers = splitMultiString(record.text(kParseHeaders.name));
    std::transform(headers.begin(), headers.end(), headers.begin(),
                   [](const std::string& header) { return withColon(header); });
    record.setText(kParseHeaders.name, joinMultiString(headers));
    return true;
}

bool restoreDefaultHeaders(BindingRecord& record, Prompter& /*prompter*/) {
    // This replaces the whole list with kDefaultParseHeaders, which drops any headers the user had
    // added.
    record.setText(kParseHeaders.name, std::string(kDefaultParseHeaders));
    return false;
}

}  // namespace tv
