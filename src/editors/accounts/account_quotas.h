#pragma once
// "Quotas": the account editor's page of the account's storage limits and of the pruning that
// the server does for it. The pruning values are shown but not offered for editing.
#include "editors/accounts/account_page.h"
#include "shell/editor_context.h"
#include "store/domain_pruning_source.h"

#include <span>
#include <string>

namespace tv {

std::span<const Binding> quotasBindings();

class AccountQuotas : public AccountPage {
    Q_OBJECT

  public:
    AccountQuotas(EditorContext& context, AccountEdit& edit, AccountSource& source);

  protected:
    // The record's share as any page, then the pruning flag through the library.
    std::string save() override;

  private:
    DomainPruningSource pruning_;
};

}  // namespace tv
