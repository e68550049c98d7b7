#pragma once
// "Primary Domain Configuration": the primary domain's identity and smart host, ports, DNS,
// timers, session limits, queue programs, archiving, unknown-user handling, dequeue signalling,
// the primary domain's pruning and the POP check before sending. A new primary domain name is
// carried through the other files after the sheet closes (primary_domain_rename.h).
#include "shell/editor_context.h"

namespace tv {

// Runs the sheet; true when it stored settings (OK, or Apply before Cancel).
bool openPrimaryDomain(EditorContext& context);

}  // namespace tv
