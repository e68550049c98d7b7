#pragma once
// "Queues": what waits in the host's queues and its message counters as the download brought
// them (read-only: the host keeps them), where the host keeps its queues, the commands that have
// it process them, and the options of its log window.
#include "shell/binding.h"
#include "shell/binding_record.h"
#include "shell/editor_context.h"

#include <span>

namespace tv {

// The "Queues" page: the queue counts, the queue directories.
std::span<const Binding> queueBindings();
// A queue directory ends with a backslash, as the host appends file names to it; an empty one
// is the installation's.
bool queueRules(BindingRecord& record, Prompter& prompter);

// The "Logging" page: the log window's font, and the lengths of the windows, which the
// "Miscellaneous Options" sheet edits.
std::span<const Binding> loggingBindings();

// Runs the sheet; true when it closed with OK (the configuration has then changed).
bool openQueues(EditorContext& context);

}  // namespace tv
