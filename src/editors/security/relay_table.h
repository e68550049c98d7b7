#pragma once
// The relay table: domains and IP patterns the server relays for regardless of its no-relay
// rules. One entry per line; an IP pattern is written behind a '%'.
#include "shell/line_list_file.h"

#include <string>
#include <vector>

namespace tv {

struct RelayTable {
    std::vector<std::string> domains;
    std::vector<std::string> ips;  // without their '%'

    bool operator==(const RelayTable&) const = default;
};

extern const LineListFile kRelayFile;

// The entries in file order, split by their form.
RelayTable parseRelayTable(const std::vector<std::string>& lines);
// The lines as the server reads them: every domain, then every IP pattern.
std::vector<std::string> relayTableLines(const RelayTable& table);

}  // namespace tv
