/*
 * Defines the controls of the Miscellaneous Options pages as tables of bindings. Each binding
 * pairs a server setting with a check box, text, number, directory, drop-down or radio control and
 * its label. The file also holds the confirmations three boxes ask for and the rules two pages
 * check. Each table is a function-local static array, built once on the first call and returned as
 * a span over all its entries, so callers get the same entries in the same order for as long as
 * the program runs. Controls refer to each other, and the rules read fields, by key names given as
 * strings. The rule functions inspect a BindingRecord of the page's values, inform through the
 * prompter, return false at the first failure, and one of them may fill in a value.
 */
#include "editors/options/misc_option_pages.h"

#include <string>

namespace tv {

namespace {

// Label shared by both disk threshold fields.
constexpr std::string_view kSpaceFallsBelow = "space falls below";

// Designated initializers leave every member not named at its default. This question sets both
// onClearing and storesAtOnce, while the APOP question sets only storesAtOnce and the NULL return
// path question only noByDefault.
constexpr Confirmation kSafeHashQuestion{
    .question =
        "Warning:  Changing the HASH method Tervane uses will alter the UIDL values computed by "
        "the POP server.  This could result in some mail clients redownloading messages "
        "currently being stored on the server.  This will only happen once.\r\n\r\nAre you sure "
        "you want to proceed?",
    .onClearing = true,
    .storesAtOnce = true,
};

// Attached to the APOP/CRAM-MD5 box in miscServersBindings; it shares storesAtOnce with the hash
// question but not onClearing.
constexpr Confirmation kApopQuestion{
    .question =
        "Warning:  APOP/CRAM-MD5 authentication is not compatible with accounts configured for "
        "dynamic NT authentication.  If you have accounts setup for dynamic NT authentication "
        "they *may* not be able to check for new mail with this switch set.  You'll have to test "
        "with your mail client to be sure.\r\n\r\nAre you certain you want to proceed?",
    .storesAtOnce = true,
};

// The only question here that sets noByDefault; its box is in the server table but marked
// notShown.
constexpr Confirmation kNullReturnPathQuestion{
    .question =
        "RFC regulations require the acceptance of messages with a NULL reverse path.  By "
        "enabling this option you are technically in violation of those regulations which could "
        "result in the loss of important email messages.  It is provided as a safe-guard against "
        "SPAM but should be used with caution.\r\n\r\nAre you sure you want to enable this "
        "option?",
    .noByDefault = true,
};

// Button label and title for the backup directory's chooser; the third value is left empty.
constexpr FileChooser kBackupDirectory{"&Browse", "Select Directory", ""};

// The first string of each choice is its value. The same names appear as flag names in
// multiFetchFlags and, for the last two, in the enabledWhile tests of miscMultiFetchBindings, so a
// rename has to change all of them.
constexpr Choice kCollectionChoices[] = {
    {"AlwaysCheck", "&Collect MultiFetch mail every time remote mail is processed"},
    {"SometimesCheck", "Collect &MultiFetch mail once every"},
    {"DynamicCheck", "Collect Multi&Fetch mail dynamically"},
};

// Value and label pairs for the session window drop-down. The console's list differs in two of its
// three values, so each drop-down gets its own table.
constexpr Choice kSessionWindowStates[] = {
    {"Hidden", "Hidden"},
    {"Minimized", "Minimized"},
    {"Normal", "Normal"},
};

// Used only by the console window drop-down in miscGuiBindings.
constexpr Choice kConsoleWindowStates[] = {
    {"Default", "Default"},
    {"Minimized", "Minimized"},
    {"Maximized", "Maximized"},
};

}  // namespace

// Pairs each choice value with its flag setting; unlike the binding tables, a new vector is built
// on every call.
std::vector<FlagChoice> multiFetchFlags() {
    return {{"AlwaysCheck", Setting::MultiFetchAlwaysCheck},
            {"SometimesCheck", Setting::MultiFetchSometimesCheck},
            {"DynamicCheck", Setting::MultiFetchDynamicCheck}};
}

// Two letters would be taken twice: the Quillweb box answers I and the first pruner box M.
std::span<const Binding> miscOptionsBindings() {
    // Built once on the first call; the span returned points into this static array and stays
    // valid for the rest of the program. In a label, & marks the next letter as the access key and
    // && shows a single ampersand, so the filter box answers y.
    static const Binding table[] = {
        checkBox(Setting::SpecialEnableDiskCheck,
                 "&Enable disk checking for waiting message counts"),
        checkBox(Setting::SpecialProcessAtStartup,
                 "&Process/check for mail when server is first loaded"),
        checkBox(Setting::SpecialStrictQuotas,
                 "&Use strict quotas (count sub-dirs and hidden files)"),
        checkBox(Setting::SpecialNoWelcome, "&Do not send welcome message to new accounts"),
        checkBox(Setting::SpecialCreateEveryoneLists, "&Create 'Everyone' mailing lists"),
        checkBox(Setting::SpecialSendUserList, "Honor re&quests for account information"),
        checkBox(Setting::AutoRespLocalResponse,
                 "&Auto responders are triggered by intra-domain mail"),
        checkBox(Setting::SpecialSendOneAutoResponsePerDay,
                 "&Limit auto responses to one per day per recipient"),
        checkBox(Setting::AutoRespUseNullReversePath,
                 "System generated messages use &NULL reverse path"),
        checkBox(Setting::SpecialFilterInTransitListMail,
                 "Appl&y content && spam filters to list mail before cracking individual copies"),
        checkBox(Setting::SpecialCaseSensitivePasswords,
                 "POP, &IMAP, and Quillweb passwords are case sensitive"),
        checkBox(Setting::SpecialTVConfigRemoveDir,
                 "Deleting users via &TVConfig also removes their mail directory"),
        checkBox(Setting::ListPruneRemoveParsed,
                 "List pruner deletes &messages that don't contain parsable addresses"),
        checkBox(Setting::ListPruneSaveRemovals,
                 "List pruner &saves messages which result in list member removal"),
        checkBox(Setting::SpecialUseSpecialListAddresses,
                 "&Honor '<List>-subscribe' and '<List>-unsubscribe' addresses"),
        checkBox(Setting::SpecialRefuseSendIfOverQuota,
                 "O&ver quota accounts can accept mail but not send mail"),
    };
    // Converting the array to a span carries its length, 16 entries here, so callers need no
    // separate count.
    return table;
}

std::span<const Binding> miscHeadersBindings() {
    // BulkMailHeader, read by miscHeadersRules, and the welcome Subject field are the only text
    // fields, and afterGap is set on the first of them. Several boxes here have no & and so no
    // access key.
    static const Binding table[] = {
        checkBox(Setting::SpecialForceDate, "&Force \"Date:\" header in all messages"),
        checkBox(Setting::SpecialForceReplyTo, "Force \"&Reply-To:\" header in all messages"),
        checkBox(Setting::SpecialForceMessageID, "Force \"&Message-ID:\" header in all messages"),
        checkBox(Setting::SpecialHonorConfirm, "Honor \"Return-Receipt-&To:\" headers"),
        checkBox(Setting::SpecialTervaneBulkMail,
                 "Add \"&Precedence: bulk\" header to system generated mail"),
        checkBox(Setting::SpecialAddAuthHeader,
                 "Add \"X-Authenticated-Sender:\" header to authenticated messages"),
        checkBox(Setting::SpecialGenRAWContentID,
                 "Add \"Content-ID:\" headers to RAW messages with attachments"),
        checkBox(Setting::SpecialAddForSections, "Add \"For\" sections to \"Received:\" headers"),
        checkBox(Setting::SpecialStripReceivedHeaders,
                 "Strip \"Received:\" headers from list messages"),
        checkBox(Setting::SpecialStripRBLWarnings,
                 "Strip \"X-RBL-Warning:\" headers from incoming messages"),
        checkBox(Setting::SpecialStripXHeaders, "Strip &X-type headers from local messages"),
        checkBox(Setting::SpecialMaskIPAddresses,
                 "&Hide local IPs when processing message headers"),
        checkBox(Setting::SpecialAuthListViaFromHeader,
                 "A&uthenticate list posters using \"From:\" header"),
        textField(Setting::SpecialBulkMailHeader, "Add this header and value to every list message")
            .afterGap(),
        textField(Setting::SpecialWelcomeMsgSubject,
                  "'Subject:' header for new account welcome messages"),
    };
    return table;
}

std::span<const Binding> miscFixesBindings() {
    // Only the safe hash box, last in the table, asks a question: kSafeHashQuestion, the one that
    // also sets onClearing.
    static const Binding table[] = {
        checkBox(Setting::SpecialFixMSIEBug, "&Fix MS Internet Mail build 1160+ bug"),
        checkBox(Setting::SpecialFixOutlookBug, "Fix &Outlook missing \"From:\" field bug"),
        checkBox(Setting::SpecialFixNetscapeBugs, "Fix &Netscape Messenger and Pegasus Mail bugs"),
        checkBox(Setting::SpecialNoIMAPIDLE,
                 "Fix Outlook I&MAP IDLE bug by not using the IDLE command"),
        checkBox(Setting::SpecialSunOsCompatible,
                 "&Strip NULLs, EOF chars, and allow LF.LF to mark end of message"),
        checkBox(Setting::SpecialUseSafeHash, "&Use safe UIDL hash method")
            .confirmedBy(kSafeHashQuestion),
    };
    return table;
}

// The NULL return path box is kept as the server has it but not offered.
std::span<const Binding> miscServersBindings() {
    // The RCPT count alone is corrected with BelowOneIsDefault. The last two number fields pass a
    // third argument with their unit text, and the APOP box carries kApopQuestion.
    static const Binding table[] = {
        checkBox(Setting::SpecialESMTPAllowed, "&SMTP system uses ESMTP whenever possible"),
        checkBox(Setting::SpecialAllowVRFY, "Honor ESMTP VRFY command"),
        checkBox(Setting::SpecialAllowEXPN, "Honor ESMTP EXPN command"),
        checkBox(Setting::SpecialRefuseNULLReturnPath,
                 "SMTP server refuses mail which uses a NULL return path")
            .confirmedBy(kNullReturnPathQuestion)
            .notShown(),
        checkBox(Setting::StartupSaveStates,
                 "Remember states of SMTP/POP/IMAP servers across server reboots"),
        checkBox(Setting::SpecialUseAPOP,
                 "POP/IMAP servers honor APOP/CRAM-MD5 authentication methods")
            .confirmedBy(kApopQuestion),
        checkBox(Setting::SpecialActivePOPDelete,
                 "POP &DELE command immediately removes messages from mailbox"),
        checkBox(Setting::SpecialHideSizeParms, "Hide ESMTP SIZE command parameter"),
        checkBox(Setting::SpecialOverQuotaSends552Error,
                 "SMTP sends 552 response to over quota condition (normally 452)"),
        checkBox(Setting::SpecialAllowSelfConnect, "Allow connections to own IP addresses"),
        textField(Setting::SpecialAlwaysAllowPOPFromIP,
                  "POP/IMAP servers always accept connections from IP")
            .afterGap(),
        numberField(Setting::SpecialRAWConversionLimit,
                    "RAW server converts this many messages per interval (0=all)"),
        numberField(Setting::SpecialMaxRCPTCount,
                    "Allow this many RCPT commands per message (RFC says 100)")
            .corrected(Correction::BelowOneIsDefault),
        numberField(Setting::SpecialSendBufferSize,
                    "Kernel socket send buffer size (in bytes, 0 = system default)"),
        numberField(Setting::SpecialMaxSMTPMessageSize, "Max acceptable SMTP message size",
                    "KB (0 = no limit)"),
        numberField(Setting::SpecialEmergencyCutoff, "Kill connection if data transmission exceeds",
                    "KB (0 = never)"),
    };
    return table;
}

// The warning and the shutdown each continue on the row under their box.
std::span<const Binding> miscDiskBindings() {
    // Every control under the engine box depends on CheckForLowDisk alone: the warning address and
    // its threshold do not depend on the Send warning box, nor does the shutdown threshold depend
    // on its box. The two backup fields depend on BackupConfigFilesAtMidnight. Each key is the
    // setting's name without its section prefix.
    static const Binding table[] = {
        checkBox(Setting::DiskCheckForLowDisk, "&Enable disk space checking engine"),
        checkBox(Setting::DiskSendLowDiskWarning, "&Send warning to")
            .indented(1)
            .enabledWhile("CheckForLowDisk"),
        textField(Setting::DiskSendWarningTo, "").indented(2).enabledWhile("CheckForLowDisk"),
        numberField(Setting::DiskLowDiskThreshold, kSpaceFallsBelow, "KB")
            .indented(2)
            .enabledWhile("CheckForLowDisk"),
        checkBox(Setting::DiskLowDiskAutoShutdown,
                 "&Tervane will automatically disable TCP/IP services if free disk")
            .indented(1)
            .enabledWhile("CheckForLowDisk"),
        numberField(Setting::DiskAutoShutdownThreshold, kSpaceFallsBelow, "KB")
            .indented(2)
            .enabledWhile("CheckForLowDisk"),
        checkBox(Setting::SpecialClearBadMessageQueue,
                 "Delete all files in bad message queue at midnight each night")
            .afterGap(),
        checkBox(Setting::SpecialBackupConfigFilesAtMidnight,
                 "Backup configuration files at midnight each night"),
        textField(Setting::SpecialConfigFilesToBackup, "Files to backup")
            .indented(1)
            .enabledWhile("BackupConfigFilesAtMidnight"),
        directoryField(Setting::DirectoriesConfigFileBackups, "Put backups here", kBackupDirectory)
            .indented(1)
            .enabledWhile("BackupConfigFilesAtMidnight"),
    };
    return table;
}

std::span<const Binding> miscSystemBindings() {
    // The alias, attachment extension and character set fields here are the ones miscSystemRules
    // reads by key, so their names must match the strings there.
    static const Binding table[] = {
        checkBox(Setting::SpecialPreProcessListMail, "Pre-process mailing list mail"),
        checkBox(Setting::SpecialRelocateMailDir,
                 "Move account mail to new directories when domain names change"),
        textField(Setting::SpecialTervaneSystemAlias, "Tervane system account mailbox alias")
            .afterGap(),
        textField(Setting::SpecialDefaultAttExt, "Default attachment extension"),
        textField(Setting::SpecialPOPLogonDelimiter,
                  "Default logon delimiter character (10 chars max)"),
        textField(Setting::SpecialCharSet, "Char-set value for auto generated messages"),
        textField(Setting::DomainSecondDomainIP, "Second machine IP for dual socket binding"),
    };
    return table;
}

// The page places the numbers beside and under the choices they belong to.
std::span<const Binding> miscMultiFetchBindings() {
    // The radio group has no label and no condition of its own. enabledWhile ties Frequency to
    // SometimesCheck and the two limits to DynamicCheck, so choosing AlwaysCheck matches none of
    // the three numbers.
    static const Binding table[] = {
        radioGroup(kMultiFetchCollection, "", kCollectionChoices),
        numberField(Setting::MultiFetchFrequency, "", "times remote mail is processed")
            .enabledWhile(kMultiFetchCollection.name, "SometimesCheck"),
        numberField(Setting::MultiFetchMaxCollectionsPerHour, "But no more often than",
                    "times per hour")
            .enabledWhile(kMultiFetchCollection.name, "DynamicCheck"),
        numberField(Setting::MultiFetchMinutesBetweenChecks, "Wait at least",
                    "minutes between each collection")
            .enabledWhile(kMultiFetchCollection.name, "DynamicCheck"),
    };
    return table;
}

std::span<const Binding> miscGuiBindings() {
    // The two drop-downs take their values from kSessionWindowStates and kConsoleWindowStates.
    // afterGap is set on the first number field and on the first drop-down.
    static const Binding table[] = {
        checkBox(Setting::SpecialUseSmallFont, "Use a &small font in the console window"),
        checkBox(Setting::SpecialClearCountsAtStartup,
                 "&Clear the message counts when the server starts"),
        checkBox(Setting::SpecialUseTaskBar, "Show the server in the &task bar"),
        checkBox(Setting::SpecialSortDomainList, "S&ort the domain list"),
        checkBox(Setting::CompositeWndAlwaysOnTop, "Keep the console window on to&p"),
        checkBox(Setting::CompositeWndSaveLayout, "&Remember the layout of the console's panes"),
        numberField(Setting::SpecialMaxAccountsInListBox, "Most accounts shown in the account list")
            .afterGap(),
        numberField(Setting::SpecialMaxRouterLines, "Most lines kept in the router window"),
        numberField(Setting::SpecialMaxSessionLines, "Most lines kept in a session window"),
        numberField(Setting::SpecialMaxToolWndNodes, "Most entries shown in the tool window"),
        dropDown(Setting::DomainStartSessions, "Session &windows start", kSessionWindowStates)
            .afterGap(),
        dropDown(Setting::DomainStartTervane, "The console window st&arts", kConsoleWindowStates),
    };
    return table;
}

bool miscHeadersRules(BindingRecord& record, Prompter& prompter) {
    // Needs a colon followed by a space somewhere in the text: "Precedence: bulk" passes, while
    // "Precedence:bulk" and an empty field get the message and false.
    if (record.text("BulkMailHeader").find(": ") == std::string::npos) {
        prompter.inform(
            "You must specify a header and a value such as 'Precedence: bulk'.\r\n\r\nClick 'Ok' "
            "to continue");
        return false;
    }
    return true;
}

bool miscSystemRules(BindingRecord& record, Prompter& prompter) {
    // The checks stop at the first failure, so a bad alias is reported before a bad extension, and
    // the character set is filled in only when both pass. An empty alias passes, as it has no '@'.
    if (record.text("TervaneSystemAlias").find('@') != std::string::npos) {
        prompter.inform(
            "Please specify only the mailbox portion (no '@' sign and no domain).\r\n\r\nClick "
            "'Ok' to continue");
        return false;
    }
    // An empty extension fails too, since it does not start with '.', while ".txt" passes.
    if (!record.text("DefaultAttExt").starts_with('.')) {
        prompter.inform(
            "The default extension must start with a '.' char.\r\n\r\nClick 'Ok' to continue");
        return false;
    }
    // Only an empty value is replaced; a value of blanks is kept as typed.
    if (record.text("CharSet").empty()) record.setText("CharSet", "US-ASCII");
    return true;
}

}  // namespace tv
