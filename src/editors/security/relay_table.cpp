/*
 * Splits relay table lines into trusted domains and trusted IP patterns, using a leading '%', and
 * joins them back. parseRelayTable keeps the file order within each kind. relayTableLines writes
 * every domain first and then every IP pattern, so a file that mixes the two is regrouped the next
 * time it is written.
 */
#include "editors/security/relay_table.h"

#include "store/file_ids.h"

namespace tv {

namespace {

constexpr char kIpMark = '%';

constexpr std::string_view kHeader =
    "# Relay Table\n"
    "#\n"
    "# The domains listed here are exceptions to Tervane's No-Relay rules.\n"
    "# The IP addresses here are trusted such that mail being delivered\n"
    "# from them to Tervane via SMTP is always relayed regardless of who it\n"
    "# is FROM or TO.\n"
    "#\n"
    "# Create entries of the form:\n"
    "#\n"
    "#    DOMAIN.NAME  or  %IP.PATTERN (such as %192.168.0.*)\n"
    "#\n"
    "# Examples:\n"
    "#\n"
    "# company.mail\n"
    "# %192.168.0.*\n"
    "\n";

}  // namespace

const LineListFile kRelayFile{fileid::kRelay, kHeader};

RelayTable parseRelayTable(const std::vector<std::string>& lines) {
    RelayTable table;
    for (const std::string& line : lines) {
        // An empty line is not treated as an IP pattern and goes to the domains. "%192.168.0.*" is
        // stored in ips as "192.168.0.*".
        if (!line.empty() && line.front() == kIpMark)
            table.ips.push_back(line.substr(1));
        else
            table.domains.push_back(line);
    }
    return table;
}

std::vector<std::string> relayTableLines(const RelayTable& table) {
    std::vector<std::string> lines = table.domains;
    // The mark is put back in front, so "10.0.0.*" is written as "%10.0.0.*".
    for (const std::string& ip : table.ips) lines.push_back(kIpMark + ip);
    return lines;
}

}  // namespace tv
