// The account deletion's question and refusal in real message boxes, answered by clicks.
#include "editors/accounts/account_deletion.h"

#include "editors/accounts/account_site.h"
#include "shell/qt_prompter.h"
#include "support/modal.h"
#include "support/qt_application.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace tv {
namespace {

// What the message box showed: its title, its text and its standard buttons.
struct Seen {
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
};

class AccountDeletionTest : public test::AccountEditorSite {
  protected:
    // Deletes through the message boxes, clicking `answer` in the one that opens.
    bool deleteClicking(const char* address, QMessageBox::StandardButton answer, Seen& seen) {
        // The handler is set up before askAndDeleteAccount opens the box. It records the box and
        // clicks the chosen answer, which closes the box.
        test::WhileModal<QMessageBox> box([&](QMessageBox& shown) {
            seen = {shown.windowTitle(), shown.text(), shown.standardButtons()};
            QTest::mouseClick(shown.button(answer), Qt::LeftButton);
        });
        return askAndDeleteAccount(boxes_, address);
    }

    QtPrompter qtPrompter_{nullptr};
    // An editor context that uses real message boxes and shares the site's keys, directory,
    // libraries and queue. It is declared after qtPrompter_, so that prompter exists when the
    // context is built.
    EditorContext boxes_{nullptr, keys_, qtPrompter_, work_, libraries_, pending_, choices_, {}};
};

TEST_F(AccountDeletionTest, TheQuestionNamesTheAccountAndOnlyYesDeletesIt) {
    Seen seen;
    // The address is given in capitals, and the question names the account as stored, with its
    // full name.
    EXPECT_FALSE(deleteClicking("JSMITH@example.test", QMessageBox::No, seen));
    EXPECT_EQ(seen.title, QStringLiteral("Program Question"));
    EXPECT_EQ(seen.text,
              QStringLiteral("jsmith@example.test (John Smith)\n\nDelete this account?"));
    EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(exists("jsmith@example.test"));
    EXPECT_TRUE(pending_.empty());

    // The same request answered Yes deletes the account and queues the directive in lower case.
    EXPECT_TRUE(deleteClicking("JSMITH@example.test", QMessageBox::Yes, seen));
    EXPECT_FALSE(exists("jsmith@example.test"));
    EXPECT_EQ(pending_.lines(), std::vector<std::string>{"+DELETE USER jsmith@example.test"});
}

TEST_F(AccountDeletionTest, TheSystemAccountIsRefusedWithoutAQuestion) {
    Seen seen;
    // The refusal box offers only OK, which is clicked, and no Yes/No question is asked.
    EXPECT_FALSE(deleteClicking("tervane@example.test", QMessageBox::Ok, seen));
    EXPECT_EQ(seen.title, QStringLiteral("Program Information"));
    EXPECT_EQ(seen.text,
              QStringLiteral("You can't delete this account.\n\nClick 'Ok' to continue."));
    // The account still exists, looked up in other letter case.
    EXPECT_TRUE(exists("Tervane@example.test"));
    EXPECT_TRUE(pending_.empty());
}

}  // namespace
}  // namespace tv
