#include "editors/accounts/web_access_defaults.h"

#include "session/program_libraries.h"
#include "store/file_ids.h"
#include "store/key_store.h"
#include "store/web_rights.h"
#include "store/web_rights_reset.h"
#include "store/write_failure.h"

#include <vector>

namespace tv {

namespace {

// The rights shown are stored as the defaults first: an account that keeps the unshown right
// gets a string of its own, made from the defaults in force, and would otherwise keep the old
// ones.
bool applyToAllAccounts(EditorContext& context, ValueSource& rights, BindingRecord& record,
                        Prompter& prompter) {
    if (!prompter.ask("Apply the defaults to all accounts now?")) return false;
    record.save(rights);
    if (const std::string failure = rights.commit(); !failure.empty()) {
        prompter.fail(failure);
        return false;
    }
    if (!resetWebRightsToDefault(context.libraries.user(), context.store).empty())
        prompter.fail(writeFailedText(context.store.path(fileid::kWebAccess)));
    return true;
}

}  // namespace

std::span<const Binding> webAccessDefaultsBindings() {
    static const std::vector<Binding> table = [] {
        std::vector<Binding> rows;
        for (const WebRight& right : webRightTable())
            rows.push_back(checkBox(right.field, right.label));
        return rows;
    }();
    return table;
}

std::unique_ptr<BoundPage> webAccessDefaultsPage(EditorContext& context, ValueSource& rights) {
    return std::make_unique<BoundPage>(
        QStringLiteral("Web Access Defaults"), context.prompter, rights,
        webAccessDefaultsBindings(), PageRules{}, nullptr,
        std::vector<PageAction>{{"Apply these defaults to all accounts now",
                                 [&context, &rights](BindingRecord& record, Prompter& prompter) {
                                     return applyToAllAccounts(context, rights, record, prompter);
                                 }}});
}

}  // namespace tv
