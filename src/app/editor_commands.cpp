#include "app/editor_commands.h"

#include "editors/collection/retry_editor.h"
#include "editors/rules/alias_directory.h"
#include "editors/rules/alias_editor.h"
#include "session/program_libraries.h"
#include "shell/pane_wnd.h"

namespace tv {

// One line per editor; a command without a line here stays disabled.
void wireEditors(PaneWnd& w) {
    w.setEditor(cmd::RetryQueue,
                [](EditorContext& c) { return openRetryEditor(c.parent, c.store, c.prompter); });
    w.setEditor(cmd::AddressAliases, [](EditorContext& c) {
        LibraryAliasDirectory directory(c.libraries.user(), c.libraries.list());
        return openAliasEditor(c.parent, c.store, directory, c.prompter);
    });
}

}  // namespace tv
