#pragma once
// The IP address of a domain: the primary domain's from the server settings, any other's from
// the domains file.
#include "store/key_store.h"

#include <string>
#include <string_view>

namespace tv {

// `domain` may be an address: the text after its '@' is the domain. Empty for a domain without
// an address of its own.
std::string domainIp(KeyStore& store, std::string_view domain);

}  // namespace tv
