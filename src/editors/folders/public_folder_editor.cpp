/*
 * Builds the two-page "Public Folders" sheet. The Folders page edits the folder tree and writes it
 * to the store itself. The Settings page binds three [Public Folders] keys through a key source
 * over the whole store.
 */
#include "editors/folders/public_folder_editor.h"

#include "editors/folders/folder_checks.h"
#include "editors/folders/public_folder_page.h"
#include "shell/bound_page.h"
#include "shell/my_property_sheet.h"
#include "store/key_store_source.h"

#include <memory>

namespace tv {

std::span<const Binding> publicFolderSettingsBindings() {
    static const Binding table[] = {
        textField(Setting::PublicFoldersPublicFolderPrefix, "&Public folder prefix"),
        textField(Setting::PublicFoldersSharedFolderPrefix, "&Shared folder prefix"),
        textField(Setting::PublicFoldersDefaultAccessRights, "&Default access rights"),
    };
    return table;
}

// On refusal the message is shown and the page is not accepted, so an empty or repeated-letter
// default is never stored.
bool publicFolderSettingsRules(BindingRecord& record, Prompter& prompter) {
    if (std::string refusal = rightsRefusal(record.text("DefaultAccessRights")); !refusal.empty()) {
        prompter.inform(refusal);
        return false;
    }
    return true;
}

bool openPublicFolders(EditorContext& context) {
    // Declared before the sheet, so it is destroyed after the pages that refer to it.
    KeyStoreSource settings(context.store);
    MyPropertySheet sheet(context.parent, QStringLiteral("Public Folders"));
    sheet.addPage(std::make_unique<PublicFolderPage>(context.prompter, context.store));
    sheet.addPage(std::make_unique<BoundPage>(QStringLiteral("Settings"), context.prompter,
                                              settings, publicFolderSettingsBindings(),
                                              publicFolderSettingsRules));
    return sheet.execute();
}

}  // namespace tv
