/*
 * Lists the section names of the domains file, then removes the primary domain read from settings
 * and the All Domains section, both compared ignoring case.
 */
#include "store/secondary_domains.h"

#include "common/strings.h"
#include "store/file_ids.h"
#include "store/settings.h"

namespace tv {

std::vector<std::string> secondaryDomains(KeyStore& store) {
    const std::string primary = Settings(store).get(Setting::DomainDomainName);
    std::vector<std::string> domains = store.sectionNames(fileid::kDomains);
    std::erase_if(domains, [&primary](const std::string& name) {
        return equalsNoCase(name, primary) || equalsNoCase(name, kAllDomains);
    });
    return domains;
}

}  // namespace tv
