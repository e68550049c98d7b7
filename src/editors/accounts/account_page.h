#pragma once
// A page of the account editor: its bindings edit the working record through an AccountSource
// (or a source that adds to it), and leaving it or OK moves the page into the record and has the
// library check the page's share of it.
#include "editors/accounts/account_edit.h"
#include "shell/bound_page.h"
#include "store/account_source.h"

#include <functional>

namespace tv {

class AccountPage : public BoundPage {
    Q_OBJECT

  public:
    // `parts` is the library's verification mask of the page.
    AccountPage(const QString& title, Prompter& prompter, AccountEdit& edit, ValueSource& source,
                std::span<const Binding> table, unsigned parts, ChoiceSource* choices = nullptr,
                std::vector<PageAction> actions = {});

  protected:
    AccountEdit& edit() { return edit_; }
    // The page's values into the record; false (with the reason shown) when the record could not
    // take one.
    bool moveIntoRecord(BindingRecord& record, Prompter& prompter);
    // Before the library's check: what the page derives in the record from its values.
    virtual void completeRecord() {}
    // After the library passed the record (and the page shows it as the library left it).
    virtual bool checkAfterVerify(Prompter&) { return true; }

  private:
    bool check(BindingRecord& record, Prompter& prompter);

    AccountEdit& edit_;
    unsigned parts_;
};

}  // namespace tv
