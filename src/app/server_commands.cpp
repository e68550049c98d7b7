/*
 * Holds the fixed table of server commands that "tvconfig command NAME" accepts: each name, the
 * session mode it runs, and the text of the request for the report. The table can be listed whole
 * or searched by name.
 */
#include "app/server_commands.h"

#include <algorithm>
#include <array>

namespace tv {
namespace {

// The array's size, 13, is written out and matches the number of entries.
constexpr std::array<ServerCommand, 13> kCommands{{
    {"process-queues", SessionMode::ProcessQueues,
     "deliver the mail waiting in its local and remote queues now"},
    {"process-retry", SessionMode::ProcessRetry, "retry the messages of its retry queue now"},
    {"process-bad", SessionMode::ProcessBad, "try the messages of its bad message queue again"},
    {"toggle-smtp", SessionMode::ToggleSmtp, "switch its SMTP server(s) on or off"},
    {"toggle-pop", SessionMode::TogglePop, "switch its POP server(s) on or off"},
    {"toggle-domainfetch", SessionMode::ToggleDomainFetch,
     "switch its DomainFetch mail collection on or off"},
    {"toggle-multifetch", SessionMode::ToggleMultiFetch,
     "switch its MultiFetch mail collection on or off"},
    {"toggle-helmweb", SessionMode::ToggleHelmweb, "switch its Helmweb server on or off"},
    {"toggle-quillweb", SessionMode::ToggleQuillweb, "switch its Quillweb server on or off"},
    {"toggle-imap", SessionMode::ToggleImap, "switch its IMAP server(s) on or off"},
    {"toggle-ldap", SessionMode::ToggleLdap, "switch its LDAP server(s) on or off"},
    {"toggle-antivirus", SessionMode::ToggleAntivirus, "switch its AntiVirus server on or off"},
    {"update-av", SessionMode::UpdateAntivirus, "update its anti-virus definitions"},
}};

}  // namespace

std::span<const ServerCommand> serverCommands() {
    return kCommands;
}

// An exact, case-sensitive match against each name in turn; "Process-Queues" is not found.
const ServerCommand* findServerCommand(std::string_view name) {
    const auto found = std::find_if(kCommands.begin(), kCommands.end(),
                                    [name](const ServerCommand& c) { return c.name == name; });
    // A pointer into the static array, so it stays valid for the whole run.
    return found == kCommands.end() ? nullptr : &*found;
}

}  // namespace tv
