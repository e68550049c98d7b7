#pragma once
// The account editor's data: the record its pages edit, the copy taken when it opened, and the
// checks and the store that run on them. Nothing here needs widgets, so the rules are tested as
// tables over the sample site.
#include "editors/accounts/account_cascade.h"
#include "session/pending_directives.h"
#include "session/prompter.h"
#include "store/key_store.h"
#include "store/macro_expander.h"
#include "store/tvuser_loader.h"
#include "store/user_info.h"

#include <string>
#include <string_view>

namespace tv {

// Messages of the library's string table that the editor shows on its own account.
inline constexpr int kAddressInUseMessage = 1325;

// The server's own account: its address begins with "Tervane@" in any letter case.
bool isSystemAddress(std::string_view address);
bool isSystemAccount(const UserInfo& record);

// The line under the password: a password of two backslashes and a Windows domain name
// authenticates on that domain.
std::string dynamicAuthenticationNote(std::string_view password);

// Email from the mailbox and the domain.
void composeAddress(UserInfo& record);

// The expander of the account templates, over the program's own directory.
MacroExpander templateExpander(KeyStore& store);

// The domain of the last account added, offered to the next new account for the life of the
// program.
std::string& lastUsedDomain();

class AccountEdit {
  public:
    // The record is the caller's and stays so; the untouched copy is taken now.
    AccountEdit(UserInfo& record, bool isNew, TvUserLibrary& users, KeyStore& store);

    UserInfo& record() { return record_; }
    const UserInfo& untouched() const { return untouched_; }
    bool isNew() const { return isNew_; }
    bool isSystem() const { return system_; }
    TvUserLibrary& users() { return users_; }
    KeyStore& store() { return store_; }

    // Email from the mailbox and the domain.
    void composeAddress();
    // A new account's mailbox, password and message directory from the templates again.
    void applyTemplates();
    // A new account's message directory from its template and the record.
    void recomputeMailDir();

    // The library's check of those parts of the record (it may tidy them); its message is shown
    // when they do not pass.
    bool verify(unsigned parts, Prompter& prompter);
    // The address is the one the editor opened with (in any letter case), or no account, alias,
    // list or gateway owns it yet.
    bool addressAvailable(Prompter& prompter);
    // A new account of a site whose templates keep new accounts local: both directions refused
    // but for local mail. False when the library did not take it.
    bool restrictToLocalMail();

    // A new account, or a record that differs in any byte from the untouched copy.
    bool changed() const;
    // The record by whose address the library knows the account until OK stores it: the
    // untouched copy of an existing account (whose address the Account page may be changing),
    // the working record of a new one.
    const UserInfo& libraryRecord() const { return isNew_ ? record_ : untouched_; }

    // Stores the record through the library and queues the directive that tells the server; an
    // existing account stored under another address takes its aliases and list memberships
    // along, all or nothing. Returns why it could not be stored, empty when it was (or nothing
    // had changed).
    std::string storeRecord(PendingDirectives& pending, AccountCascade& cascade);

  private:
    std::string message(int number) const { return users_.messageText(number); }

    UserInfo& record_;
    const UserInfo untouched_;
    const std::string openingAddress_;
    const bool isNew_;
    const bool system_;
    TvUserLibrary& users_;
    KeyStore& store_;
    MacroExpander templates_;
};

}  // namespace tv
