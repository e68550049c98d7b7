#include "editors/accounts/account_quotas.h"

#include "store/user_info_text.h"

namespace tv {

std::span<const Binding> quotasBindings() {
    constexpr std::string_view kDays = "days (0 = never)";
    static const Binding table[] = {
        checkBox(AccountField::ApplyQuotas, "&This account must observe these quota settings"),
        numberField(AccountField::MaxMessageCount, "Maximum number of messages stored at once"),
        numberField(AccountField::MaxDiskSpace, "Maximum disk space allowed", "KB"),
        checkBox(kUseDefaultPruning, "Use defaults for this domain").afterGap().shownDisabled(),
        numberField(AccountField::MaxInactive, "Automatically delete account if inactive for",
                    kDays)
            .shownDisabled(),
        numberField(AccountField::MaxMessageAge, "Delete messages older than", kDays)
            .shownDisabled(),
        numberField(AccountField::MaxDeletedIMAPMessageAge,
                    "Delete deleted IMAP messages older than", kDays)
            .shownDisabled(),
        checkBox(AccountField::RecurseIMAP, "Delete old messages from IMAP folders as well")
            .shownDisabled(),
    };
    return table;
}

// The page binds the pruning source, which passes the record's fields on; the base is handed it
// before it is built and only keeps the reference until the page is first shown.
AccountQuotas::AccountQuotas(EditorContext& context, AccountEdit& edit, AccountSource& source)
    : AccountPage(QStringLiteral("Quotas"), context.prompter, edit, pruning_, quotasBindings(),
                  TVUSER_PART_QUOTAS),
      pruning_(source, edit.users(), fieldText(edit.untouched().Email)) {}

std::string AccountQuotas::save() {
    if (std::string error = AccountPage::save(); !error.empty()) return error;
    return pruning_.store();
}

}  // namespace tv
