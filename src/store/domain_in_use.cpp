/*
 * Checks a domain name against each place where the server keeps one: the primary domain setting,
 * the section names of the domains file and the numbered LAN domain keys of the main settings
 * file. isDomainInUse also checks the gateways, and every comparison ignores case.
 */
#include "store/domain_in_use.h"

#include "common/strings.h"
#include "store/file_ids.h"
#include "store/gateways.h"
#include "store/settings.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tv {

namespace {

bool holds(const std::vector<std::string>& names, std::string_view domain) {
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& name) { return equalsNoCase(name, domain); });
}

}  // namespace

bool isDomainInUse(KeyStore& store, std::string_view domain) {
    return isLocalDomain(store, domain) || isGatewayDefined(store, domain);
}

bool isLocalDomain(KeyStore& store, std::string_view domain) {
    if (equalsNoCase(Settings(store).get(Setting::DomainDomainName), domain)) return true;
    if (holds(store.sectionNames(fileid::kDomains), domain)) return true;
    // [LanDomain] Domain0, Domain1, ...
    return holds(store.getNumbered("LanDomain", "Domain", 255, 0, fileid::kMain), domain);
}

}  // namespace tv
