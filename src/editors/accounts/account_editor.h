#pragma once
// "Account Editor": the tabbed sheet on one account record, stored through the user database
// library when it closes with OK.
#include "shell/editor_context.h"
#include "store/user_info.h"

namespace tv {

class AccountEdit;
class MyPropertySheet;

// Runs a sheet of pages over the edit; its OK stores a changed record through the library and
// queues the directive that tells the server. True when it stored.
bool executeAndStore(MyPropertySheet& sheet, EditorContext& context, AccountEdit& edit);

// Edits the record (the caller's, new or read from the database). True when OK stored a changed
// record and queued its directive, or stored changed mail restrictions of an existing account;
// Cancel stores nothing and queues nothing.
bool editAccount(EditorContext& context, UserInfo& record, bool isNew);

// The main window's new account command: a record with the new-account defaults and templates.
bool openNewAccount(EditorContext& context);

}  // namespace tv
