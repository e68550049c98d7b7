#pragma once
// The host's server switches as the main window shows them: which servers are on, which are
// installed, and which command and session mode turns each one over.
#include <array>
#include <optional>
#include <string_view>

#include "session/session_mode.h"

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
    int command;
    SessionMode mode;
    std::string_view section;
    std::string_view key;  // where the switch is kept
    int fileId;
    bool byDefault;
    // [Transfer] key that says whether the server is installed; empty when it always is.
    std::string_view installedKey;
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

// [Transfer] <key> of Tervane.ini, default Yes.
bool serverInstalled(KeyStore& store, std::string_view installedKey);

}  // namespace tv
