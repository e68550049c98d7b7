#pragma once
// The host's server switches as the main window shows them: which servers are on, which are
// installed, and which command and session mode turns each one over.
#include <array>
#include <optional>

#include "session/session_mode.h"
#include "store/settings_table.h"

namespace tv {

class KeyStore;

enum class ServerSwitch {
    Smtp,
    Pop,
    Imap,
    Ldap,
    AntiVirus,
    MultiFetch,
    Helmweb,
    Quillweb,
    DomainFetch,  // kept in [DomainFetch] UseDomainFetch of DomainFetch.ini, not in [Transfer]
};
inline constexpr std::size_t kServerSwitchCount = 9;

struct SwitchDef {
    ServerSwitch which;
    const char* name;  // as the log names the server, e.g. "SMTP server(s)"
    int command;
    SessionMode mode;
    Setting setting;  // where the switch is kept
    // The setting that says whether the server is installed; none when it always is.
    std::optional<Setting> installed;
};

// One entry per switch, in ServerSwitch order.
const std::array<SwitchDef, kServerSwitchCount>& switchTable();
const SwitchDef& switchDef(ServerSwitch which);
// The switch a command turns over; none for other commands.
std::optional<ServerSwitch> switchOfCommand(int command);

struct ServerSwitches {
    std::array<bool, kServerSwitchCount> on{};
    bool operator[](ServerSwitch s) const { return on[static_cast<std::size_t>(s)]; }
    bool& operator[](ServerSwitch s) { return on[static_cast<std::size_t>(s)]; }
};

// The switches of a downloaded configuration; a server that is not installed reads as off.
ServerSwitches readServerSwitches(KeyStore& store);

// Whether the server is installed, for a switch without an installed setting too.
bool serverInstalled(KeyStore& store, std::optional<Setting> installed);

}  // namespace tv
