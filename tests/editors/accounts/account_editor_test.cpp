// "Account Editor" driven through its widgets over the sample site: typing on the Account page,
// OK storing and queueing, Cancel leaving everything as it was, a failed store keeping the sheet
// open, the system account's locked page and a new account following its templates and told to
// the main window.
#include "editors/accounts/account_sheet.h"

#include "editors/accounts/account_edit.h"
#include "shell/qt_text.h"
#include "support/dir_snapshot.h"
#include "support/mailbox_name_cases.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <vector>

namespace tv {
namespace {

using test::child;
using test::click;
using test::retype;

// Each test hands a record to the fixture's edit. Its body runs while the sheet is shown, and its
// result says whether OK stored the record. prompter_ gathers every message shown and pending_ the
// directive lines queued, and the tests check both as well as the database.
class AccountEditorTest : public test::AccountSheetTest {};

TEST_F(AccountEditorTest, TypedChangesAreStoredOnOkWithTheChangeDirective) {
    UserInfo record = recordOf("jsmith@example.test");
    // A copy is taken before editing because the sheet writes its changes into record. The
    // expected directive and the toggled flag are worked out from these opened values.
    const UserInfo opened = record;
    const bool stored = edit(record, false, [&](MyPropertySheet& sheet) {
        EXPECT_EQ(sheet.windowTitle(), "Account Editor - John Smith");
        retype(sheet, "FullName", "Johnny Smith");
        // The title follows the full name as it is typed, not only on OK.
        EXPECT_EQ(sheet.windowTitle(), "Account Editor - Johnny Smith");
        retype(sheet, "Mailbox", "johnny");
        auto* domain = child<QComboBox>(sheet, "Domain");
        domain->setCurrentIndex(domain->findText("sales.example.test"));
        // Ticking inverts whatever AllowAccess the sample account had, so the stored value is
        // checked as the opposite of the opened one.
        test::tick(child<QCheckBox>(sheet, "AllowAccess"));
        click(sheet, QDialogButtonBox::Ok);
        EXPECT_FALSE(sheet.isVisible());
    });
    EXPECT_TRUE(stored);
    EXPECT_TRUE(prompter_.shown.empty());
    ASSERT_EQ(pending_.lines().size(), 1u);
    EXPECT_EQ(pending_.lines()[0], "+CHANGE USER jsmith@example.test|" +
                                       fieldText(opened.Password) +
                                       "|example.test|John Smith|johnny@sales.example.test");
    // The account is now found under its new address, with the new full name.
    const UserInfo now = recordOf("johnny@sales.example.test");
    EXPECT_EQ(fieldText(now.FullName), "Johnny Smith");
    EXPECT_EQ(now.AllowAccess, opened.AllowAccess ? 0 : 1);
    // An existing account keeps its message directory whatever its new address.
    EXPECT_EQ(fieldText(now.MailDir), fieldText(opened.MailDir));
}

// The Account page leaves the message directory to the Mailbox page: an existing account whose
// directory the library would refuse can still be renamed, and its directory stays as it was.
TEST_F(AccountEditorTest, AnExistingAccountsUnusualDirectoryDoesNotHoldUpTheAccountPage) {
    UserInfo start = recordOf("jsmith@example.test");
    // The directory is set straight through the library, not through the sheet. The handle from
    // TV_GetByEmail is released with TV_GetFree once the record is stored.
    setFieldText(start.MailDir, "mail/jsmith");
    const int account = api().TV_GetByEmail("jsmith@example.test");
    ASSERT_GE(account, 0);
    ASSERT_EQ(api().TV_SetUserInfo(account, &start), 0);
    api().TV_GetFree(account);
    // Proves that the library's mailbox check refuses this directory, so the edit below really
    // runs with a directory the sheet could not have chosen.
    ASSERT_NE(api().TV_VerifyUserInfo(&start, TVUSER_PART_MAILBOX), 0);

    UserInfo record = recordOf("jsmith@example.test");
    const bool stored = edit(record, false, [&](MyPropertySheet& sheet) {
        retype(sheet, "FullName", "Johnny Smith");
        click(sheet, QDialogButtonBox::Ok);
        EXPECT_FALSE(sheet.isVisible());
    });
    EXPECT_TRUE(stored);
    EXPECT_TRUE(prompter_.shown.empty());
    const UserInfo now = recordOf("jsmith@example.test");
    EXPECT_EQ(fieldText(now.FullName), "Johnny Smith");
    // Changing the full name left the stored directory exactly as it was set above.
    EXPECT_EQ(fieldText(now.MailDir), "mail/jsmith");
}

TEST_F(AccountEditorTest, CancelStoresNothingAndQueuesNothing) {
    // A listing of the work directory before editing. Comparing it after Cancel shows that no file
    // was written, changed or added.
    const auto before = test::snapshotDir(work_);
    UserInfo record = recordOf("jsmith@example.test");
    const bool stored = edit(record, false, [&](MyPropertySheet& sheet) {
        retype(sheet, "FullName", "Someone Else");
        retype(sheet, "Mailbox", "someone");
        // Visiting the Mailbox page before Cancel checks that moving between pages stores nothing
        // either.
        test::openTab(sheet, "Mailbox");
        click(sheet, QDialogButtonBox::Cancel);
    });
    EXPECT_FALSE(stored);
    EXPECT_TRUE(pending_.empty());
    EXPECT_EQ(test::snapshotDir(work_), before);
}

TEST_F(AccountEditorTest, AnAddressInUseKeepsThePageAndOnlyTheCaseOfItsOwnPasses) {
    UserInfo record = recordOf("jsmith@example.test");
    const bool stored = edit(record, false, [&](MyPropertySheet& sheet) {
        // pjones belongs to another sample account, so OK shows one address-in-use message and the
        // sheet stays open.
        retype(sheet, "Mailbox", "pjones");
        click(sheet, QDialogButtonBox::Ok);
        EXPECT_TRUE(sheet.isVisible());
        ASSERT_EQ(prompter_.shown.size(), 1u);
        EXPECT_EQ(prompter_.shown[0].text, message(kAddressInUseMessage));
        // JSMITH differs from the account's own mailbox only in case. It passes with no second
        // message, and the mailbox is stored with the case as typed.
        retype(sheet, "Mailbox", "JSMITH");
        click(sheet, QDialogButtonBox::Ok);
        EXPECT_FALSE(sheet.isVisible());
    });
    EXPECT_TRUE(stored);
    EXPECT_EQ(prompter_.shown.size(), 1u);
    EXPECT_EQ(fieldText(recordOf("jsmith@example.test").Mailbox), "JSMITH");
}

// A name the library takes the page takes as typed and stores; a name it refuses never reaches
// the database: the field does not take the character, or the library's message keeps the page.
TEST_F(AccountEditorTest, TypedMailboxNamesAreKeptOrRefusedAsTheLibraryChecksThem) {
    // An accepted name renames the account, so the next case must open it under the address it now
    // has.
    std::string current = "jsmith@example.test";
    for (const test::MailboxNameCase& c : test::kMailboxNameCases) {
        const std::string name(c.name);
        SCOPED_TRACE(name);
        // Messages are cleared for each case so each case's count starts from zero.
        prompter_.shown.clear();
        UserInfo record = recordOf(current);
        bool typed = false;
        const bool stored = edit(record, false, [&](MyPropertySheet& sheet) {
            retype(sheet, "Mailbox", toQString(name));
            // The field may refuse a character as it is typed. Then its text differs from the
            // name, OK is not pressed, and the case expects nothing stored.
            typed = child<QLineEdit>(sheet, "Mailbox")->text() == toQString(name);
            if (!typed) return;
            click(sheet, QDialogButtonBox::Ok);
            EXPECT_EQ(sheet.isVisible(), !c.accepted);
        });
        EXPECT_EQ(stored, c.accepted);
        // An account exists under the new name exactly when the case is accepted.
        EXPECT_EQ(exists(name + "@example.test"), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(typed);
            EXPECT_TRUE(prompter_.shown.empty());
            current = name + "@example.test";
        } else if (typed) {
            // A name the field took but the library refuses gives exactly one message, the
            // library's mailbox-characters text.
            ASSERT_EQ(prompter_.shown.size(), 1u);
            EXPECT_EQ(prompter_.shown[0].text, message(TVUSER_MSG_MAILBOX_CHARACTERS));
        }
    }
}

TEST_F(AccountEditorTest, AFailedStoreIsAProgramErrorAndTheSheetStaysOpen) {
    UserInfo record = recordOf("pjones@example.test");
    edit(record, false, [&](MyPropertySheet& sheet) {
        // Deleting the account behind the open sheet makes the store on OK fail. The delete itself
        // must report 1.
        ASSERT_EQ(api().TV_DeleteUser("pjones@example.test", TVUSER_PART_ALL), 1);
        retype(sheet, "FullName", "Pat Jones-Smith");
        click(sheet, QDialogButtonBox::Ok);
        EXPECT_TRUE(sheet.isVisible());
        // The sheet stayed open after the failure, so Cancel is needed to close it and let edit
        // return.
        click(sheet, QDialogButtonBox::Cancel);
    });
    ASSERT_EQ(prompter_.shown.size(), 1u);
    // The failure is shown once, captioned as an error, with the library's no-such-account text,
    // and nothing is queued.
    EXPECT_EQ(prompter_.shown[0].caption, kCaptionError);
    EXPECT_EQ(prompter_.shown[0].text, message(TVUSER_MSG_NO_SUCH_ACCOUNT));
    EXPECT_TRUE(pending_.empty());
}

TEST_F(AccountEditorTest, TheSystemAccountIsLockedAndWarnedAbout) {
    UserInfo record = recordOf("Tervane@example.test");
    // The address is given in capitals to show that the system account is recognised whatever the
    // case of its mailbox.
    setFieldText(record.Email, "TERVANE@example.test");
    edit(record, false, [&](MyPropertySheet& sheet) {
        auto* tabs = sheet.findChild<QTabBar*>();
        // The system account gets only the Account and Mailbox pages.
        ASSERT_EQ(tabs->count(), 2);
        EXPECT_EQ(tabs->tabText(0), "Account");
        EXPECT_EQ(tabs->tabText(1), "Mailbox");
        for (const char* name : {"FullName", "Mailbox", "Domain", "AllowAccess"})
            EXPECT_FALSE(child<QWidget>(sheet, name)->isEnabled()) << name;
        EXPECT_FALSE(child<QCheckBox>(sheet, "AllowAccess")->isChecked());
        // Of the Account page's fields, only the password stays editable.
        EXPECT_TRUE(child<QLineEdit>(sheet, "Password")->isEnabled());
    });
    // The warning is shown once, when the sheet opens, without any button being pressed.
    ASSERT_EQ(prompter_.shown.size(), 1u);
    EXPECT_EQ(prompter_.shown[0].text,
              "The Tervane account is a built in system mail account.  Many settings for this "
              "account can not be edited.");
}

TEST_F(AccountEditorTest, ThePasswordNoteFollowsTyping) {
    UserInfo record = recordOf("pjones@example.test");
    edit(record, false, [&](MyPropertySheet& sheet) {
        auto* note = child<QLabel>(sheet, "PasswordNote");
        EXPECT_EQ(note->text(), "The account is NOT currently using Dynamic NT Authentication.");
        // The literal is the text \\SALES. A password starting with two backslashes names the
        // domain after them, so the note shows SALES.
        retype(sheet, "Password", "\\\\SALES");
        EXPECT_EQ(note->text(), "Dynamically authenticating account on NT domain: 'SALES'");
    });
}

TEST_F(AccountEditorTest, ANewAccountFollowsItsTemplatesAndIsAddedOnOk) {
    // With these templates, typing the full name Dave Gray gives the mailbox DGray (first initial
    // and last name) and the password pwGray.
    ASSERT_TRUE(keys_.setString("Templates", "MailboxName", "$USERFIRSTINITIAL$$USERLASTNAME$", 0));
    ASSERT_TRUE(keys_.setString("Templates", "POPPassword", "pw$USERLASTNAME$", 0));
    // A new account's Domain box starts on the last used domain.
    lastUsedDomain() = "support.example.test";
    std::vector<std::string> added;
    // The main window is told of each added account with its domain, and the vector records those
    // calls.
    context_.accountAdded = [&](const std::string& domain) { added.push_back(domain); };
    UserInfo record{};
    // A new account starts from the record as the library initialises it.
    api().TV_InitUserInfo(&record);
    const bool stored = edit(record, true, [&](MyPropertySheet& sheet) {
        EXPECT_EQ(child<QComboBox>(sheet, "Domain")->currentText(), "support.example.test");
        // The account is not in the database yet, so this button is disabled.
        EXPECT_FALSE(sheet.findChild<QPushButton*>()->isEnabled());  // Aliases
        QTest::keyClicks(child<QLineEdit>(sheet, "FullName"), "Dave Gray");
        EXPECT_EQ(child<QLineEdit>(sheet, "Mailbox")->text(), "DGray");
        EXPECT_EQ(child<QLineEdit>(sheet, "Password")->text(), "pwGray");
        // Backspace turns DGray into DGra, and the record's message directory is already rebuilt
        // from the domain and the shortened mailbox before OK.
        QTest::keyClick(child<QLineEdit>(sheet, "Mailbox"), Qt::Key_Backspace);
        EXPECT_EQ(fieldText(record.MailDir), "C:\\TERVANE\\USERS\\support.example.test\\DGra\\");
        click(sheet, QDialogButtonBox::Ok);
        EXPECT_FALSE(sheet.isVisible());
    });
    EXPECT_TRUE(stored);
    EXPECT_TRUE(prompter_.shown.empty()) << prompter_.shown[0].text;
    // A new account queues only an add directive with its address, not the change directive's
    // fields.
    EXPECT_EQ(pending_.lines(), std::vector<std::string>{"+ADD USER DGra@support.example.test"});
    EXPECT_EQ(added, std::vector<std::string>{"support.example.test"}) << "its Everyone list";
    EXPECT_EQ(fieldText(recordOf("DGra@support.example.test").FullName), "Dave Gray");
    EXPECT_EQ(lastUsedDomain(), "support.example.test");
    // The test set this shared value itself, so it empties it again before ending.
    lastUsedDomain().clear();
}

}  // namespace
}  // namespace tv
