#pragma once
// "Spam Blocker Hosts": the blacklist hosts the server asks about each client, one per line with
// the message shown when a host lists the client ("$IP$" stands for the client's address).
#include "shell/line_list_file.h"
#include "shell/list_config.h"
#include "shell/table_page.h"

#include <string>
#include <string_view>
#include <vector>

namespace tv {

class KeyStore;

extern const LineListFile kSpamHostsFile;

inline constexpr std::string_view kNotABlacklistHost =
    "That is not a valid host name.  A host name is made of letters, digits and '-', in parts "
    "separated by dots.\r\n\r\nClick 'Ok' to continue";

// A line "host, message": the host and the message.
std::vector<std::string> splitHostLine(std::string_view line);
std::string joinHostLine(const std::vector<std::string>& fields);

ListConfig spamHostListConfig();

class SpamBlockerHosts : public TablePage {
    Q_OBJECT

  public:
    SpamBlockerHosts(Prompter& prompter, KeyStore& store);
};

}  // namespace tv
