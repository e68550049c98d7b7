#pragma once
// Whether a domain name already belongs to this server: the primary domain, a domain gateway, a
// secondary domain or a LAN domain. A name in use cannot become another one of these.
#include "store/key_store.h"

#include <string_view>

namespace tv {

// Names compare without regard to case.
bool isDomainInUse(KeyStore& store, std::string_view domain);
// The same without the gateways: the domain's mail is delivered here (primary, secondary or LAN
// domain).
bool isLocalDomain(KeyStore& store, std::string_view domain);

}  // namespace tv
