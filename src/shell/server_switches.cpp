#include "shell/server_switches.h"

#include <algorithm>

#include "shell/command_table.h"
#include "store/file_ids.h"
#include "store/key_store.h"

namespace tv {

namespace {

constexpr int kDomainFetchFile = 41;

const std::array<SwitchDef, kServerSwitchCount> kSwitches = {{
    {ServerSwitch::Smtp, cmd::ToggleSmtp, SessionMode::ToggleSmtp, "Transfer", "EnableSmtpServer",
     fileid::kMain, true, ""},
    {ServerSwitch::Pop, cmd::TogglePop, SessionMode::TogglePop, "Transfer", "EnablePOP3Server",
     fileid::kMain, true, ""},
    {ServerSwitch::Imap, cmd::ToggleImap, SessionMode::ToggleImap, "Transfer", "EnableImapServer",
     fileid::kMain, true, ""},
    {ServerSwitch::Ldap, cmd::ToggleLdap, SessionMode::ToggleLdap, "Transfer", "EnableLDAPServer",
     fileid::kMain, true, "LDAPServerInstalled"},
    {ServerSwitch::AntiVirus, cmd::ToggleAntivirus, SessionMode::ToggleAntivirus, "Transfer",
     "EnableDKAVServer", fileid::kMain, true, "DKAVServerInstalled"},
    {ServerSwitch::MultiFetch, cmd::ToggleMultiFetch, SessionMode::ToggleMultiFetch, "Transfer",
     "EnableMultifetchServer", fileid::kMain, true, ""},
    {ServerSwitch::Helmweb, cmd::ToggleHelmweb, SessionMode::ToggleHelmweb, "Transfer",
     "EnableHelmwebServer", fileid::kMain, true, "HelmwebInstalled"},
    {ServerSwitch::Quillweb, cmd::ToggleQuillweb, SessionMode::ToggleQuillweb, "Transfer",
     "EnableQuillwebServer", fileid::kMain, true, ""},
    {ServerSwitch::DomainFetch, cmd::ToggleDomainFetch, SessionMode::ToggleDomainFetch,
     "DomainFetch", "UseDomainFetch", kDomainFetchFile, false, ""},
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
    if (found == kSwitches.end()) return std::nullopt;
    return found->which;
}

ServerSwitches readServerSwitches(KeyStore& store) {
    ServerSwitches switches;
    for (const SwitchDef& s : kSwitches) {
        const bool installed = s.installedKey.empty() || serverInstalled(store, s.installedKey);
        switches[s.which] = installed && store.getBool(s.section, s.key, s.byDefault, s.fileId);
    }
    return switches;
}

bool serverInstalled(KeyStore& store, std::string_view installedKey) {
    return store.getBool("Transfer", installedKey, true, fileid::kMain);
}

}  // namespace tv
