#pragma once
// "Account": the first page of the account editor, with who the account is (full name, mailbox,
// domain, password, POP/IMAP access) and its aliases.
#include "editors/accounts/account_page.h"
#include "editors/rules/alias_directory.h"
#include "shell/editor_context.h"

#include <span>

namespace tv {

std::span<const Binding> accountBindings();

// The parts of the record the library checks when the Account page is left. A new account's
// message directory and format come from its templates as the page is typed, so they are checked
// here; an existing account's are the Mailbox page's alone and may be left as they are.
unsigned accountPageParts(bool isNew);

// The sheet's caption for that full name.
QString accountEditorCaption(std::string_view fullName);

class AccountHolder : public AccountPage {
    Q_OBJECT

  public:
    AccountHolder(EditorContext& context, AccountEdit& edit, AccountSource& source);

  protected:
    void setup() override;
    std::string save() override;
    void completeRecord() override;
    bool checkAfterVerify(Prompter& prompter) override;

  private:
    void selectDomain();
    void lockFields();
    void followFullName(BindingRecord& record);
    void followAddress(BindingRecord& record);

    EditorContext& context_;
    LibraryAliasDirectory aliases_;
};

}  // namespace tv
