#pragma once
// "MultiFetch": whether the account collects mail from other servers, the servers it collects
// from, and the limits of the collection. The servers are the account's lines of the MultiFetch
// entries file; only the sheet's OK writes them, before the record is stored, so that Apply and
// Cancel leave the file alone and a failed write stores nothing.
#include "editors/accounts/account_page.h"
#include "shell/editor_context.h"
#include "store/multifetch_entries.h"

#include <span>
#include <string>
#include <vector>

namespace tv {

class EntryTableBox;
struct EntryTableConfig;

std::span<const Binding> multiFetchBindings();

class AccountMultiFetch : public AccountPage {
    Q_OBJECT

  public:
    AccountMultiFetch(EditorContext& context, AccountEdit& edit, AccountSource& source);

  protected:
    void setup() override;
    void layOut(const BoundControls& controls) override;
    std::string saveOnOk() override;

  private:
    // The address the account's lines are filed under: an existing account keeps the one it
    // opened with until its new address is stored.
    std::string account();
    EntryTableConfig hostTable();
    std::vector<MultiFetchEntry> shownEntries() const;

    KeyStore& store_;
    EntryTableBox* hosts_ = nullptr;
    std::vector<MultiFetchEntry> loaded_;
};

}  // namespace tv
