/*
 * Looks up a domain's IP address, using only the domain part of an address. The primary domain's
 * address comes from the server settings and any other's from the domain's own section of the
 * domains file.
 */
#include "store/domain_ip.h"

#include "common/strings.h"
#include "store/file_ids.h"
#include "store/settings.h"

namespace tv {

namespace {

constexpr std::size_t kIpChars = 19;

}  // namespace

std::string domainIp(KeyStore& store, std::string_view domain) {
    if (const std::size_t at = domain.find('@'); at != std::string_view::npos)
        domain = domain.substr(at + 1);
    Settings settings(store);
    if (equalsNoCase(domain, settings.get(Setting::DomainDomainName)))
        return settings.get(Setting::DomainDomainIP);
    // At most 19 characters are read; a domain with no section or no IP key gives the empty
    // default.
    return store.getString(domain, "IP", "", kIpChars, fileid::kDomains);
}

}  // namespace tv
