/*
 * Builds the account editor sheet and ties its OK to the store. editAccount makes an AccountEdit
 * and one AccountSource over the caller's record, which every page shares. The holder and mailbox
 * pages are always added; the rest are added only for accounts other than the system account.
 * executeAndStore then runs the sheet with a finish handler that stores through storeRecord.
 * openNewAccount gives editAccount a record initialised by the library with the templates already
 * applied. The result tells the caller whether anything was stored by any path.
 */
#include "editors/accounts/account_editor.h"

#include "editors/accounts/account_auto_resp.h"
#include "editors/accounts/account_edit.h"
#include "editors/accounts/account_forwarding.h"
#include "editors/accounts/account_holder.h"
#include "editors/accounts/account_mailbox.h"
#include "editors/accounts/account_multifetch.h"
#include "editors/accounts/account_options.h"
#include "editors/accounts/account_quotas.h"
#include "editors/accounts/account_restrictions.h"
#include "editors/accounts/account_web.h"
#include "session/program_libraries.h"
#include "shell/my_property_sheet.h"
#include "store/account_source.h"
#include "store/user_info_text.h"

#include <memory>

namespace tv {

// An unchanged record finishes without storing. When the store fails, the error is shown and the
// handler returns false to the sheet. The cascade is made once and is captured by reference for
// the whole run.
bool executeAndStore(MyPropertySheet& sheet, EditorContext& context, AccountEdit& edit) {
    bool stored = false;
    AccountCascade cascade(context);
    sheet.setFinish([&] {
        if (!edit.changed()) return true;
        if (const std::string error = edit.storeRecord(context.pending, cascade); !error.empty()) {
            context.prompter.fail(error);
            return false;
        }
        stored = true;
        return true;
    });
    sheet.execute();
    return stored;
}

bool editAccount(EditorContext& context, UserInfo& record, bool isNew) {
    TvUserLibrary& users = context.libraries.user();
    // Without the library there is nothing to edit, and nothing has changed.
    if (!users.isLoaded()) return false;
    AccountEdit edit(record, isNew, users, context.store);
    AccountSource source(record);
    MyPropertySheet sheet(context.parent, accountEditorCaption({}));
    sheet.addPage(std::make_unique<AccountHolder>(context, edit, source));
    sheet.addPage(std::make_unique<AccountMailbox>(context, edit, source));
    AccountRestrictions* restrictions = nullptr;
    // The server's own account has nothing beyond its mailbox that may be edited.
    if (!edit.isSystem()) {
        sheet.addPage(std::make_unique<AccountForwarding>(context, edit, source));
        sheet.addPage(std::make_unique<AccountPage>(QStringLiteral("Options"), context.prompter,
                                                    edit, source, optionsBindings(),
                                                    TVUSER_PART_OPTIONS));
        sheet.addPage(std::make_unique<AccountQuotas>(context, edit, source));
        // The sheet owns the page; the raw pointer is kept so storedAny can be asked after the
        // sheet has run, while the sheet is still alive.
        auto page = std::make_unique<AccountRestrictions>(context.prompter, edit);
        restrictions = page.get();
        sheet.addPage(std::move(page));
        sheet.addPage(accountWebPage(context, edit, source));
        sheet.addPage(accountAutoRespPage(context, edit, source));
        sheet.addPage(std::make_unique<AccountMultiFetch>(context, edit, source));
    }
    const bool stored = executeAndStore(sheet, context, edit);
    // accountAdded is optional; it gets the new account's domain only after a successful store.
    if (stored && edit.isNew() && context.accountAdded)
        context.accountAdded(fieldText(record.Domain));
    // A new account's restrictions wait in the library for the account and count only with it.
    // What a page's button stored at once (the aliases, the default web rights) stays stored
    // whether the sheet closed with OK or not.
    return stored || sheet.storedAtOnce() ||
           (!edit.isNew() && restrictions && restrictions->storedAny());
}

bool openNewAccount(EditorContext& context) {
    TvUserLibrary& users = context.libraries.user();
    if (!users.isLoaded()) return false;
    UserInfo record{};
    users.api().TV_InitUserInfo(&record);
    // A temporary AccountEdit applies the templates to the record. editAccount then builds its
    // own, whose untouched copy already holds the template values.
    AccountEdit(record, true, users, context.store).applyTemplates();
    return editAccount(context, record, true);
}

}  // namespace tv
