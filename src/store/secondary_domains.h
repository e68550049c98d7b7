#pragma once
// The secondary domains: the sections of the domains file but the primary domain's own, which
// holds its pruning limits.
#include "store/key_store.h"

#include <string>
#include <vector>

namespace tv {

// In file order.
std::vector<std::string> secondaryDomains(KeyStore& store);

}  // namespace tv
