#include "store/gateways.h"

#include "store/file_ids.h"

namespace tv {

bool isGatewayDefined(KeyStore& store, std::string_view name) {
    return !store.getString(name, "Present", "", 0, fileid::kGateways).empty();
}

}  // namespace tv
