#pragma once
// The opener of a single-page settings editor over the key store: a binding table, its rules
// and a title make the whole editor.
#include "shell/binding.h"
#include "shell/binding_record.h"
#include "shell/editor_context.h"

#include <QString>

#include <span>

namespace tv {

// Runs the page in a dialog with OK and Cancel; true when it closed with OK.
bool runBoundDialog(EditorContext& context, const QString& title, std::span<const Binding> table,
                    PageRules rules = {});

}  // namespace tv
