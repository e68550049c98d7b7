#pragma once
// The public folder editor: the folder tree with each folder's keys and submission addresses,
// and the server's [Public Folders] settings.
#include "shell/binding.h"
#include "shell/binding_record.h"
#include "shell/editor_context.h"

#include <span>

namespace tv {

std::span<const Binding> publicFolderSettingsBindings();
// The default access rights are mailbox rights letters.
bool publicFolderSettingsRules(BindingRecord& record, Prompter& prompter);

bool openPublicFolders(EditorContext& context);

}  // namespace tv
