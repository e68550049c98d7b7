#pragma once
// "DomainFetch Mail Collection": the one mailbox at the provider that the server collects a
// domain's mail from, how collected messages are parsed for recipients, processed and routed,
// what happens to mail for foreign addresses, real name matching and the copy kept of all mail.
// The pages after the first are enabled only while the engine is switched on there.
#include "shell/editor_context.h"

namespace tv {

// Runs the sheet; true when it stored settings (OK, or Apply or a list button before Cancel).
bool openDomainFetch(EditorContext& context);

}  // namespace tv
