/*
 * Describes the primary domain's setting pages as static binding tables, one per page, each tying
 * a setting to its label and control. It also holds the rule functions that check a page's record
 * before it is accepted. Each table is built on the first call and returned as a span over a
 * static array that lives for the rest of the program. The rule functions read the record by key
 * name and may correct it in place: clearing the gateway, filling the IP, turning dequeue off or
 * resetting the frequency. They return false after the prompter has told the user why.
 * `domainIspRules` also keeps state in `PrimaryNameCheck`, so a confirmed rename is asked about
 * only once.
 */
#include "editors/domains/primary_domain_pages.h"

#include "common/ipv4.h"
#include "common/strings.h"
#include "platform/file_names.h"
#include "store/domain_keys.h"

#include <algorithm>

namespace tv {

namespace {

constexpr std::string_view kSecondsToWait = "Wait";
constexpr std::string_view kDaysOrNever = "days (0 = never)";
constexpr std::string_view kSuspendFor =
    "While this process is executing, the server should suspend all operations for:";
constexpr std::string_view kDefaultPort = "(default = 25)";
constexpr std::string_view kLoopback = "127.0.0.1";

// These serve both as values of the delivery radio group and as names in `deliveryFlags`, which
// ties each choice to its setting.
constexpr std::string_view kSpoolAll = "SpoolAllMail";
constexpr std::string_view kSpoolUndeliverable = "SpoolUndeliverableMail";

// Only the first two choices have a flag in `deliveryFlags`.
constexpr Choice kDeliveryChoices[] = {
    {kSpoolAll, "&Send every outbound email message to this host"},
    {kSpoolUndeliverable, "S&end only undeliverable outbound mail to this host"},
    {kDirectDelivery, "A&ttempt to send all mail direct without using an intermediate host"},
};

// The two choosers differ only in their accelerator letter, so the local and remote Browse buttons
// on one page get distinct shortcuts.
constexpr FileChooser kLocalProgram{"&Browse", "Select Program",
                                    "Programs (*.EXE);;All Files (*.*)"};
constexpr FileChooser kRemoteProgram{"Bro&wse", "Select Program",
                                     "Programs (*.EXE);;All Files (*.*)"};

// Only space and tab count here; other control characters are left to the file-name check that
// follows in `domainIspRules`.
bool holdsBlank(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

}  // namespace

// Pairs each delivery choice that has its own setting with that setting.
std::vector<FlagChoice> deliveryFlags() {
    return {{kSpoolAll, Setting::DomainSpoolAllMail},
            {kSpoolUndeliverable, Setting::DomainSpoolUndeliverableMail}};
}

// The delivery radio group has an empty label; `afterGap` sets the gateway field apart from the
// name and IP fields above it.
std::span<const Binding> domainIspBindings() {
    static const Binding table[] = {
        textField(Setting::DomainDomainName, "&Domain name"),
        textField(Setting::DomainHeloDomainName, "&HELO domain"),
        textField(Setting::DomainMachineName, "&Machine name"),
        textField(Setting::DomainDomainIP, "D&omain IP"),
        checkBox(Setting::DomainBindToIP, "&Bind listening sockets to this IP only"),
        textField(Setting::DomainGatewayName, "ISP or smart host's IP or domain name").afterGap(),
        radioGroup(kDelivery, "", kDeliveryChoices),
    };
    return table;
}

// Four ports are shown and never changed here: the SSL ports, which TLS makes unused, and the
// port this program reaches the server on, which an update could otherwise cut off.
std::span<const Binding> portsBindings() {
    // In the LDAP label, "&&" shows a literal ampersand in Qt rather than marking an accelerator.
    static const Binding table[] = {
        numberField(Setting::PortsSMTPIn, "Listen for inbound SMTP events on this TCP port"),
        numberField(Setting::PortsSMTPOut, "Create outbound SMTP events using this TCP port"),
        numberField(Setting::PortsODMR, "Listen for inbound ODMR events on this TCP port"),
        numberField(Setting::PortsSSLSMTP, "SSL port for SMTP (not used when TLS is active)")
            .shownDisabled(),
        numberField(Setting::PortsPOPIn, "Listen for inbound POP events on this TCP port"),
        numberField(Setting::PortsPOPOut, "Create outbound POP events using this TCP port"),
        numberField(Setting::PortsSSLPOP, "SSL port for POP (not used when TLS is active)")
            .shownDisabled(),
        numberField(Setting::PortsIMAPIn, "Listen for inbound IMAP events on this TCP port"),
        numberField(Setting::PortsSSLIMAP, "SSL port for IMAP (not used when TLS is active)")
            .shownDisabled(),
        numberField(Setting::PortsDNS, "Query DNS servers using this UDP port"),
        numberField(Setting::PortsLDAP, "LDAP port for database && address book posting"),
        numberField(Setting::PortsTVConfig, "Listen for TVConfig connections on this TCP port")
            .shownDisabled(),
    };
    return table;
}

std::span<const Binding> dnsBindings() {
    // The backup server field has no label of its own; the "Primary/Backup" label before it names
    // both servers.
    static const Binding table[] = {
        checkBox(Setting::DomainUseInternalDNSServer,
                 "&Try to use DNS servers defined in Windows TCP/IP settings"),
        textField(Setting::DomainDNSServer, "Primary/Backup DNS server IP"),
        textField(Setting::DomainBackupDNSServer, ""),
        numberField(Setting::SpecialMaxDNSLookupAttempts,
                    "Retry failed lookup attempts this many times"),
        checkBox(Setting::DomainNextMXOnError,
                 "&Send message to next MX host when an SMTP error occurs")
            .afterGap(),
        checkBox(Setting::DomainImmediateReturn,
                 "&Immediately return mail when DNS says domain does not exist"),
        checkBox(Setting::DomainAbortOn5xxError,
                 "A&bort delivery if MX returns 5XX after RCPT command"),
        checkBox(Setting::DomainUseMXRecords,
                 "&Query DNS servers for 'MX' records when delivering mail"),
        checkBox(Setting::DomainUseMXARecords,
                 "&Use 'A' record IP addresses found within 'MX' record packets"),
    };
    return table;
}

// "I&MAP NOOP" would share its letter with "&MX DNS server responses": the NOOP box takes N.
std::span<const Binding> timersBindings() {
    // Hop counts are limited to 1–100, as the label says. The latency slider runs from 0 to 250,
    // and its caption puts the value in place of "%d".
    static const Binding table[] = {
        numberField(Setting::TimeoutsConnect, kSecondsToWait,
                    "seconds for &sockets to connect before giving up"),
        numberField(Setting::TimeoutsProtocol, kSecondsToWait,
                    "seconds for &protocol dialog to start before giving up"),
        numberField(Setting::TimeoutsDNS, kSecondsToWait, "seconds for &MX DNS server responses"),
        numberField(Setting::TimeoutsARecord, kSecondsToWait,
                    "seconds for A-&Record DNS server responses"),
        numberField(Setting::TimeoutsTCP, "SM&TP and POP sessions timeout after",
                    "inactive minutes"),
        numberField(Setting::TimeoutsIMAP, "&IMAP sessions timeout after", "inactive minutes"),
        checkBox(Setting::SpecialIMAPNoopTimeout,
                 "IMAP &NOOP and IDLE commands trigger 1 minute inactivity timeout"),
        numberField(Setting::DomainMaxMessageHops, "Maximum message &hop count (1-100)")
            .range(1, 100),
        slider(Setting::TimeoutsLatency,
               "Millisecond delay between POP/IMAP/SMTP commands (0 = no delay)", 0, 250,
               "Latency - %d Milliseconds"),
    };
    return table;
}

std::span<const Binding> sessionsBindings() {
    // The last field's note says 0 means no limit.
    static const Binding table[] = {
        numberField(Setting::SessionsMaxOutboundSMTP, "Maximum concurrent SMTP outbound sessions"),
        numberField(Setting::SessionsMaxInboundSMTP, "Maximum concurrent SMTP inbound sessions"),
        numberField(Setting::SessionsMaxOutboundPOP, "Maximum concurrent POP outbound sessions"),
        numberField(Setting::SessionsMaxInboundPOP, "Maximum concurrent POP inbound sessions"),
        numberField(Setting::SessionsMaxIMAP, "Maximum concurrent IMAP sessions"),
        numberField(Setting::SessionsMaxSentPerThread,
                    "Max SMTP outbound messages spooled per session", "(0 = no limit)"),
    };
    return table;
}

// A wait of -1 suspends the server until the program ends.
std::span<const Binding> preProcessingBindings() {
    // The upper bound 999999999 keeps the wait within nine digits.
    static const Binding table[] = {
        fileField(Setting::PrepostLocalProcess,
                  "Just before processing the local mail queue run this program:", kLocalProgram),
        numberField(Setting::PrepostLocalWait, kSuspendFor, "seconds.").range(-1, 999999999),
        checkBox(Setting::PrepostLocalDontExecute, "&Don't execute when queue is empty"),
        checkBox(Setting::PrepostLocalForceTerminate, "&Force process to terminate"),
        checkBox(Setting::PrepostLocalHideWindow, "&Run process in a hidden window"),
        fileField(Setting::PrepostRemoteProcess,
                  "Just before processing the remote mail queue run this program:", kRemoteProgram)
            .afterGap(),
        numberField(Setting::PrepostRemoteWait, kSuspendFor, "seconds.").range(-1, 999999999),
        checkBox(Setting::PrepostRemoteDontExecute, "Don't &execute when queue is empty"),
        checkBox(Setting::PrepostRemoteForceTerminate, "Force &process to terminate"),
        checkBox(Setting::PrepostRemoteHideWindow, "R&un process in a hidden window"),
    };
    return table;
}

std::span<const Binding> archivalBindings() {
    // Each indented control is tied by the key name "KeepArchiveCopy", which `archivalRules` also
    // reads; renaming that key means changing both.
    static const Binding table[] = {
        checkBox(Setting::SpecialKeepArchiveCopy, "A&rchive a copy of all inbound/outbound mail"),
        textField(Setting::SpecialArchiveRecipient,
                  "Send a copy of every inbound/outbound email to these addresses:")
            .indented(1)
            .enabledWhile("KeepArchiveCopy"),
        checkBox(Setting::SpecialArchiveListMail,
                 "&Include Tervane mailing list messages in the archive also")
            .indented(1)
            .enabledWhile("KeepArchiveCopy"),
        checkBox(Setting::SpecialArchiveMultiFetchMail,
                 "Include &MultiFetch collected mail in the archive also")
            .indented(1)
            .enabledWhile("KeepArchiveCopy"),
        checkBox(Setting::SpecialLabelArchiveCopy,
                 "&Label archive messages with \"(Archive Copy)\" in message subject")
            .indented(1)
            .enabledWhile("KeepArchiveCopy"),
    };
    return table;
}

std::span<const Binding> unknownMailBindings() {
    // The three disposition boxes are independent check boxes, not a radio group. The advanced
    // fields are tied to "UuEnableAdvanced", the same flag that `unknownMailRules` tests.
    static const Binding table[] = {
        checkBox(Setting::DomainRouteBack, "&Route message back to sender"),
        checkBox(Setting::DomainSendToPostmaster, "&Send message to the \"Postmaster\" user"),
        checkBox(Setting::DomainSendToBad, "&Place message in bad message directory"),
        checkBox(Setting::DomainUuEnableAdvanced, "&Enable advanced options").afterGap(),
        textField(Setting::DomainUuHost, "Send the message to this host")
            .indented(1)
            .enabledWhile("UuEnableAdvanced"),
        textField(Setting::DomainUuAddress, "Use this address in SMTP envelope")
            .indented(1)
            .enabledWhile("UuEnableAdvanced"),
        numberField(Setting::DomainUuPort, "Use this TCP port", kDefaultPort)
            .indented(1)
            .enabledWhile("UuEnableAdvanced"),
    };
    return table;
}

std::span<const Binding> dequeueBindings() {
    // The frequency field accepts −9 to 99, though the label offers 0 as "every time";
    // `dequeueRules` turns any negative value into 0.
    static const Binding table[] = {
        checkBox(Setting::DequeueEnableDequeue, "&Signal ISP to dequeue waiting mail"),
        numberField(Setting::DequeueFrequency, "Send signal once every",
                    "times remote mail is processed (0=every time)")
            .range(-9, 99)
            .indented(1)
            .enabledWhile("EnableDequeue"),
        textField(Setting::DequeueHost, "Send signal to this host")
            .indented(1)
            .enabledWhile("EnableDequeue"),
        numberField(Setting::DequeuePort, "Using this TCP port", kDefaultPort)
            .indented(1)
            .enabledWhile("EnableDequeue"),
        textField(Setting::DequeueDequeueString, "Send this string to host")
            .indented(1)
            .enabledWhile("EnableDequeue"),
        checkBox(Setting::DequeueDequeueAfterHelo,
                 "S&end ESMTP \"EHLO\" before transmitting string to host")
            .indented(1)
            .enabledWhile("EnableDequeue"),
        checkBox(Setting::SpecialHideDequeueSessions,
                 "&Hide dequeue session windows while they are in progress")
            .afterGap(),
    };
    return table;
}

std::span<const Binding> pruningBindings() {
    // These are the same four pruning options that a secondary domain row carries.
    static const Binding table[] = {
        numberField(kDomainMaxInactive, "Automatically delete account if inactive for",
                    kDaysOrNever),
        numberField(kDomainMaxMessageAge, "Delete messages older than", kDaysOrNever),
        numberField(kDomainMaxDeletedIMAPMessageAge, "Purge deleted IMAP messages older than",
                    kDaysOrNever),
        checkBox(kDomainRecurseIMAP, "Delete old messages from IMAP folders as well"),
    };
    return table;
}

// The checks run in order: empty name, blanks, unsafe file name, then a rename check against the
// stored name and the already agreed one, ignoring case. Last come the gateway and the IP.
// Example: the stored name is "a.com" and the user enters "b.com" and confirms, but the gateway is
// empty, so the record is refused. After the gateway is filled, "b.com" equals `agreed`, and
// neither the in-use check nor the question runs again.
bool domainIspRules(BindingRecord& record, Prompter& prompter, PrimaryNameCheck& names) {
    const std::string name = record.text("DomainName");
    if (name.empty()) {
        prompter.inform(
            "You must specify a domain name for the mail server to use.\r\n\r\nClick 'Ok' to "
            "continue");
        return false;
    }
    if (holdsBlank(name)) {
        prompter.inform(
            "That is an invalid domain name.  Domain names can't contains spaces.\r\n\r\nClick OK "
            "to continue");
        return false;
    }
    // The name becomes part of list file names and of a section name of the domains file.
    if (!isSafeFileStem(name)) {
        prompter.inform(
            "That is an invalid domain name.  Domain names can't contain '/', '\\', '..' or "
            "control characters.\r\n\r\nClick OK to continue");
        return false;
    }
    if (!equalsNoCase(name, names.stored) && !equalsNoCase(name, names.agreed)) {
        if (names.inUse(name)) {
            prompter.inform(
                "That domain name is already in use.  It might be a secondary domain, a gateway, "
                "or a LAN domain.");
            return false;
        }
        if (!prompter.ask(
                "You have changed the primary domain name.  Tervane will need to update several "
                "files including the account database in order for this change to take effect. "
                "These updates could take from a few seconds to several minutes depending on the "
                "speed of your computer and the number of accounts you have defined.\r\n\r\nIs it "
                "ok to make these changes now?"))
            return false;
        names.agreed = name;
    }
    // Direct delivery needs no gateway. With that choice the gateway is cleared, so the setting
    // does not keep a host the user gave for the other choices.
    const bool direct = record.text(kDelivery.name) == kDirectDelivery;
    if (!direct && record.text("GatewayName").empty()) {
        prompter.inform(
            "You must specify an email gateway host name for the server to use.\r\n\r\nClick "
            "'Ok' to continue");
        return false;
    }
    if (direct) record.setText("GatewayName", "");
    // An empty domain IP becomes the loopback address 127.0.0.1.
    if (record.text("DomainIP").empty()) record.setText("DomainIP", std::string(kLoopback));
    return true;
}

// When the internal DNS servers are chosen, neither address is checked at all. Otherwise the
// primary server is required and the backup is optional, but any address given must parse as IPv4.
bool dnsRules(BindingRecord& record, Prompter& prompter) {
    if (record.flag("UseInternalDNSServer")) return true;
    if (record.text("DNSServer").empty()) {
        prompter.inform(
            "You must specify the IP address of your DNS server.  If you are unsure of this "
            "information contact your ISP or email administrator.");
        return false;
    }
    for (const char* server : {"DNSServer", "BackupDNSServer"}) {
        const std::string& ip = record.text(server);
        if (!ip.empty() && !parseIpv4(ip)) {
            prompter.inform(
                "DNS server values must be IP addresses of the form aaa.bbb.ccc.ddd.\r\n\r\nClick "
                "'Ok' to continue.");
            return false;
        }
    }
    return true;
}

bool archivalRules(BindingRecord& record, Prompter& prompter) {
    // Trimming means a recipient of only whitespace counts as empty.
    if (record.flag("KeepArchiveCopy") && trim(record.text("ArchiveRecipient")).empty()) {
        prompter.inform("You must specify an email address to send the archival copy to.");
        return false;
    }
    return true;
}

// `thisServer` lists names of this server. Empty names are skipped so that an empty host never
// matches one. The host is trimmed and compared ignoring case, so an empty host with the advanced
// options on is accepted.
bool unknownMailRules(BindingRecord& record, Prompter& prompter,
                      const std::vector<std::string>& thisServer) {
    if (!record.flag("UuEnableAdvanced")) return true;
    const std::string host = trim(record.text("UuHost"));
    const bool loop = std::any_of(thisServer.begin(), thisServer.end(), [&](const std::string& n) {
        return !n.empty() && equalsNoCase(n, host);
    });
    if (loop) {
        prompter.inform(
            "You can't forward unknown user mail back to this server.  It would create a mail "
            "loop.  Please change the host you are sending unknown user mail to in the Advanced "
            "Options controls.\r\n\r\nClick 'Ok' to continue");
        return false;
    }
    return true;
}

bool dequeueRules(BindingRecord& record, Prompter& prompter, bool authInUse) {
    if (!record.flag("EnableDequeue")) return true;
    // A dequeue with no host is turned off silently instead of being refused.
    if (record.text("Host").empty()) {
        record.setFlag("EnableDequeue", false);
        return true;
    }
    if (record.number("Frequency") < 0) record.setText("Frequency", "0");
    // A dequeue string starting with "ATRN" is refused unless `authInUse` says an authenticated
    // logon is in use.
    if (record.text("DequeueString").starts_with("ATRN") && !authInUse) {
        prompter.inform("ATRN requires an authenticated logon.\r\n\r\nClick OK to continue");
        return false;
    }
    return true;
}

std::string ldapCommandLine(std::string_view port) {
    return "-h ldap://:" + std::string(port);
}

}  // namespace tv
