/*
 * Checks PageDialog, which takes ownership of one page and runs it as a modal dialog titled with
 * the page's name. The page is loaded when the dialog opens, not when it is built. Ok saves and
 * confirms the page, but a refusal from the page is shown through the prompter and keeps the
 * dialog open with nothing saved. ProbePage counts its setups, saves and confirms and carries the
 * refusal text, and ScriptedPrompter records what was shown.
 */
#include "shell/page_dialog.h"

#include "support/modal.h"
#include "support/probe_page.h"
#include "support/qt_application.h"
#include "support/scripted_prompter.h"

#include <QDialogButtonBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace tv {
namespace {

class PageDialogTest : public ::testing::Test {
  protected:
    // The raw page pointer is taken before ownership moves into the dialog, and stays valid while
    // the dialog lives. Members are destroyed in reverse order, so the dialog and its page go
    // before the prompter they were built with.
    PageDialogTest() {
        auto owned = std::make_unique<test::ProbePage>(QStringLiteral("Probe"), prompter);
        page = owned.get();
        dialog = std::make_unique<PageDialog>(nullptr, std::move(owned));
    }

    void pressOk() {
        // Clicks Ok in the dialog's first button box, taking the same path as a user's click.
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    }

    test::ScriptedPrompter prompter;
    test::ProbePage* page;
    std::unique_ptr<PageDialog> dialog;
};

TEST_F(PageDialogTest, ThePageIsLoadedWhenTheDialogOpensAndSavedOnOk) {
    // Still zero after construction, so loading waits for the dialog to open.
    EXPECT_EQ(page->setups, 0);
    test::WhileModal<PageDialog> inside([&](PageDialog&) {
        EXPECT_EQ(page->setups, 1);
        pressOk();
    });
    // execute() returns true because Ok accepted the dialog.
    EXPECT_TRUE(dialog->execute());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Probe"));
    EXPECT_EQ(page->saves, 1);
    EXPECT_EQ(page->confirms, 1);
}

TEST_F(PageDialogTest, ARefusedOkKeepsTheDialogOpenAndWritesNothing) {
    // With a refusal set, Ok must show the text and neither confirm nor save.
    page->refusal = "No.";
    test::WhileModal<PageDialog> inside([&](PageDialog&) {
        pressOk();
        EXPECT_TRUE(dialog->isVisible());
        // Closes the dialog by hand, since Ok no longer does; this is why execute() returns false.
        dialog->reject();
    });
    EXPECT_FALSE(dialog->execute());
    EXPECT_EQ(page->saves, 0);
    EXPECT_EQ(page->confirms, 0);
    // Exactly one message: the page's refusal, passed through unchanged.
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "No.");
}

}  // namespace
}  // namespace tv
