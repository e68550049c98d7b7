#include "editors/accounts/account_deletion.h"

#include "editors/accounts/account_cascade.h"
#include "editors/accounts/account_edit.h"
#include "session/pending_directives.h"
#include "session/program_libraries.h"
#include "session/prompter.h"
#include "store/account_names.h"
#include "store/tvuser_account_api.h"

namespace tv {

std::string accountDeletionQuestion(std::string_view address, std::string_view fullName) {
    std::string question(address);
    if (!fullName.empty()) question += " (" + std::string(fullName) + ")";
    return question + "\r\n\r\nDelete this account?";
}

std::string deleteAccount(EditorContext& context, std::string_view address) {
    if (isSystemAddress(address)) return std::string(kSystemAccountRefusal);
    TvUserLibrary& users = context.libraries.user();
    const std::optional<AccountName> account = accountName(users, address);
    if (!account) return users.messageText(TVUSER_MSG_NO_SUCH_ACCOUNT);
    const std::string& stored = account->address;
    AccountCascade cascade(context);
    const std::string error = cascade.remove(stored, [&]() -> std::string {
        if (users.api().TV_DeleteUser(stored.c_str(), TVUSER_PART_ALL) == 1) return {};
        return "The account " + stored + " could not be deleted.";
    });
    if (!error.empty()) return error;
    context.pending.append("+DELETE USER " + stored);
    return {};
}

bool askAndDeleteAccount(EditorContext& context, std::string_view address) {
    if (isSystemAddress(address)) {
        context.prompter.inform(std::string(kSystemAccountRefusal));
        return false;
    }
    const std::optional<AccountName> account = accountName(context.libraries.user(), address);
    if (!account) {
        context.prompter.fail(context.libraries.user().messageText(TVUSER_MSG_NO_SUCH_ACCOUNT));
        return false;
    }
    if (!context.prompter.ask(accountDeletionQuestion(account->address, account->fullName)))
        return false;
    if (const std::string error = deleteAccount(context, account->address); !error.empty()) {
        context.prompter.fail(error);
        return false;
    }
    return true;
}

}  // namespace tv
