#pragma once
// "Mailbox": the second page of the account editor, with where the account's messages are kept
// (the message directory and the storage format) and whether attachments are extracted.
#include "editors/accounts/account_page.h"
#include "shell/editor_context.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

std::span<const Binding> mailboxBindings();

// The line under the check box: where extracted attachments of that message directory go.
std::string extractionNote(std::string_view mailDir);

// The storage format the page selects: the stored one when it is offered (in any letter case),
// else the server's plain format.
std::string offeredStorageFormat(std::string_view stored, const std::vector<std::string>& offered);

class AccountMailbox : public AccountPage {
    Q_OBJECT

  public:
    AccountMailbox(EditorContext& context, AccountEdit& edit, AccountSource& source);

  protected:
    void setup() override;

  private:
    bool viewMessages(const BindingRecord& record, Prompter& prompter);
    bool editStorageFormat(const BindingRecord& record, Prompter& prompter);

    EditorContext& context_;
};

}  // namespace tv
