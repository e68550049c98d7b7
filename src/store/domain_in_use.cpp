#include "store/domain_in_use.h"

#include "common/strings.h"
#include "store/file_ids.h"
#include "store/gateways.h"
#include "store/settings.h"

#include <string>

namespace tv {

namespace {

// [LanDomain] Domain0, Domain1, ...: the run ends at the first missing or empty key.
bool isLanDomain(KeyStore& store, std::string_view domain) {
    for (int i = 0;; ++i) {
        const std::string lan =
            store.getString("LanDomain", "Domain" + std::to_string(i), "", 255, fileid::kMain);
        if (lan.empty()) return false;
        if (equalsNoCase(lan, domain)) return true;
    }
}

}  // namespace

bool isDomainInUse(KeyStore& store, std::string_view domain) {
    if (equalsNoCase(Settings(store).get(Setting::DomainDomainName), domain)) return true;
    if (isGatewayDefined(store, domain)) return true;
    for (const std::string& secondary : store.sectionNames(fileid::kDomains))
        if (equalsNoCase(secondary, domain)) return true;
    return isLanDomain(store, domain);
}

}  // namespace tv
