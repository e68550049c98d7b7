#pragma once
// "Security Settings": IP shielding, the rules for authenticated SMTP sessions and POP before
// SMTP. Three commands of the main window open the sheet, each with another page in front.
#include "session/prompter.h"
#include "shell/binding.h"
#include "shell/binding_record.h"
#include "shell/editor_context.h"

#include <span>

namespace tv {

// The "SMTP Authentication" and "POP Before SMTP" pages, in the order they show them.
std::span<const Binding> authenticationBindings();
std::span<const Binding> popBeforeSmtpBindings();

// A negative number of minutes becomes 0, and a check that is not above 0 minutes is off.
bool popBeforeSmtpRules(BindingRecord& record, Prompter& prompter);

// Each runs the sheet with its page in front; true when it closed with OK (the configuration
// has then changed).
bool openIPShield(EditorContext& context);
bool openSmtpAuthentication(EditorContext& context);
bool openPopBeforeSmtp(EditorContext& context);

}  // namespace tv
