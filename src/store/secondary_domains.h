#pragma once
// The secondary domains: the sections of the domains file but the primary domain's own, which
// holds its pruning limits, and the one of the addresses suppressed for every domain.
#include "store/key_store.h"

#include <string>
#include <string_view>
#include <vector>

namespace tv {

inline constexpr std::string_view kAllDomains = "All Domains";

// In file order.
std::vector<std::string> secondaryDomains(KeyStore& store);

}  // namespace tv
