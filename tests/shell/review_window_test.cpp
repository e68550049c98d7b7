// The review offered by the Update question: what changed since the download, and a key put
// back to its downloaded value.
#include "shell/review_window.h"

#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "common/atomic_file.h"
#include "shell/change_set_view.h"
#include "support/main_window_site.h"
#include "support/modal.h"

namespace tv {
namespace {

// Searches every level of the tree and matches by prefix, since rows read like "[Disk]
// SendWarningTo" in their first column; returns the first match, or nullptr when none matches.
QTreeWidgetItem* findItem(QTreeWidget& tree, const QString& text) {
    const auto found = tree.findItems(text, Qt::MatchRecursive | Qt::MatchStartsWith);
    return found.isEmpty() ? nullptr : found.front();
}

class ReviewWindowTest : public test::MainWindowSite {};

TEST_F(ReviewWindowTest, TheUpdateQuestionOpensTheReviewWhereAKeyGoesBack) {
    makeWindow();
    download();
    const auto tervane = work("Tervane.ini");
    const std::string before = profile::getString(tervane, "Disk", "SendWarningTo");
    ASSERT_TRUE(profile::writeString(tervane, "Disk", "SendWarningTo", "Operators"));
    ASSERT_TRUE(profile::writeString(tervane, "Disk", "Added", "1"));

    prompter.choices = {2, 1};  // review, then No
    prompter.answers = {};
    test::WhileModal<ReviewWindow> review([&](ReviewWindow& shown) {
        ChangeSetView& changes = shown.changes();
        QTreeWidgetItem* key = findItem(changes, QStringLiteral("[Disk] SendWarningTo"));
        ASSERT_NE(key, nullptr);
        // The second column shows the downloaded value, an arrow, then the edited one.
        EXPECT_EQ(key->text(1).toStdString(), before + " -> Operators");
        changes.setCurrentItem(key);
        auto* revert = shown.findChild<QPushButton*>(QStringLiteral("revertKey"));
        ASSERT_TRUE(revert && revert->isEnabled());
        // Reverting one key removes only its row; the key added in the same section stays listed.
        revert->click();
        EXPECT_EQ(findItem(shown.changes(), QStringLiteral("[Disk] SendWarningTo")), nullptr);
        EXPECT_NE(findItem(shown.changes(), QStringLiteral("[Disk] Added")), nullptr);
        shown.reject();
    });
    // runCommand blocks while the review is modal, so the WhileModal callback above runs inside
    // this call.
    ASSERT_TRUE(window->runCommand(cmd::Update));
    EXPECT_TRUE(review.done());
    EXPECT_EQ(prompter.shown.size(), 2u) << "the question, again after the review";
    EXPECT_EQ(profile::getString(tervane, "Disk", "SendWarningTo"), before);
    // One key went back but the added one did not, so there are still changes to upload.
    EXPECT_TRUE(window->changesNotUploaded());
}

// The account database put back as downloaded: the server must not add, change or delete the
// accounts the queued directives name.
TEST_F(ReviewWindowTest, PuttingTheAccountsBackDropsTheirDirectives) {
    makeWindow();
    download();
    std::string users;
    ASSERT_TRUE(readWholeFile(work("UserList.dat"), users));
    // An empty result from replaceFileAtomically means the write succeeded.
    ASSERT_TRUE(replaceFileAtomically(work("UserList.dat"), users + "\r\n# edited\r\n").empty());
    window->pendingDirectives().append("+DELETE USER jsmith@example.test");
    window->pendingDirectives().append("+LIST WELCOME staff@example.test a@b.test");

    prompter.answers = {true};  // put the file back
    const bool opened = test::whileOpen<ReviewWindow>(
        [&] { return window->runCommand(cmd::ReviewChanges); },
        [&](ReviewWindow& review) {
            QTreeWidgetItem* file = findItem(review.changes(), QStringLiteral("UserList.dat"));
            ASSERT_NE(file, nullptr);
            review.changes().setCurrentItem(file);
            review.findChild<QPushButton*>(QStringLiteral("revertFile"))->click();
        });
    EXPECT_TRUE(opened);
    std::string now;
    ASSERT_TRUE(readWholeFile(work("UserList.dat"), now));
    // The file holds its downloaded bytes again.
    EXPECT_EQ(now, users);
    // Only the directive on a user account is dropped; the LIST directive stays queued.
    EXPECT_EQ(window->pendingDirectives().lines(),
              std::vector<std::string>{"+LIST WELCOME staff@example.test a@b.test"});
}

}  // namespace
}  // namespace tv
