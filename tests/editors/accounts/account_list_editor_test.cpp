// "Account Manager" driven through its widgets over the sample site and a site of 1200
// accounts: the rows and the status line, the pattern and domain filters, batches, header
// sorting, editing a row and the main window's commands.
#include "editors/accounts/account_list_editor.h"

#include "common/atomic_file.h"
#include "editors/accounts/account_export_dialog.h"
#include "editors/accounts/account_list_window.h"
#include "editors/accounts/account_sheet.h"
#include "editors/accounts/account_sort.h"
#include "shell/browse_for_directory.h"
#include "shell/command_table.h"
#include "store/settings.h"
#include "support/fake_commands.h"
#include "support/modal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

#include <string>
#include <vector>

namespace tv {
namespace {

using test::child;

// Tests the account manager window through its child widgets, which are found by name, over the
// sample site's six accounts in three domains and, in LargeAccountManagerTest, 1194 more. Helpers
// read one column of the list's rows as text, read the status label, press named buttons, pick
// combo entries by their text and click header sections; rowOf maps a mailbox to its row index.
// Dialogs and the property sheet are handled by WhileModal callbacks created before the click that
// opens them. Questions go to prompter_, whose answers are queued in advance, and the filters kept
// by Ok are read back through Settings over keys_.
std::vector<std::string> column(AccountListEditor& editor, int c) {
    std::vector<std::string> texts;
    for (const AccountRow& row : editor.list().rows()) texts.push_back(columnText(row, c));
    return texts;
}

std::string status(AccountListEditor& editor) {
    return child<QLabel>(editor, "Status")->text().toStdString();
}

void press(AccountListEditor& editor, const char* name) {
    QTest::mouseClick(child<QPushButton>(editor, name), Qt::LeftButton);
}

void choose(AccountListEditor& editor, const char* name, const char* text) {
    auto* box = child<QComboBox>(editor, name);
    // findText returns -1 for text the combo does not offer; the assertion then stops the helper
    // before it selects anything.
    const int index = box->findText(QString::fromLatin1(text));
    ASSERT_GE(index, 0) << text;
    box->setCurrentIndex(index);
}

void clickHeader(AccountListEditor& editor, int c) {
    QHeaderView* header = editor.list().header();
    // Clicks 10 pixels into section c at half the header's height, so the click lands on that
    // column's section whatever the widths.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(c) + 10, header->height() / 2));
}

// If the mailbox is not shown, this records a failure and returns the row count, an index past the
// last row.
int rowOf(AccountListEditor& editor, const std::string& mailbox) {
    const std::vector<std::string> mailboxes = column(editor, 1);
    const auto found = std::find(mailboxes.begin(), mailboxes.end(), mailbox);
    EXPECT_NE(found, mailboxes.end()) << mailbox;
    return static_cast<int>(found - mailboxes.begin());
}

class AccountManagerTest : public test::AccountEditorSite {
  protected:
    // The editor is shown so that mouse and key events reach its widgets and isVisible reflects
    // Ok.
    std::unique_ptr<AccountListEditor> open() {
        auto editor = std::make_unique<AccountListEditor>(context_);
        editor->show();
        return editor;
    }
};

TEST_F(AccountManagerTest, OpensOnEveryAccountWithTheCountsInTheStatusLine) {
    auto editor = open();
    EXPECT_EQ(editor->windowTitle(), "Account Manager");
    EXPECT_EQ(column(*editor, 1),
              (std::vector<std::string>{"Tervane", "jsmith", "pjones", "ann", "bob", "carol"}));
    EXPECT_EQ(editor->list().rows()[1], (AccountRow{"example.test", "jsmith", "John Smith",
                                                    "C:\\TERVANE\\USERS\\example.test\\jsmith\\"}));
    // The Tervane account is the one system account; the other five are user accounts.
    EXPECT_EQ(status(*editor), "Accounts:  6 total - 6 displayed (5 user and 1 system accounts)");
    EXPECT_EQ(child<QLineEdit>(*editor, "Pattern")->text(), "*");
    EXPECT_EQ(child<QComboBox>(*editor, "Match")->currentText(), "match");
    EXPECT_EQ(child<QComboBox>(*editor, "Field")->currentText(), "in the mailbox field");
    auto* domains = child<QComboBox>(*editor, "Domain");
    QStringList offered;
    for (int i = 0; i < domains->count(); ++i) offered << domains->itemText(i);
    EXPECT_EQ(offered, (QStringList{"All domains", "example.test", "sales.example.test",
                                    "support.example.test"}));
    EXPECT_EQ(domains->currentText(), "All domains");
}

TEST_F(AccountManagerTest, DoNotMatchOnTheRealNameHidesTheMatchingAccountsAndOkKeepsTheFilter) {
    auto editor = open();
    choose(*editor, "Match", "do not match");
    // With "do not match" on the real name, "*o*" hides every name containing an "o": John Smith,
    // Pat Jones, Bob Stone and Carol White.
    choose(*editor, "Field", "in the real name field");
    auto* pattern = child<QLineEdit>(*editor, "Pattern");
    pattern->selectAll();
    QTest::keyClicks(pattern, "*o*");
    EXPECT_EQ(editor->list().rows().size(), 6u);  // nothing changes before Go!
    press(*editor, "GoButton");
    EXPECT_EQ(column(*editor, 2), (std::vector<std::string>{"Tervane System", "Ann Lee"}));
    EXPECT_EQ(status(*editor), "Accounts:  6 total - 2 displayed (5 user and 1 system accounts)");
    // Return in the pattern is Go! too.
    pattern->selectAll();
    // No real name matches "nobody", so "do not match" shows all six accounts again.
    QTest::keyClicks(pattern, "nobody");
    QTest::keyClick(pattern, Qt::Key_Return);
    EXPECT_EQ(editor->list().rows().size(), 6u);

    choose(*editor, "Domain", "sales.example.test");
    // Ok hides the window and stores the match, field and domain choices, including the domain
    // picked after the last Go!.
    press(*editor, "OkButton");
    EXPECT_FALSE(editor->isVisible());
    Settings settings(keys_);
    EXPECT_EQ(settings.get(Setting::AccountManagerMatch), "do not match");
    EXPECT_EQ(settings.get(Setting::AccountManagerField), "in the real name field");
    EXPECT_EQ(settings.get(Setting::AccountManagerDomain), "sales.example.test");
}

TEST_F(AccountManagerTest, TheDomainSelectorRebuildsTheListAndOpensOnTheKeptDomain) {
    // The stored domain differs in case, yet the selector opens on the matching entry, and the
    // filter applies at once.
    ASSERT_TRUE(Settings(keys_).set(Setting::AccountManagerDomain, "SALES.example.test"));
    auto editor = open();
    EXPECT_EQ(child<QComboBox>(*editor, "Domain")->currentText(), "sales.example.test");
    EXPECT_EQ(column(*editor, 1), (std::vector<std::string>{"ann", "bob"}));
    choose(*editor, "Domain", "support.example.test");
    EXPECT_EQ(column(*editor, 1), (std::vector<std::string>{"carol"}));
    choose(*editor, "Domain", "All domains");
    EXPECT_EQ(editor->list().rows().size(), 6u);
    // Closed without Ok: the kept filter stays.
    editor->reject();
    // reject leaves the stored text exactly as it was, in its original case.
    EXPECT_EQ(Settings(keys_).get(Setting::AccountManagerDomain), "SALES.example.test");
}

// Export writes the accounts of the domain shown, passwords only when the box is ticked.
TEST_F(AccountManagerTest, ExportWritesTheShownDomainsAccountsPasswordsOnlyWhenTicked) {
    auto editor = open();
    choose(*editor, "Domain", "sales.example.test");
    const std::filesystem::path file = home_.path() / "sales.txt";
    for (const bool passwords : {false, true}) {
        // Each pass queues the directory answer for the export and handles the dialog. The first
        // pass leaves Passwords unticked and the second ticks it, and both check that it starts
        // off.
        setNextDirectoryAnswer(file.string());
        test::WhileModal<AccountExportDialog> dialog([&](AccountExportDialog& d) {
            auto* box = child<QCheckBox>(d, "Passwords");
            EXPECT_FALSE(box->isChecked()) << "off by default";
            box->setChecked(passwords);
            d.accept();
        });
        press(*editor, "ExportButton");
        ASSERT_TRUE(dialog.done());
        std::string text;
        ASSERT_TRUE(readWholeFile(file, text));
        // Expected line for an account: the stored real name, the mailbox and, when ticked, the
        // stored password, separated by commas and ending in "\r\n".
        const auto line = [&](const char* address, const char* mailbox) {
            const UserInfo r = recordOf(address);
            return fieldText(r.FullName) + "," + mailbox +
                   (passwords ? "," + fieldText(r.Password) : std::string()) + "\r\n";
        };
        EXPECT_EQ(text,
                  line("ann@sales.example.test", "ann") + line("bob@sales.example.test", "bob"));
        EXPECT_EQ(prompter_.shown.back().text, "2 accounts were written to " + file.string() + ".");
    }
}

TEST_F(AccountManagerTest, HeaderClicksAlternateTheDirectionAcrossColumns) {
    auto editor = open();
    const std::vector<std::string> up{"ann", "bob", "carol", "jsmith", "pjones", "Tervane"};
    const std::vector<std::string> down(up.rbegin(), up.rend());
    // The first click sorts opposite to sortAscending's current direction, and each later click
    // flips it even on another column. So the third click, on the real names, sorts the same way
    // as the first. Mailboxes compare without case, which puts "Tervane" after "pjones".
    const bool firstUp = !sortAscending();
    clickHeader(*editor, 1);
    EXPECT_EQ(column(*editor, 1), firstUp ? up : down);
    clickHeader(*editor, 1);
    EXPECT_EQ(column(*editor, 1), firstUp ? down : up);
    clickHeader(*editor, 2);
    EXPECT_EQ(column(*editor, 2),
              firstUp ? (std::vector<std::string>{"Ann Lee", "Bob Stone", "Carol White",
                                                  "John Smith", "Pat Jones", "Tervane System"})
                      : (std::vector<std::string>{"Tervane System", "Pat Jones", "John Smith",
                                                  "Carol White", "Bob Stone", "Ann Lee"}));
}

TEST_F(AccountManagerTest, EditRefillsTheRowAsStoredAndCancelLeavesItAsItWas) {
    auto editor = open();
    AccountListWindow& list = editor->list();
    const int row = rowOf(*editor, "jsmith");
    // The real-name cell of jsmith's row, used to select it and to double-click it.
    const QRect cell = list.visualRect(list.model()->index(row, 2));
    {
        // Return on a row opens the account too. Leaving the page takes what was typed into
        // the record; Cancel then drops it, and the row does not show it.
        test::WhileModal<MyPropertySheet> inside([](MyPropertySheet& sheet) {
            test::retype(sheet, "FullName", "Typed Only");
            test::openTab(sheet, "Mailbox");
            test::click(sheet, QDialogButtonBox::Cancel);
        });
        // The click selects the row and Return opens the sheet. Retyping and changing tabs put the
        // name into the record, and Cancel then discards it.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
        QTest::keyClick(&list, Qt::Key_Return);
    }
    EXPECT_EQ(list.rows()[static_cast<std::size_t>(row)].realName, "John Smith");
    EXPECT_FALSE(editor->storedAny());
    {
        test::WhileModal<MyPropertySheet> inside([](MyPropertySheet& sheet) { sheet.reject(); });
        // A double-click also opens the account, and reject stores nothing.
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, cell.center());
    }
    {
        test::WhileModal<MyPropertySheet> inside([](MyPropertySheet& sheet) {
            test::retype(sheet, "FullName", "Johnny Smith");
            test::retype(sheet, "Mailbox", "johnny");
            test::click(sheet, QDialogButtonBox::Ok);
        });
        press(*editor, "EditButton");
    }
    // The row is refilled from the stored record: the new mailbox and name, with the mail
    // directory unchanged. The edit adds one pending line.
    EXPECT_EQ(list.rows()[static_cast<std::size_t>(row)],
              (AccountRow{"example.test", "johnny", "Johnny Smith",
                          "C:\\TERVANE\\USERS\\example.test\\jsmith\\"}));
    EXPECT_TRUE(editor->storedAny());
    EXPECT_EQ(pending_.lines().size(), 1u);
    EXPECT_EQ(status(*editor), "Accounts:  6 total - 6 displayed (5 user and 1 system accounts)");
}

TEST_F(AccountManagerTest, ButtonsRunTheMainWindowsCommandsAndImportRestartsTheList) {
    test::FakeCommands commands;
    context_.commands = &commands;
    // The fake import adds "dave" directly through the library, copying carol's record, so a list
    // refilled after the import must show seven accounts.
    commands.run = [&](int command) {
        if (command == cmd::ImportAccounts) {
            UserInfo record = recordOf("carol@support.example.test");
            setFieldText(record.Mailbox, "dave");
            setFieldText(record.Email, "dave@support.example.test");
            EXPECT_EQ(api().TV_AddUser(&record, 0), 0);
        }
        return true;
    };
    auto editor = open();
    press(*editor, "NewButton");
    press(*editor, "DefaultsButton");
    // New and Defaults leave the list as it was.
    EXPECT_EQ(editor->list().rows().size(), 6u);
    press(*editor, "ImportButton");
    EXPECT_EQ(commands.ran,
              (std::vector<int>{cmd::NewAccount, cmd::NewAccountDefaults, cmd::ImportAccounts}));
    EXPECT_EQ(column(*editor, 1).back(), "dave");
    EXPECT_EQ(status(*editor), "Accounts:  7 total - 7 displayed (6 user and 1 system accounts)");
}

// The selected accounts go after one question; the system account among them is refused and
// stays, the others leave the list, the database and the lists together.
TEST_F(AccountManagerTest, DeleteRemovesTheSelectedAccountsButTheSystemOne) {
    auto editor = open();
    QItemSelectionModel* selection = editor->list().selectionModel();
    for (const char* mailbox : {"Tervane", "pjones", "bob"})
        selection->select(editor->list().model()->index(rowOf(*editor, mailbox), 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Only one answer is queued. The refusal for the system account comes first and is not a
    // question, so the single "true" confirms deleting the other two.
    prompter_.answers = {true};
    press(*editor, "DeleteButton");
    ASSERT_EQ(prompter_.shown.size(), 2u);
    EXPECT_EQ(prompter_.shown[0].text,
              "You can't delete this account.\r\n\r\nClick 'Ok' to continue.");
    EXPECT_NE(prompter_.shown[1].text.find("Delete these 2 accounts?"), std::string::npos);
    EXPECT_EQ(column(*editor, 1), (std::vector<std::string>{"Tervane", "jsmith", "ann", "carol"}));
    EXPECT_FALSE(exists("pjones@example.test"));
    EXPECT_FALSE(exists("bob@sales.example.test"));
    // Each deleted account adds a "+DELETE USER" line for its address, in the order of the list.
    EXPECT_EQ(pending_.lines(), (std::vector<std::string>{"+DELETE USER pjones@example.test",
                                                          "+DELETE USER bob@sales.example.test"}));
    EXPECT_TRUE(editor->storedAny());
    EXPECT_EQ(status(*editor), "Accounts:  4 total - 4 displayed (3 user and 1 system accounts)");

    // No: nothing goes.
    selection->select(editor->list().model()->index(rowOf(*editor, "ann"), 0),
                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The answer "No" leaves ann in place and adds no pending line.
    prompter_.answers = {false};
    press(*editor, "DeleteButton");
    EXPECT_TRUE(exists("ann@sales.example.test"));
    EXPECT_EQ(pending_.lines().size(), 2u);
}

// 1194 accounts added to the sample site's six, every other one in sales.example.test.
class LargeAccountManagerTest : public AccountManagerTest {
  protected:
    void SetUp() override {
        AccountManagerTest::SetUp();
        // Stops if the base SetUp failed, because the site may not exist.
        if (HasFatalFailure()) return;
        std::vector<UserInfo> records(kAdded);
        for (int i = 0; i < kAdded; ++i) {
            UserInfo& r = records[static_cast<std::size_t>(i)];
            api().TV_InitUserInfo(&r);
            const std::string mailbox = "user" + std::to_string(i);
            // Odd indexes go to sales.example.test, which is 597 of the 1194 accounts.
            const std::string domain = i % 2 ? "sales.example.test" : "example.test";
            setFieldText(r.Mailbox, mailbox);
            setFieldText(r.Domain, domain);
            setFieldText(r.Email, mailbox + "@" + domain);
            setFieldText(r.FullName, "User " + std::to_string(i));
            setFieldText(r.Password, "secret12");
            setFieldText(r.MailDir, "C:\\TERVANE\\USERS\\" + domain + "\\" + mailbox + "\\");
        }
        std::vector<int> results(kAdded);
        // TV_AddUsers returns the number added, so every record must be accepted.
        ASSERT_EQ(api().TV_AddUsers(records.data(), kAdded, results.data()), kAdded);
    }
    static constexpr int kAdded = 1194;
};

TEST_F(LargeAccountManagerTest, BatchesOfFiveHundredUntilTheDatabaseEndsAndTopStartsAgain) {
    auto editor = open();
    // With the default batch of 500, More shows 500, 1000, then all 1200, and pressing it again at
    // the end changes nothing. Top goes back to the first 500.
    for (std::size_t shown : {500u, 1000u, 1200u, 1200u}) {
        EXPECT_EQ(editor->list().rows().size(), shown);
        press(*editor, "MoreButton");
    }
    EXPECT_EQ(status(*editor),
              "Accounts:  1200 total - 1200 displayed (1199 user and 1 system accounts)");
    EXPECT_EQ(column(*editor, 1).back(), "user1193");
    press(*editor, "TopButton");
    EXPECT_EQ(editor->list().rows().size(), 500u);
    EXPECT_EQ(column(*editor, 1).front(), "Tervane");
}

// A batch of none would never show an account: the setting then counts as absent.
TEST_F(LargeAccountManagerTest, ABatchSizeBelowOneIsTheDefault) {
    ASSERT_TRUE(Settings(keys_).set(Setting::SpecialMaxAccountManagerEntries, "0"));
    // A batch size of "0" gives the default batch of 500.
    EXPECT_EQ(open()->list().rows().size(), 500u);
}

TEST_F(LargeAccountManagerTest, ADomainFilterStillFillsTheBatch) {
    // The batch of 400 counts accounts that pass the domain filter, not accounts read, so the
    // first view is full even though the sales accounts are spread out.
    ASSERT_TRUE(Settings(keys_).set(Setting::SpecialMaxAccountManagerEntries, "400"));
    auto editor = open();
    choose(*editor, "Domain", "sales.example.test");
    // 2 of the sample site and 597 added: a full batch, then the rest.
    EXPECT_EQ(editor->list().rows().size(), 400u);
    for (const std::string& domain : column(*editor, 0)) ASSERT_EQ(domain, "sales.example.test");
    press(*editor, "MoreButton");
    EXPECT_EQ(editor->list().rows().size(), 599u);
}

}  // namespace
}  // namespace tv
