/*
 * Runs the check of an account editor page in a fixed order: the page's values into the record,
 * then the page's derived fields, then the library's verification of the page's parts, then a
 * reload of the controls and the page's own last check.
 */
#include "editors/accounts/account_page.h"

namespace tv {

// The rule lambda captures this, so check runs on this page whenever BoundPage calls it.
AccountPage::AccountPage(const QString& title, Prompter& prompter, AccountEdit& edit,
                         ValueSource& source, std::span<const Binding> table, unsigned parts,
                         ChoiceSource* choices, std::vector<PageAction> actions)
    : BoundPage(
          title, prompter, source, table,
          [this](BindingRecord& record, Prompter& shown) { return check(record, shown); }, choices,
          std::move(actions)),
      edit_(edit),
      parts_(parts) {}

bool AccountPage::moveIntoRecord(BindingRecord& record, Prompter& prompter) {
    record.save(source());
    // A non-empty text from commit is the refusal; it is shown and the page's check fails before
    // anything is derived or verified.
    if (const std::string refused = source().commit(); !refused.empty()) {
        prompter.inform(refused);
        return false;
    }
    return true;
}

bool AccountPage::check(BindingRecord& record, Prompter& prompter) {
    if (!moveIntoRecord(record, prompter)) return false;
    completeRecord();
    if (!edit_.verify(parts_, prompter)) return false;
    // Reloaded so the controls show whatever verify changed in the record before checkAfterVerify
    // runs.
    record.load(source());
    return checkAfterVerify(prompter);
}

}  // namespace tv
