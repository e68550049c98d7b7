// The account editor's "MultiFetch" page through clicks and typing: the account's servers are
// edited in the controls under the list and written by the sheet's OK alone, other accounts'
// lines kept; a new account is told to come back once it exists.
#include "editors/accounts/account_sheet.h"

#include "common/scramble.h"
#include "editors/accounts/account_edit.h"
#include "shell/list_config.h"

#include <QHeaderView>
#include <QTreeView>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tv {
namespace {

using test::child;
using test::click;
using test::clickButton;
using test::openTab;
using test::retype;
using test::tick;

constexpr const char* kAccount = "pjones@example.test";
// Another account's line, pjones's line in other letter case with a password kept as it
// stands, and a comment.
const std::string kOthers =
    "jsmith@example.test, pop.other.test, js, " + scramble("js") + ", Yes, No, No\r\n";
// This account's line sits between the kept lines; after OK it is gone, and the account's new
// lines follow the other account's line and the comment.
const std::string kFile = kOthers +
                          "PJones@Example.test, pop.old.test, pj, -legacy, Yes, Yes, No\r\n" +
                          "# collected hourly\r\n";

class AccountMultiFetchTest : public test::AccountSheetTest {
  protected:
    void SetUp() override {
        AccountSheetTest::SetUp();
        // Written in binary mode, so the "\r\n" endings reach the file unchanged and the final
        // byte-for-byte comparison holds.
        std::ofstream(entriesFile(), std::ios::binary) << kFile;
    }
    std::filesystem::path entriesFile() { return work_ / "MultiFetch.dat"; }
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions that return
    // void.
    std::string entries() {
        std::string text;
        EXPECT_TRUE(readWholeFile(entriesFile(), text));
        return text;
    }
    // Clicks the centre of the row's first cell in viewport coordinates, as a user would, so the
    // selection is handled and the entry controls are filled from that row.
    static void selectRow(MyPropertySheet& sheet, int row) {
        auto* hosts = child<QTreeView>(sheet, "Hosts");
        QTest::mouseClick(hosts->viewport(), Qt::LeftButton, {},
                          hosts->visualRect(hosts->model()->index(row, 0)).center());
    }
    static QString cell(MyPropertySheet& sheet, int row, int column) {
        return child<QTreeView>(sheet, "Hosts")->model()->index(row, column).data().toString();
    }
    // Only the three text controls are retyped; the check boxes keep whatever state earlier steps
    // left them in.
    static void compose(MyPropertySheet& sheet, const char* server, const char* logon,
                        const char* password) {
        retype(sheet, "EntryServer", QString::fromLatin1(server));
        retype(sheet, "EntryLogon", QString::fromLatin1(logon));
        retype(sheet, "EntryPassword", QString::fromLatin1(password));
    }
};

TEST_F(AccountMultiFetchTest, EntriesEditedInTheControlsAreWrittenOnOkWithOtherLinesKept) {
    UserInfo record = recordOf(kAccount);
    const bool stored = edit(record, false, [&](MyPropertySheet& sheet) {
        openTab(sheet, "MultiFetch");
        auto* hosts = child<QTreeView>(sheet, "Hosts");
        // One row: only this account's line is listed, not the other account's and not the
        // comment.
        ASSERT_EQ(hosts->model()->rowCount(), 1);
        const std::pair<const char*, int> columns[] = {
            {"Server", 90},  {"Name", 90},        {"Password (Encrypted)", 90},
            {"Enabled", 60}, {"Remove Mail", 80}, {"Use APOP", 80}};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(hosts->model()->headerData(i, Qt::Horizontal), columns[i].first);
            EXPECT_EQ(hosts->header()->sectionSize(i), columns[i].second);
        }
        // The password column shows the stored text as it is, without unscrambling it.
        EXPECT_EQ(cell(sheet, 0, 2), "-legacy");
        // The separator in a field would split the line into other fields.
        compose(sheet, "pop, one.test", "one", "secret1");
        clickButton(sheet, "&Add");
        // Still one row, because Add refuses a server that contains the separator.
        EXPECT_EQ(hosts->model()->rowCount(), 1);

        // Enabled, mail removed; then (the boxes as they were) APOP with a copy left on the
        // server.
        compose(sheet, "pop.one.test", "one", "secret1");
        tick(child<QCheckBox>(sheet, "EntryEnabled"));
        clickButton(sheet, "&Add");
        compose(sheet, "pop.two.test", "two", "secret2");
        tick(child<QCheckBox>(sheet, "EntryUseApop"));
        tick(child<QCheckBox>(sheet, "EntryLeaveCopy"));
        clickButton(sheet, "&Add");
        ASSERT_EQ(hosts->model()->rowCount(), 3);
        // Add stores the typed password scrambled, and the column shows the scrambled form.
        EXPECT_EQ(cell(sheet, 1, 2).toStdString(), scramble("secret1"));
        // "Remove Mail" is the opposite of the "leave a copy" box: ticking EntryLeaveCopy gives
        // "No".
        EXPECT_EQ(cell(sheet, 2, 4), "No");

        // The old entry's password is not scrambled and fills the field as it stands.
        selectRow(sheet, 0);
        EXPECT_EQ(child<QLineEdit>(sheet, "EntryPassword")->text(), "-legacy");
        // With the legacy line removed, pop.one.test moves up to row 0.
        clickButton(sheet, "&Remove");
        selectRow(sheet, 0);
        // The list holds secret1 scrambled, but selecting the row puts the plain password back
        // into the field.
        EXPECT_EQ(child<QLineEdit>(sheet, "EntryPassword")->text(), "secret1");
        EXPECT_FALSE(child<QCheckBox>(sheet, "EntryLeaveCopy")->isChecked());
        retype(sheet, "EntryLogon", QStringLiteral("uno"));
        // Replace overwrites the selected row with the controls, so the logon becomes "uno" while
        // the Enabled box, still ticked since the first Add, keeps the row enabled.
        clickButton(sheet, "Re&place");
        // Here E&nable turns the enabled row off, which is why pop.one.test is written with "No"
        // in its Enabled field.
        clickButton(sheet, "E&nable");
        selectRow(sheet, 1);
        EXPECT_TRUE(child<QCheckBox>(sheet, "EntryLeaveCopy")->isChecked());
        // MaxUIDLCount is a field of the record, so it is saved with the record and checked
        // through the library below.
        retype(sheet, "MaxUIDLCount", QStringLiteral("25"));
        click(sheet, QDialogButtonBox::Ok);
        EXPECT_FALSE(sheet.isVisible());
    });
    EXPECT_TRUE(stored);
    ASSERT_EQ(prompter_.shown.size(), 1u);
    // The single message is the refusal of the server that held a comma; the OK itself shows
    // nothing.
    EXPECT_EQ(prompter_.shown[0].text, kUnstorableRefusal);
    EXPECT_EQ(entries(), kOthers + "# collected hourly\r\n" +
                             "pjones@example.test, pop.one.test, uno, " + scramble("secret1") +
                             ", No, Yes, No\r\n" + "pjones@example.test, pop.two.test, two, " +
                             scramble("secret2") + ", Yes, No, Yes\r\n");
    EXPECT_EQ(recordOf(kAccount).MaxUIDLCount, 25u);
}

// Apply and Cancel leave the file alone, and a write that fails keeps the sheet open and stores
// nothing.
TEST_F(AccountMultiFetchTest, OnlyASuccessfulOkWritesTheEntries) {
    // A snapshot of UserList.dat, used to show that no step of this edit stored the record.
    const std::string accounts = userList();
    UserInfo record = recordOf(kAccount);
    const bool stored = edit(record, false, [&](MyPropertySheet& sheet) {
        openTab(sheet, "MultiFetch");
        compose(sheet, "pop.new.test", "new", "pw");
        clickButton(sheet, "&Add");
        retype(sheet, "MaxMessageSize", QStringLiteral("100"));
        // Apply leaves both the entries file and UserList.dat as they were, even with a record
        // field changed.
        click(sheet, QDialogButtonBox::Apply);
        EXPECT_EQ(entries(), kFile);

        std::filesystem::remove(entriesFile());
        // A directory in the file's place makes writing the entries fail when OK is pressed.
        std::filesystem::create_directory(entriesFile());
        click(sheet, QDialogButtonBox::Ok);
        // The failed write keeps the sheet open, and only Cancel then closes it, so edit returns
        // false.
        EXPECT_TRUE(sheet.isVisible());
        click(sheet, QDialogButtonBox::Cancel);
    });
    EXPECT_FALSE(stored);
    EXPECT_EQ(userList(), accounts);
    ASSERT_EQ(prompter_.shown.size(), 1u);
    EXPECT_EQ(prompter_.shown[0].caption, kCaptionError);
    EXPECT_EQ(prompter_.shown[0].text,
              "The changes could not be saved: these files could not be written:\r\n\r\n" +
                  entriesFile().string());
}

TEST_F(AccountMultiFetchTest, ANewAccountIsToldToComeBackAndCannotSwitchCollectionOn) {
    // Puts a mailbox name in the Templates keys before applyTemplates fills the new record.
    ASSERT_TRUE(keys_.setString("Templates", "MailboxName", "newuser", 0));
    UserInfo record{};
    api().TV_InitUserInfo(&record);
    AccountEdit(record, true, libraries_.user(), keys_).applyTemplates();
    edit(record, true, [&](MyPropertySheet& sheet) {
        openTab(sheet, "MultiFetch");
        // For an account that does not yet exist, collection cannot be switched on.
        EXPECT_FALSE(child<QCheckBox>(sheet, "EnableMultiFetch")->isEnabled());
        openTab(sheet, "Account");
        // Leaving the page and coming back shows no second notice, since only one message is
        // counted.
        openTab(sheet, "MultiFetch");
    });
    ASSERT_EQ(prompter_.shown.size(), 1u);
    EXPECT_EQ(prompter_.shown[0].caption, kCaptionInformation);
    EXPECT_EQ(prompter_.shown[0].text,
              "You must create the account first without any MultiFetch settings then come back "
              "in and edit the account to add MultiFetch for it.  Sorry about that but until the "
              "account is officially created the MultiFetch engine won't accept any entries for "
              "it and the account doesn't officially exist until you press the Account Editor's "
              "OK button.  We all have our little limitations don't we?\r\n\r\nClick OK to "
              "continue");
    // The sheet is cancelled by the helper while still open, so the entries file keeps its
    // starting contents.
    EXPECT_EQ(entries(), kFile);
}

}  // namespace
}  // namespace tv
