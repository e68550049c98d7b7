#pragma once
// Deleting an account: the main window's account deletion, which the account manager runs for
// each selected account.
#include "shell/editor_context.h"

#include <string>
#include <string_view>

namespace tv {

inline constexpr std::string_view kSystemAccountRefusal =
    "You can't delete this account.\r\n\r\nClick 'Ok' to continue.";

// The question that names the account before it is deleted.
std::string accountDeletionQuestion(std::string_view address, std::string_view fullName);

// Deletes the account of that address (ignoring case) with what goes with it (see
// account_cascade.h) and queues "+DELETE USER" with its address. Returns an empty string when it
// was deleted, else why nothing was: the system account is refused with kSystemAccountRefusal.
std::string deleteAccount(EditorContext& context, std::string_view address);

// Refuses the system account, asks, deletes; a refusal or a failure is shown. True when the
// account was deleted (the configuration has changed).
bool askAndDeleteAccount(EditorContext& context, std::string_view address);

}  // namespace tv
