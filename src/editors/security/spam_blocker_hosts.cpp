/*
 * Defines the "Spam Blocker Hosts" page, a two-column table over the blacklist host file. Each
 * line splits at its first comma into host and message and is rebuilt with ", " between them.
 */
#include "editors/security/spam_blocker_hosts.h"

#include "common/strings.h"
#include "shell/entry_checks.h"
#include "store/file_ids.h"

namespace tv {

// The server keeps no comment header in this file.
const LineListFile kSpamHostsFile{fileid::kSpamBlock, ""};

std::vector<std::string> splitHostLine(std::string_view line) {
    // Both halves are trimmed, so "bl.example.org ,  Listed" reads as "bl.example.org" and
    // "Listed" and is written back as "bl.example.org, Listed".
    return {trim(cutAtFirst(line, ',')), trim(textAfter(line, ','))};
}

std::string joinHostLine(const std::vector<std::string>& fields) {
    return fields[0] + ", " + fields[1];
}

ListConfig spamHostListConfig() {
    ListColumn host;
    host.title = "&New host";
    host.emptyRefusal.clear();  // an empty host adds nothing, without a word
    host.rules = {{isHostName, std::string(kNotABlacklistHost)}};
    ListColumn message;
    message.title = "&Message";
    message.required = false;
    ListConfig config;
    config.columns = {std::move(host), std::move(message)};
    config.format = {splitHostLine, joinHostLine};
    return config;
}

SpamBlockerHosts::SpamBlockerHosts(Prompter& prompter, KeyStore& store)
    : TablePage(QStringLiteral("Spam Blocker Hosts"), prompter, spamHostListConfig(),
                lineFileSource(store, kSpamHostsFile)) {}

}  // namespace tv
