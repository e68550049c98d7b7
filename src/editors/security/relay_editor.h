#pragma once
// "Relay Settings": whether and for whom the server relays mail, the hosts it trusts (the relay
// table, relay_trusts.h), how it slows down and screens misbehaving SMTP clients, and the
// lookups it makes on the names clients present.
#include "shell/binding.h"
#include "shell/binding_record.h"
#include "shell/editor_context.h"

#include <span>

namespace tv {

// The pages' tables, in the order each page shows them.
std::span<const Binding> relayControlBindings();
std::span<const Binding> tarpitBindings();
std::span<const Binding> reverseLookupBindings();

// "Ad&vanced" of the tarpit page: the tarpit table opened for editing outside this program.
PageAction tarpitTableAction(KeyStore& store);

bool openRelayEditor(EditorContext& context);

}  // namespace tv
