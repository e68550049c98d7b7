#pragma once
// The domain gateways of Gateways.dat, as other editors ask about them.
#include "store/key_store.h"

#include <string_view>

namespace tv {

// A gateway is defined for that name when its section holds a non-empty Present key.
bool isGatewayDefined(KeyStore& store, std::string_view name);

}  // namespace tv
