#pragma once
// "New Account Defaults": the templates a new account's mailbox, password and message directory
// are made from, and the options and quotas it starts with; its second page holds the web rights
// (web_access_defaults.h).
#include "shell/binding.h"
#include "shell/binding_record.h"
#include "shell/editor_context.h"

#include <span>

namespace tv {

std::span<const Binding> accountDefaultsBindings();

// A template may not use the macro of the field it makes.
bool accountDefaultsRules(BindingRecord& record, Prompter& prompter);

bool openAccountDefaults(EditorContext& context);

}  // namespace tv
