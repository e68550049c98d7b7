/*
 * Builds the account editor's Web page from the web access default bindings, with a button that
 * sets each right's box from the default rights string.
 */
#include "editors/accounts/account_web.h"

#include "editors/accounts/web_access_defaults.h"
#include "session/program_libraries.h"
#include "store/file_ids.h"
#include "store/flag_string_source.h"
#include "store/web_rights.h"
#include "store/write_failure.h"

namespace tv {

bool applyDefaultWebRights(KeyStore& store, BindingRecord& record, Prompter& prompter) {
    bool stored = false;
    // defaultWebRights sets stored; no value means the string could not be had, and the web access
    // file's write failure is reported.
    const std::optional<std::string> rights = defaultWebRights(store, stored);
    if (!rights) {
        prompter.fail(writeFailedText(store.path(fileid::kWebAccess)));
        return false;
    }
    for (const WebRight& right : webRightTable())
        record.setFlag(FieldRef(right.field).name, holdsYes(*rights, right.position));
    return stored;
}

std::unique_ptr<AccountPage> accountWebPage(EditorContext& context, AccountEdit& edit,
                                            AccountSource& source) {
    return std::make_unique<AccountPage>(
        QStringLiteral("Web"), context.prompter, edit, source, webAccessDefaultsBindings(),
        TVUSER_PART_WEB, nullptr,
        std::vector<PageAction>{
            {"&Apply defaults", [&context](BindingRecord& record, Prompter& prompter) {
                 // The context is captured by reference, so it must outlive the page.
                 return applyDefaultWebRights(context.store, record, prompter);
             }}});
}

}  // namespace tv
