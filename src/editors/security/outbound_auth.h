#pragma once
// The credentials the server uses towards upstream hosts that want a logon: the "POP Check"
// page of the primary domain sheet (a POP logon before sending waiting mail), and the dialogs
// "ISP AUTH" (ESMTP AUTH towards the ISP's gateway) and "Dequeue AUTH" (ESMTP AUTH before the
// dequeue signal). Logons and secrets are kept scrambled by the settings accessors and are shown
// only in their fields, the secrets masked.
#include "session/prompter.h"
#include "shell/binding.h"
#include "shell/binding_record.h"
#include "shell/editor_context.h"

#include <span>

namespace tv {

// In the order each shows them: its check box first, then the fields it enables.
std::span<const Binding> popCheckBindings();
std::span<const Binding> ispAuthBindings();
std::span<const Binding> dequeueAuthBindings();

// Silent: a check box whose fields are not all filled in is unchecked. Every field of the table
// after the check box counts.
bool outboundAuthRules(BindingRecord& record, Prompter& prompter);

// Each runs its dialog; true when it closed with OK (the settings are then stored).
bool openIspAuth(EditorContext& context);
bool openDequeueAuth(EditorContext& context);

}  // namespace tv
