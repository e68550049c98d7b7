// "Auto Responders": which accounts it lists, and the main path from the main window over a
// download from the simulated server: an account's script edited on the account editor's own
// page reaches the stored account and queues its change.
#include "editors/accounts/auto_responders.h"

#include "editors/accounts/account_site.h"
#include "shell/command_table.h"
#include "shell/my_property_sheet.h"
#include "store/account_names.h"
#include "support/main_window_site.h"
#include "support/modal.h"
#include "support/sheet_clicks.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace tv {
namespace {

// Tests which accounts the Auto Responders list shows, and that a script edited through the
// account editor's page is stored with the account. ListedCase pairs one change to a freshly
// fetched record with whether autoResponderRow should then give a row. AutoRespondersSiteTest runs
// that table and the site-wide listing on test::AccountEditorSite. AutoRespondersWindowTest opens
// the main window with only the AutoResponders command bound. Its test first stores a script
// through the user API, then drives the modal list and the nested property sheet, and finally
// reads the account back and checks the directive queued for upload.
struct ListedCase {
    const char* what;
    std::function<void(UserInfo&)> change;
    bool listed;
};

class AutoRespondersSiteTest : public test::AccountEditorSite {};

TEST_F(AutoRespondersSiteTest, AnAccountIsListedWhileItsResponderHasSomethingToDo) {
    // A script, a program, or a list to join or leave each list the account on its own. Exclusions
    // or the pass flag alone do not. The exclusions copy is 10 bytes: the 8 characters of
    // "*@x.test", the written "\0" and the literal's own terminator.
    const ListedCase cases[] = {
        {"nothing", [](UserInfo&) {}, false},
        {"a script", [](UserInfo& r) { setFieldText(r.AutoRespScript, "C:\\R\\a.rsp"); }, true},
        {"a program", [](UserInfo& r) { setFieldText(r.AutoRespProgram, "C:\\T\\t.exe"); }, true},
        {"a list to join",
         [](UserInfo& r) { setFieldText(r.AutoRespAddToList, "Staff@example.test"); }, true},
        {"a list to leave",
         [](UserInfo& r) { setFieldText(r.AutoRespRemoveFromList, "Staff@example.test"); }, true},
        {"exclusions alone",
         [](UserInfo& r) { std::memcpy(r.AutoRespExclusions, "*@x.test\0", 10); }, false},
        {"the pass flag alone", [](UserInfo& r) { r.AutoRespPassMessage = 1; }, false},
        {"the server's own account with a script",
         [](UserInfo& r) {
             // Only the Email of the jsmith record is replaced, so the server's own address is the
             // one thing that keeps this record unlisted despite its script.
             setFieldText(r.Email, "TERVANE@example.test");
             setFieldText(r.AutoRespScript, "C:\\R\\a.rsp");
         },
         false},
    };
    for (const ListedCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new copy of the same stored record, so one case's change never
        // carries into the next.
        UserInfo record = recordOf("jsmith@example.test");
        c.change(record);
        // Only whether a row comes back is compared here, not what the row holds.
        EXPECT_EQ(autoResponderRow(record).has_value(), c.listed);
    }
}

TEST_F(AutoRespondersSiteTest, TheSiteListsItsOneResponderAndNotTheSystemAccount) {
    UserInfo system = recordOf("Tervane@example.test");
    // Giving the server's own account a script shows it stays out of the list even when it has
    // something to do.
    setFieldText(system.AutoRespScript, "C:\\TERVANE\\Responders\\system.rsp");
    const int account = api().TV_GetByEmail("Tervane@example.test");
    // The test takes 0 from TV_SetUserInfo as success and frees the handle from TV_GetByEmail
    // afterwards.
    ASSERT_EQ(api().TV_SetUserInfo(account, &system), 0);
    api().TV_GetFree(account);
    // The one expected row is ann's, with its fields in order: address, name, domain, real name
    // and the script already held by the site.
    EXPECT_EQ(autoResponderRows(api()),
              (std::vector<AutoResponderRow>{{"ann@sales.example.test", "ann", "sales.example.test",
                                              "Ann Lee", "C:\\TERVANE\\Responders\\away.rsp"}}));
}

class AutoRespondersWindowTest : public test::MainWindowSite {
  protected:
    // Only the AutoResponders command gets an editor, which is the one this test runs.
    void SetUp() override { open({{cmd::AutoResponders, openAutoResponders}}); }

    const TvUserApi& api() { return libraries->user().api(); }
    UserInfo recordOf(const std::string& address) {
        UserInfo record{};
        const int account = api().TV_GetByEmail(address.c_str());
        // TV_GetUserInfo must return 1 for the address to be read, and the handle is freed once
        // the record has been copied out.
        EXPECT_EQ(api().TV_GetUserInfo(account, &record), 1) << address;
        api().TV_GetFree(account);
        return record;
    }
};

TEST_F(AutoRespondersWindowTest, AScriptEditedFromTheMainWindowIsStoredWithTheAccount) {
    const std::vector<AccountName> accounts = accountNames(libraries->user());
    ASSERT_GE(accounts.size(), 2u);
    // The second account is given a script before the window runs, and it is expected to be the
    // only row the list shows.
    const std::string address = accounts[1].address;
    UserInfo record = recordOf(address);
    setFieldText(record.AutoRespScript, "C:\\TERVANE\\Responders\\info.rsp");
    const int account = api().TV_GetByEmail(address.c_str());
    ASSERT_EQ(api().TV_SetUserInfo(account, &record), 0);
    api().TV_GetFree(account);

    // The handler is set up before the command runs and is checked with done() afterwards, so it
    // must have been reached while the list was open.
    test::WhileModal<AutoResponders> inside([&](AutoResponders& responders) {
        EXPECT_EQ(responders.windowTitle(), "Auto Responders");
        ASSERT_EQ(responders.rows().size(), 1u);
        EXPECT_EQ(responders.rows()[0].address, address);
        auto* list = test::child<QTreeWidget>(responders, "Responders");
        // Column 3 of the list holds the script path.
        EXPECT_EQ(list->topLevelItem(0)->text(3), "C:\\TERVANE\\Responders\\info.rsp");
        {
            // The sheet handler lives only in this block, so it covers just the account sheet
            // opened by the Edit click below.
            test::WhileModal<MyPropertySheet> sheet([](MyPropertySheet& s) {
                // With a script stored, the sheet opens with the responder box already ticked.
                EXPECT_TRUE(test::child<QCheckBox>(s, "AutoRespEnabled")->isChecked());
                test::retype(s, "AutoRespScript", "C:\\TERVANE\\Responders\\away.rsp");
                test::click(s, QDialogButtonBox::Ok);
            });
            QTest::mouseClick(test::child<QPushButton>(responders, "EditButton"), Qt::LeftButton);
        }
        // After the sheet's OK the list row already shows the new path, before the list itself is
        // closed.
        EXPECT_EQ(list->topLevelItem(0)->text(3), "C:\\TERVANE\\Responders\\away.rsp");
        QTest::mouseClick(test::child<QPushButton>(responders, "OkButton"), Qt::LeftButton);
    });
    ASSERT_TRUE(window->runCommand(cmd::AutoResponders));
    EXPECT_TRUE(inside.done());
    EXPECT_EQ(fieldText(recordOf(address).AutoRespScript), "C:\\TERVANE\\Responders\\away.rsp");
    // Exactly one directive is queued: a "+CHANGE USER" line for the edited address, followed by a
    // "|" and its data.
    ASSERT_EQ(window->pendingDirectives().lines().size(), 1u);
    EXPECT_TRUE(
        window->pendingDirectives().lines()[0].starts_with("+CHANGE USER " + address + "|"));
    EXPECT_TRUE(window->changesNotUploaded());
}

}  // namespace
}  // namespace tv
