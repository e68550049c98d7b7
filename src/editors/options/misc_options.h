#pragma once
// "Miscellaneous Options": the sheet of the server switches that belong to no other editor, with
// the pages "Misc", "Headers", "Fixes", "Servers", "Disk", "System", "MultiFetch" and "GUI".
#include "shell/editor_context.h"

namespace tv {

// Runs the sheet; true when it closed with OK or a page stored a switch at once (the
// configuration has then changed).
bool openMiscOptions(EditorContext& context);

}  // namespace tv
