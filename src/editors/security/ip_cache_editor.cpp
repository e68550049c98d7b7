/*
 * Builds the two-page "IP Cache" sheet. One page edits the domain/address pairs of the IP cache
 * file; the other edits a plain list of domains in the no-cache file. Each page gets a config for
 * its columns and checks, plus a line source over its data file, which is written with its fixed
 * comment header. Both pages use the same domain column, so their domain limits and refusal texts
 * always agree. openIpCache returns whatever the sheet's execute returns.
 */
#include "editors/security/ip_cache_editor.h"

#include "common/ipv4.h"
#include "editors/security/relay_trusts.h"
#include "editors/security/spam_blocker_cache.h"
#include "shell/entry_checks.h"
#include "shell/line_source.h"
#include "shell/my_property_sheet.h"
#include "shell/pair_list_page.h"
#include "shell/string_list_page.h"
#include "store/file_ids.h"

#include <memory>
#include <string>
#include <string_view>

namespace tv {

namespace {

constexpr std::string_view kIpCacheHeader =
    "# IP Cache\n#\n# Note: Lines beginning with # are comments\n"
    "# Create entries of the form:\n# domain = IP address\n#\n\n";
constexpr std::string_view kNoCacheHeader =
    "# No-Cache List\n#\n# Note: Lines beginning with # are comments\n"
    "# Domains listed here are always looked up.\n#\n\n";

// The shared domain column: a name must pass isHostName, and an empty one is refused with its own
// text before that check is reached.
ListColumn domainColumn() {
    ListColumn domain;
    domain.title = "&Domain";
    // 253 is the longest a full domain name may be in text form.
    domain.maxLength = 253;
    domain.emptyRefusal = "You must enter a domain name first.\r\n\r\nClick 'Ok' to continue";
    domain.rules = {{isHostName, std::string(kNotADomainName)}};
    return domain;
}

}  // namespace

const LineListFile kIpCacheFile{fileid::kIPCache, kIpCacheHeader};
const LineListFile kNoCacheFile{fileid::kNoCache, kNoCacheHeader};

PairListConfig ipCacheConfig() {
    PairListConfig config;
    config.left = domainColumn();
    config.right.title = "&IP address";
    config.right.kind = ColumnKind::Ip;
    config.right.maxLength = 15;
    config.right.emptyRefusal =
        "You must enter the domain's IP address.\r\n\r\nClick 'Ok' to continue";
    // Only text that parseIpv4 accepts passes, so wildcards such as "192.168.0.*" are refused
    // here, unlike in the IP shield and relay lists.
    config.right.rules = {{[](std::string_view text) { return parseIpv4(text).has_value(); },
                           std::string(kNotACacheAddress)}};
    // The domain is the key of each pair; the duplicate refusal below is worded for a domain
    // entered twice.
    config.leftIsKey = true;
    config.duplicateRefusal =
        "That domain is already in the IP cache.  Edit its entry to change its address."
        "\r\n\r\nClick 'Ok' to continue";
    config.group = "Domains and the IP addresses used for them without a lookup";
    return config;
}

StringListConfig noCacheConfig() {
    StringListConfig config;
    config.value = domainColumn();
    config.group = "Domains always looked up, never cached";
    return config;
}

// Both pages share the context's prompter and store; the sheet's result tells the caller whether
// it was accepted.
bool openIpCache(EditorContext& context) {
    MyPropertySheet sheet(context.parent, QStringLiteral("IP Cache"));
    sheet.addPage(std::make_unique<PairListPage>(QStringLiteral("IP Cache"), context.prompter,
                                                 ipCacheConfig(),
                                                 lineFileSource(context.store, kIpCacheFile)));
    sheet.addPage(std::make_unique<StringListPage>(QStringLiteral("No-Cache List"),
                                                   context.prompter, noCacheConfig(),
                                                   lineFileSource(context.store, kNoCacheFile)));
    return sheet.execute();
}

}  // namespace tv
