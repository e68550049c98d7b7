#pragma once
// Whether a domain name is taken: the primary domain, a secondary domain, a domain gateway or a
// LAN domain. Shared by the editors that name new domains (secondary domains, gateways, LAN
// domains).
#include "store/key_store.h"

#include <string_view>

namespace tv {

bool isDomainInUse(KeyStore& store, std::string_view domain);

}  // namespace tv
