#pragma once
// Deleting accounts: the main window's account deletion, which the account manager runs for the
// accounts selected in it.
#include "shell/editor_context.h"
#include "store/account_names.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

inline constexpr std::string_view kSystemAccountRefusal =
    "You can't delete this account.\r\n\r\nClick 'Ok' to continue.";

// The question that names the account before it is deleted.
std::string accountDeletionQuestion(std::string_view address, std::string_view fullName);
// The question before several are.
std::string accountsDeletionQuestion(std::span<const AccountName> accounts);

// Deletes the accounts of those addresses (ignoring case) with what goes with them (see
// account_cascade.h), all at once, and queues "+DELETE USER" with each address. Returns an empty
// string when all were deleted, else why none was: the system account is refused with
// kSystemAccountRefusal, an address of no account with the library's message.
std::string deleteAccounts(EditorContext& context, std::span<const std::string> addresses);
std::string deleteAccount(EditorContext& context, std::string_view address);

// The accounts the addresses name, the system account and addresses of no account left out;
// each left out is shown (the system account's refusal, the library's message).
std::vector<AccountName> deletableAccounts(EditorContext& context,
                                           std::span<const std::string> addresses);

// Refuses the system account, asks, deletes; a refusal or a failure is shown. True when the
// account was deleted (the configuration has changed).
bool askAndDeleteAccount(EditorContext& context, std::string_view address);
// The same for several, with one question for all of them: the accounts deleted.
std::vector<AccountName> askAndDeleteAccounts(EditorContext& context,
                                              std::span<const std::string> addresses);

}  // namespace tv
