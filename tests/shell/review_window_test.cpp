// The review offered by the Update question: what changed since the download, and a key put
// back to its downloaded value.
#include "shell/review_window.h"

#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "shell/change_set_view.h"
#include "support/main_window_site.h"
#include "support/modal.h"

namespace tv {
namespace {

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
    test::WhileModal<ReviewWindow> review([&](ReviewWindow& window) {
        ChangeSetView& changes = window.changes();
        QTreeWidgetItem* key = findItem(changes, QStringLiteral("[Disk] SendWarningTo"));
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->text(1).toStdString(), before + " -> Operators");
        changes.setCurrentItem(key);
        auto* revert = window.findChild<QPushButton*>(QStringLiteral("revertKey"));
        ASSERT_TRUE(revert && revert->isEnabled());
        revert->click();
        EXPECT_EQ(findItem(window.changes(), QStringLiteral("[Disk] SendWarningTo")), nullptr);
        EXPECT_NE(findItem(window.changes(), QStringLiteral("[Disk] Added")), nullptr);
        window.reject();
    });
    ASSERT_TRUE(window->runCommand(cmd::Update));
    EXPECT_TRUE(review.done());
    EXPECT_EQ(prompter.shown.size(), 2u) << "the question, again after the review";
    EXPECT_EQ(profile::getString(tervane, "Disk", "SendWarningTo"), before);
    EXPECT_TRUE(window->changesNotUploaded());
}

}  // namespace
}  // namespace tv
