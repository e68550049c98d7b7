/*
 * Reads what address classification and the account editor need about a gateway from its section
 * of Gateways.dat, with defaults where keys are absent.
 */
#include "store/gateways.h"

#include "store/file_ids.h"

namespace tv {

bool isGatewayDefined(KeyStore& store, std::string_view name) {
    return !store.getString(name, "Present", "", 0, fileid::kGateways).empty();
}

GatewayLookup lookUpGateway(KeyStore& store, std::string_view name) {
    GatewayLookup found;
    found.present = isGatewayDefined(store, name);
    found.messages = store.getString(name, gateway::kMessages.name, "", gateway::kMessages.maxLen,
                                     fileid::kGateways);
    // Example: Messages "D:\Mail" gives messages "D:\Mail\" and files "D:\Mail\Files\"; an empty
    // value leaves both empty.
    if (!found.messages.empty() && !found.messages.ends_with('\\')) found.messages += '\\';
    if (!found.messages.empty()) found.files = found.messages + "Files\\";
    found.autoExtract = store.getBool(name, gateway::kAutoExtract.name, true, fileid::kGateways);
    found.mbf = store.getString(name, "Mbf", "RFC822", gateway::kMbf.maxLen, fileid::kGateways);
    return found;
}

}  // namespace tv
