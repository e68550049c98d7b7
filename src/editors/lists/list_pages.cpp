/*
 * Defines the binding tables for each page of the mailing list editor except "Members", plus the
 * checks run on each page's record before it is kept. Each table is a function-local static array,
 * built on the first call and returned as a span over that same storage every time. The rule
 * functions test fields in a fixed order, show a message through the Prompter on the first failure
 * and return false. When every check passes, some of them also write default values back into the
 * record, such as "0" for an empty size or count field.
 */
#include "editors/lists/list_pages.h"

#include "common/strings.h"
#include "store/settings_table.h"

#include <algorithm>

namespace tv {

namespace {

// Starts with two line breaks so the hint appears as its own paragraph under the message it is
// appended to.
constexpr std::string_view kClickOk = "\r\n\r\nClick 'Ok' to continue";
constexpr const char* kIncompleteAddress = "Please use a complete email address.";

constexpr Choice kReplaceToChoices[] = {{"UseMemberNames", "member's full name"},
                                        {"UseListName", "list's name"},
                                        {"UseStandardName", "N/A"}};
// Feeds the CrackMessage radio group. listRoutingRules requires a RemoteHost whenever the
// CrackMessage flag reads as unset.
constexpr Choice kDeliveryChoices[] = {
    {"Y", "&Tervane will crack list mail"},
    {"N", "&Route a single copy of list mail to this smart host"}};

// This is the only address check the rules make: any '@' anywhere passes. So "a@" and "@" are
// accepted, and "postmaster" is refused.
bool hasAt(std::string_view text) {
    return text.find('@') != std::string_view::npos;
}

// A list name that cannot become part of a file name, or that the address syntax refuses.
bool isIllegalName(std::string_view name) {
    // Refuses the characters star, space, bang, pipe, comma, slash and backslash, as well as any
    // "..". For example, "sales.team" passes, while "sales..team" and "sales team" fail.
    return name.find_first_of("* !|,/\\") != std::string_view::npos ||
           name.find("..") != std::string_view::npos ||
           std::any_of(name.begin(), name.end(), [](char c) {
               // The cast makes bytes of 0x80 and above compare as large values. With a signed
               // char they would be negative, pass the < 0x20 test, and wrongly mark non-ASCII
               // names as illegal.
               const auto b = static_cast<unsigned char>(c);
               return b < 0x20 || b == 0x7F;
           });
}

}  // namespace

// For the name "Sales" this gives: Include "Sales List Member" in TO: field. An empty name still
// yields the text, with nothing before " List Member".
std::string insertCaptionLabel(std::string_view name) {
    return "Include \"" + std::string(name) + " List Member\" in TO: field";
}

// Name and Domain are Page fields rather than list properties. An empty Domain is not caught here:
// listOptionsRules refuses it with its own message after the name checks.
std::span<const Binding> listOptionsBindings() {
    static const Binding table[] = {
        textField(FieldRef(FieldSource::Page, 0, kListName, "", 254), "Name"),
        dropDown(FieldRef(FieldSource::Page, 0, kListDomain, "", 254), "@", ChoiceList::Domains)
            .orNone(),
        checkBox(ListProperty::Private, "&This list is private (non-members can not post)")
            .afterGap(),
        checkBox(ListProperty::HideFromAddressBook,
                 "This list is &hidden from the global address book(s)"),
        checkBox(ListProperty::AllowExpn, "This list &responds to EXPN and LIST requests"),
        checkBox(ListProperty::ListNameInSubject,
                 "&Messages have list name in subject (ie.. Subject: [LISTNAME] text)"),
        checkBox(ListProperty::ThreadNumbersInSubject,
                 "M&essages have thread numbers in subject (ie.. ...Subject text {5})"),
        radioGroup(ListProperty::ReplaceTo, "Replace TO: field with", kReplaceToChoices),
        // The text beside it names the list (insertCaptionLabel), following the name as typed.
        checkBox(ListProperty::InsertCaption, ""),
        numberField(ListProperty::MaxMessageSize, "Don't distribute messages larger than",
                    "KB (0 = don't care)")
            .afterGap(),
        numberField(ListProperty::PrecedenceLevel,
                    "Delivery precedence level for this list's traffic", "(0 - 99)"),
        dropDown(ListProperty::ReplyAddress, "List's \"Reply-To:\" address",
                 ChoiceList::AccountsWithNames)
            .typed(),
    };
    // The array converts to a span over static storage, so callers may keep the span for the life
    // of the program.
    return table;
}

// The time-to-live field is a Setting, not a ListProperty. ListSheetSource therefore sends it to
// the settings store rather than the list, and the group text marks it as shared by every list.
std::span<const Binding> listSubscribeBindings() {
    static const Binding table[] = {
        checkBox(ListProperty::Subscribe,
                 "Allow people to &subscribe to this mailing list via email"),
        // The letter of "unsubscribe" below is this one's in the original texts.
        checkBox(ListProperty::AuthSubscribe, "Authenticate subscription re&quests").indented(1),
        checkBox(ListProperty::AuthAutoSubscribe,
                 "Au&thenticate autoresponder generated subscribers")
            .indented(1),
        checkBox(ListProperty::Unsubscribe,
                 "Allow people to &unsubscribe from this mailing list via email")
            .afterGap(),
        checkBox(ListProperty::AuthUnsubscribe, "Aut&henticate unsubscription requests")
            .indented(1),
        checkBox(ListProperty::AuthAutoUnsubscribe,
                 "Auth&enticate autoresponder generated unsubscribers")
            .indented(1),
        numberField(Setting::TimeoutsConfTimeToLive,
                    "&Outstanding authentication requests expire after", "minutes")
            .inGroup("Time to live (global for all mailing lists)"),
    };
    return table;
}

// The fields indented under the radio group describe the smart-host route. They are laid out
// beneath the second delivery choice.
std::span<const Binding> listRoutingBindings() {
    static const Binding table[] = {
        radioGroup(ListProperty::CrackMessage, "", kDeliveryChoices),
        numberField(ListProperty::RoutingLimit, "This host only allows",
                    "RCPT TO's per message (0 = no limit)")
            .indented(1),
        checkBox(ListProperty::ForceUniqueId, "&Generate a unique Message-ID for each copy")
            .indented(1),
        textField(ListProperty::RemoteHost, "Host Name").indented(1),
        checkBox(ListProperty::IgnoreRcptErrors,
                 "&Ignore errors when spooling list members to host")
            .indented(1),
    };
    return table;
}

// The three choosers hold button text, dialog title and filter entries separated by ";;". The
// header and footer fields share one chooser, and only that one also offers all files.
std::span<const Binding> listSupportFileBindings() {
    static const FileChooser kWelcome{"Browse...", "New member welcome file",
                                      "Welcome Files *.WEL (*.WEL);;Text Files *.TXT (*.TXT)"};
    static const FileChooser kKill{"Browse...", "Apply this suppression file",
                                   "Suppression Files *.SUP (*.SUP);;Text Files *.TXT (*.TXT)"};
    static const FileChooser kHeaderFooter{
        "Browse...", "Header/Footer file",
        "Header/Footer Files *.FTR (*.FTR);;Text Files *.TXT (*.TXT);;All Files *.* (*)"};
    static const Binding table[] = {
        fileField(ListProperty::WelcomeFile, "New member welcome file", kWelcome),
        fileField(ListProperty::KillFile, "Apply this suppression file", kKill),
        fileField(ListProperty::UseHeader, "Path to header file", kHeaderFooter),
        fileField(ListProperty::UseFooter, "Path to footer file", kHeaderFooter),
    };
    return table;
}

// Both address drop-downs accept typed text. That is why listNotificationRules checks any value
// entered there for an '@'.
std::span<const Binding> listNotificationBindings() {
    static const Binding table[] = {
        dropDown(ListProperty::NotificationsTo, "Send all mail returned to the list to",
                 ChoiceList::AccountsWithNames)
            .typed(),
        checkBox(ListProperty::SubscribeNote, "When a user &subscribes to this mailing list")
            .afterGap(),
        checkBox(ListProperty::UnsubscribeNote, "When a user &unsubscribes from this mailing list"),
        checkBox(ListProperty::MsgTooBigNote,
                 "When a &message arrives which exceeds the max size limit"),
        dropDown(ListProperty::SendNotesTo, "Send a message to", ChoiceList::AccountsWithNames)
            .typed(),
        checkBox(ListProperty::InformNonMember,
                 "Notify non-members of message &rejection (private lists only)")
            .afterGap(),
        checkBox(ListProperty::SendStatusMessages,
                 "&Notify subscribers/unsubscribers on the status of their requests"),
    };
    return table;
}

// The moderator drop-down sits indented under the Moderated box. listModerationRules only requires
// a moderator while that box is checked.
std::span<const Binding> listModerationBindings() {
    static const Binding table[] = {
        checkBox(ListProperty::Moderated, "&This list is moderated by"),
        dropDown(ListProperty::Moderator, "", ChoiceList::AccountsWithNames).typed().indented(1),
        checkBox(ListProperty::PasswordPost, "&Anyone can post who knows the list's password")
            .afterGap(),
        passwordField(ListProperty::ListPassword, "Password").inGroup("List administration"),
        numberField(ListProperty::MaxMembers, "Limit this list's membership to",
                    "members (0 = no limit)")
            .afterGap(),
    };
    return table;
}

// The six hour and half-day boxes share one group label. listDigestRules requires at least one
// hour box and at least one of AM or PM, but only when digests are enabled.
std::span<const Binding> listDigestBindings() {
    static constexpr std::string_view kHours = "Send &digest mail at";
    static const Binding table[] = {
        checkBox(ListProperty::EnableDigest, "&Enable digest support for this mailing list"),
        checkBox(ListProperty::ForceDigestUse, "&Force all list members to use digest mode"),
        checkBox(ListProperty::HtmlDigests, "Insert &HTML shortcut links into digest messages"),
        checkBox(ListProperty::ArchiveDigest, "A&rchive digests into a file catalog?"),
        dropDown(ListProperty::ArchiveCatalog, "&Which catalog do you want to use?",
                 ChoiceList::Catalogs)
            .orNone()
            .indented(1)
            .enabledWhile("ArchiveDigest"),
        dropDown(ListProperty::DigestMbf, "&Storage format", ChoiceList::StorageFormats),
        checkBox(ListProperty::Nine, "&9").inGroup(kHours),
        checkBox(ListProperty::Twelve, "&12").inGroup(kHours),
        checkBox(ListProperty::Three, "&3").inGroup(kHours),
        checkBox(ListProperty::Six, "&6").inGroup(kHours),
        checkBox(ListProperty::Am, "&AM").inGroup(kHours),
        checkBox(ListProperty::Pm, "&PM").inGroup(kHours),
        numberField(ListProperty::MaxMessageCount, "Sp&ool digest mail if",
                    "messages have accumulated (0 = N/A)"),
        // "S&pool" in the original texts: P is the PM box's.
        numberField(ListProperty::MaxLineCount, "Spoo&l digest mail if",
                    "lines of message text received (0 = N/A)"),
    };
    return table;
}

// The folder drop-down is tied to the UsePublicFolder box through enabledWhile.
std::span<const Binding> listPublicFolderBindings() {
    static const Binding table[] = {
        checkBox(ListProperty::UsePublicFolder, "Copy list messages to a public folder"),
        dropDown(ListProperty::PublicFolderName, "Select a public folder",
                 ChoiceList::PublicFolders)
            .orNone()
            .enabledWhile("UsePublicFolder"),
    };
    return table;
}

// The checks run in this order: name empty, illegal characters, reserved name, reply address,
// domain, address conflict. The defaults at the end are written only when every check passed.
bool listOptionsRules(BindingRecord& record, Prompter& prompter,
                      const ListOptionsContext& context) {
    const std::string name = record.text(kListName);
    const std::string domain = record.text(kListDomain);
    if (name.empty()) {
        prompter.inform("You must supply a name for this mailing list." + std::string(kClickOk));
        return false;
    }
    if (isIllegalName(name)) {
        prompter.inform("Illegal character in mailing list name." + std::string(kClickOk));
        return false;
    }
    // Compares the whole name without regard to case, so "ProcNow" is refused but "tervane2" is
    // allowed.
    for (std::string_view reserved : {"tervane", "procnow", "getaddress"})
        if (equalsNoCase(name, reserved)) {
            prompter.inform(
                "That name and/or mailbox is reserved for Tervane, please pick another "
                "one" +
                std::string(kClickOk));
            return false;
        }
    // The Reply-To address is optional. It is only tested for an '@' when something was entered.
    const std::string& reply = record.text("ReplyAddress");
    if (!reply.empty() && !hasAt(reply)) {
        prompter.inform(kIncompleteAddress);
        return false;
    }
    if (domain.empty()) {
        prompter.inform("You must select a domain for this mailing list.");
        return false;
    }
    const std::string address = name + "@" + domain;
    if (!equalsNoCase(address, context.openedAddress) && context.addressTaken &&
        context.addressTaken(address)) {
        prompter.inform(
            "The name you have chosen for this mailing list conflicts with an account, "
            "alias, or other mailing list which has been previously assigned.  List "
            "names must be unique.\r\n\r\nClick 'Ok' to continue.");
        return false;
    }
    // An empty size becomes 0. A precedence that is empty or negative becomes 80. Values above 99
    // are left as they are.
    if (record.text("MaxMessageSize").empty()) record.setText("MaxMessageSize", "0");
    if (record.text("PrecedenceLevel").empty() || record.number("PrecedenceLevel") < 0)
        record.setText("PrecedenceLevel", "80");
    return true;
}

// A host made only of spaces counts as missing, because the check trims it first.
bool listRoutingRules(BindingRecord& record, Prompter& prompter) {
    if (!record.flag("CrackMessage") && trim(record.text("RemoteHost")).empty()) {
        prompter.inform("You must supply a host name if you wish to route list mail." +
                        std::string(kClickOk));
        return false;
    }
    // Zero and negative limits are both stored as "0".
    if (record.number("RoutingLimit") <= 0) record.setText("RoutingLimit", "0");
    return true;
}

bool listSubscribeRules(BindingRecord& record, Prompter&) {
    // Only negative values are replaced. A zero time to live is kept as entered.
    if (record.number("ConfTimeToLive") < 0) record.setText("ConfTimeToLive", "7200");
    return true;
}

// Both fields are optional. The first one that holds text without an '@' stops the check.
bool listNotificationRules(BindingRecord& record, Prompter& prompter) {
    for (std::string_view field : {"SendNotesTo", "Notifications-To"}) {
        const std::string& value = record.text(field);
        if (!value.empty() && !hasAt(value)) {
            prompter.inform(kIncompleteAddress);
            return false;
        }
    }
    return true;
}

// The moderator checks run only while Moderated is set. MaxMembers is defaulted to "0" either way,
// whenever the moderator checks pass or are skipped.
bool listModerationRules(BindingRecord& record, Prompter& prompter, std::string_view listAddress) {
    if (record.flag("Moderated")) {
        const std::string& moderator = record.text("Moderator");
        if (moderator.empty()) {
            prompter.inform(
                "In order to moderated this list you must enter the email address of "
                "the moderator." +
                std::string(kClickOk));
            return false;
        }
        if (!hasAt(moderator)) {
            prompter.inform(kIncompleteAddress);
            return false;
        }
        // Compares without regard to case against the list's current address, passed in by the
        // caller.
        if (equalsNoCase(moderator, listAddress)) {
            prompter.inform("The moderator can't be the list itself.");
            return false;
        }
    }
    if (record.text("MaxMembers").empty()) record.setText("MaxMembers", "0");
    return true;
}

bool listDigestRules(BindingRecord& record, Prompter& prompter) {
    // Negative counts are reset before the EnableDigest test. They are therefore cleared even when
    // digests stay off.
    for (std::string_view count : {"MaxMessageCount", "MaxLineCount"})
        if (record.number(count) < 0) record.setText(count, "0");
    if (!record.flag("EnableDigest")) return true;
    const bool anyHour =
        record.flag("Nine") || record.flag("Twelve") || record.flag("Three") || record.flag("Six");
    const bool anyHalf = record.flag("Am") || record.flag("Pm");
    if (!anyHour || !anyHalf) {
        prompter.inform("You must select at least one delivery hour (9, 12, 3, or 6) and AM or PM" +
                        std::string(kClickOk));
        return false;
    }
    // Archiving without a chosen catalog is turned off silently rather than refused, so the page
    // still passes.
    if (record.flag("ArchiveDigest") && record.text("ArchiveCatalog").empty())
        record.setFlag("ArchiveDigest", false);
    return true;
}

}  // namespace tv
