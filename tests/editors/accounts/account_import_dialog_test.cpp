// The account import as the main window runs it: the chosen file, the domain picked in
// "Available Domains", the closing message.
#include "editors/accounts/account_import_dialog.h"

#include "account_site.h"
#include "common/atomic_file.h"
#include "shell/browse_for_directory.h"
#include "shell/command_table.h"
#include "store/file_ids.h"
#include "store/settings.h"
#include "support/fake_commands.h"
#include "support/modal.h"
#include "support/qt_application.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tv {
namespace {

// A site with a mailbox template of first initial and last name, and a two-line import file. Ann
// One has no mailbox, so the template makes AOne; Ben Two brings bentwo.
class AccountImportDialog : public test::AccountEditorSite {
  protected:
    void SetUp() override {
        AccountEditorSite::SetUp();
        ASSERT_TRUE(
            Settings(keys_).set(Setting::TemplatesMailboxName, "$USERFIRSTINITIAL$$USERLASTNAME$"));
        // replaceFileAtomically returns an error text, which is empty on success.
        ASSERT_TRUE(replaceFileAtomically(file_, "Ann One\r\nBen Two,bentwo\r\n").empty());
    }

    std::filesystem::path file_ = home_.path() / "people.imp";
};

TEST_F(AccountImportDialog, ImportsIntoTheChosenDomain) {
    // The file step's answer is set before the call. WhileModal runs its body once the domain
    // dialog is shown modally.
    setNextDirectoryAnswer(file_.string());
    test::WhileModal<ImportDomainDialog> pick([](ImportDomainDialog& dialog) {
        auto* domains = dialog.findChild<QComboBox*>();
        ASSERT_NE(domains, nullptr);
        // The domains offered include the site's primary domain, and the pick falls on
        // sales.example.test.
        EXPECT_GE(domains->findText(QStringLiteral("example.test")), 0);
        domains->setCurrentIndex(domains->findText(QStringLiteral("sales.example.test")));
        // No secondary domains editor runs without the main window.
        auto* newDomain = dialog.findChild<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(newDomain, nullptr);
        EXPECT_FALSE(newDomain->isEnabled());
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_TRUE(openAccountImport(context_));
    // Both people land in the chosen domain.
    EXPECT_TRUE(exists("AOne@sales.example.test"));
    EXPECT_TRUE(exists("bentwo@sales.example.test"));
    ASSERT_EQ(prompter_.shown.size(), 1u);
    // One closing message gives the counts: two added, none failed.
    EXPECT_EQ(prompter_.shown[0].text,
              "Import complete - 2 accounts added, 0 failed attempts.\r\n\r\nFor a detailed log of "
              "this import processing please review TXIMPORT.LOG in your \\app\\ directory.\r\n\r\n"
              "Click OK to continue");
    // The import log is written in the home directory.
    EXPECT_TRUE(std::filesystem::exists(home_.path() / "TXIMPORT.LOG"));
}

// "&New" runs the secondary domains editor and offers the domains again.
TEST_F(AccountImportDialog, NewOffersTheDomainJustAdded) {
    test::FakeCommands runner;
    // The fake command runner adds a domain to the domains file when a command runs, and ran
    // records which commands ran.
    runner.run = [&](int) {
        return keys_.setString("new.example.test", "IP", "192.0.2.9", fileid::kDomains);
    };
    context_.commands = &runner;
    setNextDirectoryAnswer(file_.string());
    test::WhileModal<ImportDomainDialog> pick([](ImportDomainDialog& dialog) {
        auto* domains = dialog.findChild<QComboBox*>();
        EXPECT_EQ(domains->findText(QStringLiteral("new.example.test")), -1);
        // New runs the command and the combo box is filled again, so the domain just added can be
        // picked.
        dialog.findChild<QPushButton*>(QString(), Qt::FindDirectChildrenOnly)->click();
        const int added = domains->findText(QStringLiteral("new.example.test"));
        ASSERT_GE(added, 0);
        domains->setCurrentIndex(added);
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_TRUE(openAccountImport(context_));
    // Exactly one command ran, the secondary domains editor.
    EXPECT_EQ(runner.ran, std::vector<int>{cmd::SecondaryDomains});
    EXPECT_TRUE(exists("AOne@new.example.test"));
}

TEST_F(AccountImportDialog, CancelAtEitherStepImportsNothing) {
    const int accounts = api().TV_UserCount();
    // An empty answer is a cancelled file choice, so the domain dialog never opens.
    setNextDirectoryAnswer(std::string());
    EXPECT_FALSE(openAccountImport(context_));

    setNextDirectoryAnswer(file_.string());
    test::WhileModal<ImportDomainDialog> pick([](ImportDomainDialog& dialog) {
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    });
    EXPECT_FALSE(openAccountImport(context_));
    // Neither cancel added an account, showed a message or wrote a log.
    EXPECT_EQ(api().TV_UserCount(), accounts);
    EXPECT_TRUE(prompter_.shown.empty());
    EXPECT_FALSE(std::filesystem::exists(home_.path() / "TXIMPORT.LOG"));
}

}  // namespace
}  // namespace tv
