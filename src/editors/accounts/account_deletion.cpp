/*
 * Turns addresses into deletions. deletableAccounts reports and drops the system account and
 * unknown addresses, one question covers all the rest, and deleteAccounts checks each address
 * again before anything changes. It then runs the cascade, whose last step deletes every account
 * in one library call. A "+DELETE USER" directive is queued for each account only after the whole
 * cascade succeeds, so a failure queues nothing. The single-account functions wrap the list ones
 * with a one-element span.
 */
#include "editors/accounts/account_deletion.h"

#include "editors/accounts/account_cascade.h"
#include "editors/accounts/account_edit.h"
#include "session/pending_directives.h"
#include "session/program_libraries.h"
#include "session/prompter.h"
#include "store/tvuser_account_api.h"

namespace tv {

namespace {

// The accounts a question names before it says how many more there are.
constexpr std::size_t kNamedInQuestion = 10;

// The address alone, or "address (full name)" when the record has a full name.
std::string nameLine(const AccountName& account) {
    return account.fullName.empty() ? account.address
                                    : account.address + " (" + account.fullName + ")";
}

}  // namespace

std::string accountDeletionQuestion(std::string_view address, std::string_view fullName) {
    return nameLine({std::string(address), std::string(fullName)}) + "\r\n\r\nDelete this account?";
}

// One account gets the singular question. For more, at most ten name lines are listed: 13 accounts
// list ten names, then "... and 3 more", then "Delete these 13 accounts?".
std::string accountsDeletionQuestion(std::span<const AccountName> accounts) {
    if (accounts.size() == 1)
        return accountDeletionQuestion(accounts[0].address, accounts[0].fullName);
    std::string question;
    for (std::size_t i = 0; i < accounts.size() && i < kNamedInQuestion; ++i)
        question += nameLine(accounts[i]) + "\r\n";
    if (accounts.size() > kNamedInQuestion)
        question += "... and " + std::to_string(accounts.size() - kNamedInQuestion) + " more\r\n";
    return question + "\r\nDelete these " + std::to_string(accounts.size()) + " accounts?";
}

// Every address is checked before anything changes, and the first system or unknown address
// returns at once with nothing done. Duplicates that differ only in case collapse to the spelling
// the library returns, kept in input order.
std::string deleteAccounts(EditorContext& context, std::span<const std::string> addresses) {
    TvUserLibrary& users = context.libraries.user();
    NoCaseSet stored;
    std::vector<std::string> inOrder;
    for (const std::string& address : addresses) {
        if (isSystemAddress(address)) return std::string(kSystemAccountRefusal);
        const std::optional<AccountName> account = accountName(users, address);
        if (!account) return users.messageText(TVUSER_MSG_NO_SUCH_ACCOUNT);
        // stored is the case-insensitive set the cascade matches files against; inOrder holds each
        // address once, for the library call and for the directives.
        if (stored.insert(account->address).second) inOrder.push_back(account->address);
    }
    // An empty list deletes nothing and reports success.
    if (inOrder.empty()) return {};
    AccountCascade cascade(context);
    const std::string error = cascade.remove(stored, [&]() -> std::string {
        std::vector<const char*> names;
        for (const std::string& address : inOrder) names.push_back(address.c_str());
        // The pointers borrow the strings in inOrder, which outlive the call. Anything short of
        // every name deleted is reported as a failure, so the cascade puts back the files it kept.
        const int deleted = users.api().TV_DeleteUsers(names.data(), static_cast<int>(names.size()),
                                                       TVUSER_PART_ALL);
        if (deleted == static_cast<int>(names.size())) return {};
        return inOrder.size() == 1 ? "The account " + inOrder[0] + " could not be deleted."
                                   : "The accounts could not be deleted.";
    });
    if (!error.empty()) return error;
    // Directives are queued only here, after the cascade and the library both succeeded.
    for (const std::string& address : inOrder) context.pending.append("+DELETE USER " + address);
    return {};
}

std::string deleteAccount(EditorContext& context, std::string_view address) {
    const std::string one(address);
    // A one-element span over a local copy, which stays valid for the whole call.
    return deleteAccounts(context, {&one, 1});
}

// Unlike deleteAccounts, a bad address does not stop the others. A system address is shown through
// inform, an unknown one through fail, and each is skipped.
std::vector<AccountName> deletableAccounts(EditorContext& context,
                                           std::span<const std::string> addresses) {
    std::vector<AccountName> accounts;
    for (const std::string& address : addresses) {
        if (isSystemAddress(address)) {
            context.prompter.inform(std::string(kSystemAccountRefusal));
            continue;
        }
        if (std::optional<AccountName> account = accountName(context.libraries.user(), address))
            accounts.push_back(std::move(*account));
        else
            context.prompter.fail(context.libraries.user().messageText(TVUSER_MSG_NO_SUCH_ACCOUNT));
    }
    return accounts;
}

std::vector<AccountName> askAndDeleteAccounts(EditorContext& context,
                                              std::span<const std::string> addresses) {
    const std::vector<AccountName> accounts = deletableAccounts(context, addresses);
    // When nothing is left to delete, or the user declines, the function returns empty without
    // calling deleteAccounts.
    if (accounts.empty() || !context.prompter.ask(accountsDeletionQuestion(accounts))) return {};
    std::vector<std::string> names;
    for (const AccountName& account : accounts) names.push_back(account.address);
    // An error means none were deleted, so it is shown and the empty result reports that nothing
    // changed.
    if (const std::string error = deleteAccounts(context, names); !error.empty()) {
        context.prompter.fail(error);
        return {};
    }
    return accounts;
}

bool askAndDeleteAccount(EditorContext& context, std::string_view address) {
    const std::string one(address);
    // True exactly when the one account was deleted.
    return !askAndDeleteAccounts(context, {&one, 1}).empty();
}

}  // namespace tv
