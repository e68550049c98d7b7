#pragma once
// The server commands of the command line ("tvconfig command NAME"): the session each one runs
// and what it asks of the server, for the report once the server has accepted it.
#include <span>
#include <string_view>

#include "session/session_mode.h"

namespace tv {

struct ServerCommand {
    const char* name;
    SessionMode mode;
    const char* request;  // completes "accepted the request to ..."
};

std::span<const ServerCommand> serverCommands();
// Null for a name that is not a server command.
const ServerCommand* findServerCommand(std::string_view name);

}  // namespace tv
