#pragma once
// "Forwarding": the account editor's page on where the account's mail is passed on to.
#include "editors/accounts/account_page.h"
#include "editors/rules/alias_directory.h"
#include "editors/rules/alias_rules.h"
#include "shell/editor_context.h"

#include <span>

namespace tv {

std::span<const Binding> forwardingBindings();

// Mail forwarded without a host of its own goes by the aliases: false when the forwarding
// address resolves to nothing or back to the account itself, in any letter case.
bool forwardsAway(const UserInfo& record, const AliasResolver& aliases, AliasDirectory& directory);

class AccountForwarding : public AccountPage {
    Q_OBJECT

  public:
    AccountForwarding(EditorContext& context, AccountEdit& edit, AccountSource& source);

  protected:
    bool checkAfterVerify(Prompter& prompter) override;

  private:
    EditorContext& context_;
    LibraryAliasDirectory aliases_;
};

}  // namespace tv
