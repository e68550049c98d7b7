/*
 * Routes the gateway editor's fields: the gateway's name is the section's name, the IP list is a
 * multi-string over numbered keys, and every other field goes to ipAnswer_, which is built over
 * spoolTo_, which is built over the section's keys. A single unnamedWrites_ flag holds from the
 * first write made without a name until commit. While it holds, every write is dropped, and commit
 * turns it into an error once the key store has committed.
 */
#include "store/gateway_source.h"

#include "store/file_ids.h"
#include "store/gateways.h"
#include "store/multi_string.h"

namespace tv {

namespace {

// Only Derived fields match, compared by name, so a Section key that happens to share the name is
// never taken for the derived value.
bool is(const FieldRef& field, const FieldRef& derived) {
    return field.source == FieldSource::Derived && field.name == derived.name;
}

}  // namespace

// Each choice maps an option text to the flag that option stands for; keys_ is declared before
// both choices, and spoolTo_ before ipAnswer_, so each is built over an already constructed
// source.
GatewaySource::GatewaySource(KeyStore& store, std::string name)
    : keys_(store, KeySection{std::move(name), fileid::kGateways}),
      spoolTo_(keys_, gateway::kSpoolTo,
               {{gateway::kUseSpecificHost.name, gateway::kUseSpecificHost},
                {gateway::kUseAnyHost.name, gateway::kUseAnyHost}}),
      ipAnswer_(spoolTo_, gateway::kIpAnswer,
                {{gateway::kHonorIps.name, gateway::kHonorIps},
                 {gateway::kIgnoreIps.name, gateway::kIgnoreIps}}) {}

std::string GatewaySource::read(const FieldRef& field) {
    if (is(field, gateway::kName)) return keys_.sectionName();
    if (is(field, gateway::kIps))
        return joinMultiString(
            keys_.readNumbered(kGatewayIpPrefix, kGatewayIpMaxLen, kGatewayIpMaxEntries));
    return ipAnswer_.read(field);
}

void GatewaySource::write(const FieldRef& field, std::string_view value) {
    const bool naming = is(field, gateway::kName);
    // A name erased drops the values written after it too, whatever the section was.
    if ((naming && value.empty()) || (!naming && keys_.sectionName().empty()))
        unnamedWrites_ = true;
    // Once set, the flag blocks every write until commit, including a name written later, so
    // values dropped before that name are not recovered.
    if (unnamedWrites_) return;
    if (naming)
        keys_.renameSection(std::string(value));
    else if (is(field, gateway::kIps))
        keys_.writeNumbered(kGatewayIpPrefix, splitMultiString(value));
    else
        ipAnswer_.write(field, value);
}

std::string GatewaySource::commit() {
    std::string error = keys_.commit();
    // A failure of the key store itself takes precedence; the name error is reported only when the
    // keys were written.
    if (unnamedWrites_ && error.empty())
        error = "You must provide a name for the gateway.\r\n\r\nClick 'Ok' to continue";
    unnamedWrites_ = false;
    return error;
}

}  // namespace tv
