/*
 * Declares the controls of each gateway page and of the automatic creation page as static binding
 * tables, together with the rules each page runs on its record before accepting it. A rules
 * function returns false after telling the user why. It may first correct the record: adding a
 * trailing backslash, filling in defaults, turning AUTH off, or moving an address typed as a host.
 * Each table is built once and returned as a span over static storage.
 */
#include "editors/gateways/gateway_pages.h"

#include "common/strings.h"
#include "platform/file_names.h"
#include "shell/entry_list_box.h"
#include "store/gateways.h"
#include "store/multi_string.h"

namespace tv {

namespace {

// The stored value of each choice is the name of the gateway constant; the ETRN rules compare the
// record's text with that name.
constexpr Choice kSpoolChoices[] = {
    {gateway::kUseSpecificHost.name, "&Spool all mail to this host"},
    {gateway::kUseAnyHost.name, "Spool all &mail to IP of machine making ETRN request"},
};

constexpr Choice kIpAnswers[] = {
    {gateway::kHonorIps.name, "&Honor ETRN/ATRN requests from these IP's"},
    {gateway::kIgnoreIps.name, "&Ignore ETRN/ATRN requests from these IP's"},
};

// Each IP typed into the list is checked by gatewayIpChecks, and refusals go to this prompter.
EntryListRules ipListRules(Prompter& prompter) {
    return {gatewayIpChecks(), &prompter, true, true, false};
}

// Entries are limited to kGatewayIpMaxLen characters.
constexpr EntryListTexts kIpTexts{"Add new IP - Wildcards (192.168.0.*) ok.", "&Add", "&Remove",
                                  static_cast<int>(kGatewayIpMaxLen), ipListRules};

// Refuses spaces, '@' and square brackets, and anything isSafeFileStem rejects, since the name
// serves both as a section name and in file paths.
bool isLegalGatewayName(std::string_view name) {
    return name.find_first_of(" [@]") == std::string_view::npos && isSafeFileStem(name);
}

}  // namespace

std::span<const Binding> gatewaySpecificsBindings() {
    static const Binding table[] = {
        textField(gateway::kName, "Gateway &domain name"),
        textField(gateway::kMessages, "Place message files for all users of this domain here"),
        checkBox(gateway::kAutoExtract, "Automatically &extract embedded attachments"),
        checkBox(gateway::kAutoSpool,
                 "Deliver messages at each scheduled remote mail processing interval"),
        dropDown(gateway::kMbf, "Apply this MBF file to incoming messages",
                 ChoiceList::StorageFormats),
    };
    return table;
}

bool gatewaySpecificsRules(BindingRecord& record, Prompter& prompter, const GatewayNames& names) {
    const std::string name = record.text(gateway::kName.name);
    // An empty name is accepted and clears the directory, so a page without a gateway name stores
    // no directory.
    if (name.empty()) {
        record.setText(gateway::kMessages.name, "");
        return true;
    }
    // The name becomes a section name of the gateway file and part of server paths.
    if (!isLegalGatewayName(name)) {
        prompter.inform(kIllegalGatewayName);
        return false;
    }
    // The checks run in order: legal characters, not a local domain, not another gateway's
    // section. The first failure stops with its message.
    if (names.isLocal(name)) {
        prompter.inform(kGatewayNameInUse);
        return false;
    }
    // Another gateway's section would take this one's keys.
    if (!equalsNoCase(name, names.loaded) && names.isGateway(name)) {
        prompter.inform(kGatewayExists);
        return false;
    }
    std::string directory = record.text(gateway::kMessages.name);
    if (directory.empty()) {
        prompter.inform(kNoGatewayDirectory);
        return false;
    }
    // A directory without a trailing backslash gets one: "D:\gw" is stored as "D:\gw\".
    if (!directory.ends_with('\\')) record.setText(gateway::kMessages.name, directory + '\\');
    return true;
}

std::span<const Binding> gatewayEtrnBindings() {
    static const Binding table[] = {
        checkBox(gateway::kEnableETRN, "Respond to ESMTP &ETRN requests made for this domain"),
        radioGroup(gateway::kSpoolTo, "", kSpoolChoices).indented(1),
        textField(gateway::kETRNHost, "Host")
            .indented(2)
            .enabledWhile(gateway::kSpoolTo.name, gateway::kUseSpecificHost.name),
        checkBox(gateway::kTreatAsForeign,
                 "If the domain listed above is local treat it as if it were foreign.")
            .indented(2)
            .enabledWhile(gateway::kSpoolTo.name, gateway::kUseSpecificHost.name),
        numberField(gateway::kETRNPort, "Use this port when spooling mail").indented(1),
        radioGroup(gateway::kIpAnswer, "", kIpAnswers).afterGap(),
        entryList(gateway::kIps, "", kIpTexts),
    };
    return table;
}

std::vector<EntryRule> gatewayIpChecks() {
    // An entry is accepted when it has exactly three dots: "192.168.0.*" passes, and "192.168.*"
    // is refused.
    return {{[](std::string_view text) { return countChar(text, '.') == 3; },
             std::string(kNotAnEtrnIp)}};
}

bool gatewayEtrnRules(BindingRecord& record, Prompter& prompter, std::string_view primaryDomain) {
    // The host is required only when ETRN is on and mail goes to a specific host, and it may not
    // equal the primary domain, ignoring case.
    if (record.flag(gateway::kEnableETRN.name) &&
        record.text(gateway::kSpoolTo.name) == gateway::kUseSpecificHost.name) {
        const std::string& host = record.text(gateway::kETRNHost.name);
        if (host.empty()) {
            prompter.inform(
                "You must supply the name of an SMTP smart host in order to use the \"Spool all "
                "mail to this host\" option.\r\n\r\nClick 'Ok' to continue");
            return false;
        }
        if (equalsNoCase(host, primaryDomain)) {
            prompter.inform(
                "The host you specify must be different than your primary domain name or a mail "
                "loop will result.\r\n\r\nClick 'Ok' to continue");
            return false;
        }
    }
    // An empty IP list becomes the single any-IP entry, with the answer set to honour, so the
    // gateway answers ETRN requests from any IP.
    if (splitMultiString(record.text(gateway::kIps.name)).empty()) {
        const std::string any[] = {std::string(kAnyIp)};
        record.setText(gateway::kIps.name, joinMultiString(any));
        record.setText(gateway::kIpAnswer.name, std::string(gateway::kHonorIps.name));
    }
    // An empty port takes the binding's default.
    if (record.text(gateway::kETRNPort.name).empty())
        record.setText(gateway::kETRNPort.name, std::string(gateway::kETRNPort.def));
    return true;
}

std::span<const Binding> gatewayAuthBindings() {
    static const Binding table[] = {
        checkBox(gateway::kUseAUTH, "Dequeuing mail requires authentication"),
        checkBox(gateway::kEnableATRN,
                 "Respond to ESMTP ATRN commands for this domain (requires AUTH)"),
        checkBox(gateway::kAUTHAlwaysValid,
                 "Authenticated requests are valid regardless of connecting IP"),
        passwordField(gateway::kSharedSecret, "AUTH shared secret"),
    };
    return table;
}

bool gatewayAuthRules(BindingRecord& record, Prompter& prompter) {
    // AUTH without a shared secret is turned off first, without a message. ATRN with an empty
    // secret is therefore refused even when AUTH was ticked.
    if (record.flag(gateway::kUseAUTH.name) && record.text(gateway::kSharedSecret.name).empty())
        record.setFlag(gateway::kUseAUTH.name, false);
    if (record.flag(gateway::kEnableATRN.name) && !record.flag(gateway::kUseAUTH.name)) {
        prompter.inform(
            "ATRN requires that the AUTH command be active.  Please provide a valid shared secret "
            "and enable AUTH support.\r\n\r\nClick 'Ok' to continue.");
        return false;
    }
    return true;
}

std::span<const Binding> gatewayForwardingBindings() {
    static const Binding table[] = {
        checkBox(gateway::kForwardToHost, "&Forward mail to this host"),
        textField(gateway::kForwardHost, "Host")
            .indented(1)
            .enabledWhile(gateway::kForwardToHost.name),
        checkBox(gateway::kForwardToAddress, "F&orward mail to this address"),
        textField(gateway::kForwardAddress, "Address")
            .indented(1)
            .enabledWhile(gateway::kForwardToAddress.name),
        textField(gateway::kForwardAs, "Use this address in SMTP envelope").afterGap(),
        numberField(gateway::kForwardPort, "Forward mail using this TCP port", "(default = 25)"),
        checkBox(gateway::kKeepLocalCopy, "&Retain a local copy of all forwarded messages"),
    };
    return table;
}

bool gatewayForwardingRules(BindingRecord& record, Prompter& prompter) {
    if (record.flag(gateway::kForwardToHost.name)) {
        const std::string host = record.text(gateway::kForwardHost.name);
        if (host.empty()) {
            prompter.inform("You must specify a host to forward mail to.");
            return false;
        }
        // An address typed as the host: forward to that address instead.
        if (host.find('@') != std::string::npos) {
            record.setFlag(gateway::kForwardToHost.name, false);
            record.setFlag(gateway::kForwardToAddress.name, true);
            record.setText(gateway::kForwardAddress.name, host);
            record.setText(gateway::kForwardHost.name, "");
        }
    }
    if (record.flag(gateway::kForwardToAddress.name) &&
        record.text(gateway::kForwardAddress.name).empty()) {
        prompter.inform("You must specify an address to forward mail to.");
        return false;
    }
    return true;
}

std::span<const Binding> gatewayQuotasBindings() {
    static const Binding table[] = {
        checkBox(gateway::kApplyQuotas, "&This gateway must observe these quota settings"),
        numberField(gateway::kMaxMessageCount, "Maximum number of messages stored at once")
            .indented(1),
        numberField(gateway::kMaxDiskSpace, "Maximum disk space allowed", "KB").indented(1),
        checkBox(gateway::kSendWarning,
                 "Place a warning message in gateway mail directory when over quota")
            .afterGap(),
        textField(gateway::kSendWarningTo, "Address warning message to").indented(1),
        textField(gateway::kSendWarningFrom, "Address warning message from").indented(1),
    };
    return table;
}

bool gatewayQuotasRules(BindingRecord& record, Prompter& prompter) {
    // The warning needs both addresses; while it is on, either address being empty refuses the
    // page.
    if (record.flag(gateway::kSendWarning.name) &&
        (record.text(gateway::kSendWarningTo.name).empty() ||
         record.text(gateway::kSendWarningFrom.name).empty())) {
        prompter.inform(
            "You must specify valid email addresses in the controls on this screen in order to "
            "place a warning message into the gateway's mailbox.\r\n\r\nClick 'Ok' to continue");
        return false;
    }
    return true;
}

std::span<const Binding> autoGatewayBindings() {
    static constexpr std::string_view kOn = "AutoGatewayCreate";
    // Every dependent control is enabled only while the AutoGatewayCreate key is set. For the
    // confirmation time, values below one are replaced by the default.
    static const Binding table[] = {
        checkBox(Setting::DomainAutoGatewayCreate,
                 "A&utomatically create domain gateways based on DNS lookup results"),
        checkBox(Setting::DomainAutoGatewayExcludeLocals,
                 "Don't create domain gateways when sender of message is a local user")
            .indented(1)
            .enabledWhile(kOn),
        checkBox(Setting::DomainConfirmAutoCreatedGateways,
                 "&Require confirmation before rendering the gateway active")
            .indented(1)
            .enabledWhile(kOn),
        textField(Setting::SpecialGatewayConfRecipient, "Send creation confirmation message to")
            .indented(2)
            .enabledWhile(kOn),
        numberField(Setting::TimeoutsGWConfTimeToLive, "Confirmation must be received within",
                    "minutes")
            .corrected(Correction::BelowOneIsDefault)
            .indented(2)
            .enabledWhile(kOn),
        checkBox(Setting::DomainAutoSpoolCreatedGateways,
                 "&Deliver gateway's mail to higher MX hosts at each queue run")
            .indented(1)
            .enabledWhile(kOn),
        dropDown(Setting::SpecialDefGatewayPattern, "Use this gateway as a pattern",
                 ChoiceList::Gateways)
            .orNone()
            .indented(1)
            .enabledWhile(kOn),
    };
    return table;
}

bool autoGatewayRules(BindingRecord& record, Prompter& prompter) {
    // The rules read the record by key strings, so these must match the keys the bindings use. A
    // recipient is required only when creation and confirmation are both on.
    if (record.flag("AutoGatewayCreate") && record.flag("ConfirmAutoCreatedGateways") &&
        record.text("GatewayConfRecipient").empty()) {
        prompter.inform(
            "You must supply an email address in order to use the confirmation feature.");
        return false;
    }
    return true;
}

}  // namespace tv
