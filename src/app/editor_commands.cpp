#include "app/editor_commands.h"

#include "editors/collection/retry_editor.h"
#include "shell/pane_wnd.h"

namespace tv {

// One line per editor; a command without a line here stays disabled.
void wireEditors(PaneWnd& w) {
    w.setEditor(cmd::RetryQueue,
                [](EditorContext& c) { return openRetryEditor(c.parent, c.store, c.prompter); });
}

}  // namespace tv
