#pragma once
// The server side of one configuration session: greeting, VERS/USER/PASS, then a download
// ("GETS Size", "GETF Collect") or an upload ("SIZE", "SETF Update", data block), and "QUIT".
// Every reply is one line that begins "+OK" or "-ERR"; the download data follows "GETF Collect"
// with no status line of its own.
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "tools/tvserver-sim/data_block.h"
#include "tools/tvserver-sim/users.h"

namespace tv::sim {

class Connection;

// Points of the exchange where a fault can be injected; Data is the upload's data block.
enum class Step { None, Greeting, Vers, User, Pass, Gets, Getf, Size, Setf, Data, Quit };

std::optional<Step> parseStep(std::string_view name);

struct Faults {
    Step refuseAt = Step::None;  // answer that step with "-ERR"
    Step closeAt = Step::None;   // drop the connection there (during the data for getf, data)
    Step stallAt = Step::None;   // from there on keep the connection open and answer nothing
    TerminatorSplit split = TerminatorSplit::None;
    bool noSizeBrackets = false;  // "+OK 1234" instead of "+OK <1234>"
    bool corruptPacket = false;   // the downloaded archive is cut in half
};

struct ServerConfig {
    std::filesystem::path site;
    std::vector<SimUser> users;
    Faults faults;
};

void runSession(Connection& connection, const ServerConfig& config);

}  // namespace tv::sim
