#pragma once
// "Web": the account editor's page of the account's web rights, each a bit of the record, with a
// button that puts the default rights in force on the boxes.
#include "editors/accounts/account_page.h"
#include "shell/editor_context.h"

#include <memory>

namespace tv {

// Sets every box from the default rights string. True when that string had to be stored first;
// false also when it could not be, after a Program Error.
bool applyDefaultWebRights(KeyStore& store, BindingRecord& record, Prompter& prompter);

std::unique_ptr<AccountPage> accountWebPage(EditorContext& context, AccountEdit& edit,
                                            AccountSource& source);

}  // namespace tv
