/*
 * Checks SettingSearch::unavailable, which gives the reason a settings editor command cannot open
 * in a given connection state, or an empty string when it can.
 */
#include "shell/setting_search.h"

#include <gtest/gtest.h>

#include <string>

namespace tv {
namespace {

// Cases cover no connection, supervisor access against administrator-only editors, and an editor
// that needs a mailing list selected in the tree.
TEST(SettingSearch, SaysWhyASettingsEditorCannotOpenYet) {
    CommandState none;
    CommandState supervisor{.loaded = true, .access = AccessLevel::Supervisor};
    CommandState admin{.loaded = true, .access = AccessLevel::Administrator};
    // This is a copy of the administrator state with only the selection changed.
    CommandState listSelected = admin;
    listSelected.selectedKind = SelectedKind::MailingList;
    struct Case {
        int command;
        // The reference binds to one of the named states above, all of which outlive the case
        // array.
        const CommandState& state;
        std::string why;
    };
    const Case cases[] = {
        {cmd::RetryQueue, none, ""},
        {cmd::PrimaryDomain, none, "Connect to the server first"},
        {cmd::EditList, none, "Connect to the server first"},
        {cmd::PrimaryDomain, supervisor,
         "Needs a configuration downloaded with administrator access"},
        {cmd::AddressAliases, supervisor, ""},
        {cmd::EditList, admin, "Select a mailing list in the Tools tree first"},
        {cmd::EditList, listSelected, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SettingSearch::unavailable(c.command, c.state).toStdString(), c.why) << c.command;
}

}  // namespace
}  // namespace tv
