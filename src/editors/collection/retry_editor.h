#pragma once
// "Retry Configuration": how long undeliverable mail stays in the primary queue, how often it
// is retried, how long it is kept and who is told. Everything lives in [Retry] of the main
// settings file.
#include "shell/binding.h"
#include "shell/editor_context.h"

#include <span>

namespace tv {

// In the order the dialog shows them.
std::span<const Binding> retryBindings();

// Runs the dialog; true when it closed with OK (the configuration has then changed).
bool openRetryEditor(EditorContext& context);

}  // namespace tv
