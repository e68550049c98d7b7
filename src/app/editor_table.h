#pragma once
// Which editor each command of the main window opens. The shell knows commands but not editors;
// this table is the one place that joins them. A command without a row stays disabled.
#include "shell/editor_context.h"

#include <span>

namespace tv {

std::span<const EditorRow> editorTable();

}  // namespace tv
