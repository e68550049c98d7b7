#pragma once
// The "Gateway Editor" (a domain gateway's six pages over its section of Gateways.dat) and the
// "Automatic Gateway Creation" sheet.
#include "shell/editor_context.h"

#include <string>

namespace tv {

// An empty name opens the editor for a new gateway. True when it stored settings.
bool openGatewayEditor(EditorContext& context, const std::string& name);
bool openNewGateway(EditorContext& context);
// The gateway selected in the main window's Tools pane.
bool openEditGateway(EditorContext& context);

bool openAutoGateways(EditorContext& context);

}  // namespace tv
