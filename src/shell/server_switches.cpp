/*
 * Holds one table row per ServerSwitch, tying each switch to its log name, command, session mode,
 * stored setting and optional installed setting. switchDef indexes the table by the enum value,
 * while switchOfCommand searches it row by row for a command. readServerSwitches reads each switch
 * as on only when its server is installed and its enable setting is true.
 */
#include "shell/server_switches.h"

#include <algorithm>

#include "shell/command_table.h"
#include "store/key_store.h"
#include "store/settings.h"

namespace tv {

namespace {

// Rows must follow the ServerSwitch enumerators: switchDef uses the enum value as the index, so
// DomainFetch (8) reads the ninth row.
const std::array<SwitchDef, kServerSwitchCount> kSwitches = {{
    {ServerSwitch::Smtp, "SMTP server(s)", cmd::ToggleSmtp, SessionMode::ToggleSmtp,
     Setting::TransferEnableSmtpServer, std::nullopt},
    {ServerSwitch::Pop, "POP server(s)", cmd::TogglePop, SessionMode::TogglePop,
     Setting::TransferEnablePOP3Server, std::nullopt},
    {ServerSwitch::Imap, "IMAP server(s)", cmd::ToggleImap, SessionMode::ToggleImap,
     Setting::TransferEnableImapServer, std::nullopt},
    {ServerSwitch::Ldap, "LDAP server(s)", cmd::ToggleLdap, SessionMode::ToggleLdap,
     Setting::TransferEnableLDAPServer, Setting::TransferLDAPServerInstalled},
    {ServerSwitch::AntiVirus, "AntiVirus server", cmd::ToggleAntivirus,
     SessionMode::ToggleAntivirus, Setting::TransferEnableDKAVServer,
     Setting::TransferDKAVServerInstalled},
    {ServerSwitch::MultiFetch, "MultiFetch server", cmd::ToggleMultiFetch,
     SessionMode::ToggleMultiFetch, Setting::TransferEnableMultifetchServer, std::nullopt},
    {ServerSwitch::Helmweb, "Helmweb server", cmd::ToggleHelmweb, SessionMode::ToggleHelmweb,
     Setting::TransferEnableHelmwebServer, Setting::TransferHelmwebInstalled},
    {ServerSwitch::Quillweb, "Quillweb server", cmd::ToggleQuillweb, SessionMode::ToggleQuillweb,
     Setting::TransferEnableQuillwebServer, std::nullopt},
    {ServerSwitch::DomainFetch, "DomainFetch server", cmd::ToggleDomainFetch,
     SessionMode::ToggleDomainFetch, Setting::DomainFetchUseDomainFetch, std::nullopt},
}};

}  // namespace

const std::array<SwitchDef, kServerSwitchCount>& switchTable() {
    return kSwitches;
}

const SwitchDef& switchDef(ServerSwitch which) {
    return kSwitches[static_cast<std::size_t>(which)];
}

std::optional<ServerSwitch> switchOfCommand(int command) {
    const auto found = std::find_if(kSwitches.begin(), kSwitches.end(),
                                    [command](const SwitchDef& s) { return s.command == command; });
    // A command that no row holds gives none.
    if (found == kSwitches.end()) return std::nullopt;
    return found->which;
}

ServerSwitches readServerSwitches(KeyStore& store) {
    ServerSwitches switches;
    Settings settings(store);
    for (const SwitchDef& s : kSwitches)
        switches[s.which] = serverInstalled(store, s.installed) && settings.getBool(s.setting);
    return switches;
}

bool serverInstalled(KeyStore& store, std::optional<Setting> installed) {
    // No installed setting means the server counts as installed; otherwise that setting's boolean
    // decides.
    return !installed || Settings(store).getBool(*installed);
}

}  // namespace tv
