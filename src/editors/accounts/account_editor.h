#pragma once
// "Account Editor": the tabbed sheet on one account record, stored through the user database
// library when it closes with OK.
#include "shell/editor_context.h"
#include "store/user_info.h"

namespace tv {

// Edits the record (the caller's, new or read from the database). True when OK stored a changed
// record and queued its directive, or stored changed mail restrictions of an existing account;
// Cancel stores nothing and queues nothing.
bool editAccount(EditorContext& context, UserInfo& record, bool isNew);

// The main window's new account command: a record with the new-account defaults and templates.
bool openNewAccount(EditorContext& context);

}  // namespace tv
