// "Web Access Defaults", the second page of "New Account Defaults", through clicks: the boxes
// show the default rights string, OK changes only the letters of the boxes clicked, and the
// button that applies the defaults to every account stores them at once.
#include "editors/accounts/account_defaults.h"

#include "shell/my_property_sheet.h"
#include "store/file_ids.h"
#include "store/file_key_store.h"
#include "support/editor_context.h"
#include "support/modal.h"
#include "support/qt_application.h"
#include "support/scripted_prompter.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tv {
namespace {

class WebAccessDefaultsTest : public ::testing::Test {
  protected:
    // Runs the sheet with the web rights page in front, clicked to as a user would.
    bool open(const std::function<void(MyPropertySheet&)>& onWebPage) {
        return test::whileOpen<MyPropertySheet>(
            [&] { return openAccountDefaults(*context); },
            [&](MyPropertySheet& sheet) {
                auto* tabs = sheet.findChild<QTabBar*>();
                ASSERT_EQ(tabs->tabText(1), QStringLiteral("Web Access Defaults"));
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
                ASSERT_EQ(tabs->currentIndex(), 1);
                onWebPage(sheet);
            });
    }
    static QCheckBox* box(QWidget& sheet, const char* field) {
        auto* found = sheet.findChild<QCheckBox*>(QString::fromLatin1(field));
        EXPECT_NE(found, nullptr) << field;
        return found;
    }
    static void click(QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, widget->height() / 2));
    }
    static QPushButton* button(QWidget& sheet, const QString& text) {
        for (QPushButton* b : sheet.findChildren<QPushButton*>())
            if (b->text() == text) return b;
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }
    std::string stored() {
        return store.getString("_Default_", "Access", "<absent>", 0, fileid::kWebAccess);
    }

    test::ScriptedPrompter prompter;
    test::FileKeyStore store;
    test::TestEditorContext context{store, prompter};
};

TEST_F(WebAccessDefaultsTest, OkChangesTheClickedPositionsAndKeepsEveryOtherLetter) {
    // Positions 2 and 4 are no box's; the letters past 17 are no position the page knows.
    store.writeFile(fileid::kWebAccess, "[_Default_]\r\nAccess=YYYNYYNYNNNNNNYNYx9\r\n");
    EXPECT_TRUE(open([](MyPropertySheet& sheet) {
        EXPECT_TRUE(box(sheet, "WebQuillweb")->isChecked());
        EXPECT_FALSE(box(sheet, "WebEditRealName")->isChecked());
        EXPECT_TRUE(box(sheet, "WebEditPassword")->isChecked());
        EXPECT_TRUE(box(sheet, "WebEditImapRules")->isChecked());
        click(box(sheet, "WebQuillweb"));
        click(box(sheet, "WebEditRealName"));
        sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    }));
    EXPECT_EQ(stored(), "NYYYYYNYNNNNNNYNYx9");
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(WebAccessDefaultsTest, NothingStoredShowsTheInstalledDefaults) {
    EXPECT_FALSE(open([](MyPropertySheet& sheet) {
        const char* const on[] = {"WebQuillweb",       "WebHelmweb",           "WebEditPassword",
                                  "WebEditForwarding", "WebEditAutoResponder", "WebEditImapRules"};
        int checked = 0;
        for (QCheckBox* b : sheet.page(1)->findChildren<QCheckBox*>()) checked += b->isChecked();
        EXPECT_EQ(checked, 6);
        for (const char* field : on) EXPECT_TRUE(box(sheet, field)->isChecked()) << field;
    }));
    EXPECT_EQ(stored(), "<absent>");
}

TEST_F(WebAccessDefaultsTest, ApplyingToAllAccountsAsksAndStoresTheShownDefaultsAtOnce) {
    store.writeFile(fileid::kWebAccess, "[_Default_]\r\nAccess=YYNNNYNYNNNNNNYNY\r\n");
    const QString apply = QStringLiteral("Apply these defaults to all accounts now");
    prompter.answers = {false, true};
    // Cancelled afterwards, the sheet still reports the stored change.
    EXPECT_TRUE(open([&](MyPropertySheet& sheet) {
        click(box(sheet, "WebEditPassword"));
        button(sheet, apply)->click();
        EXPECT_EQ(stored(), "YYNNNYNYNNNNNNYNY");  // No: nothing stored
        button(sheet, apply)->click();
        EXPECT_EQ(stored(), "YYNNNNNYNNNNNNYNY");
        EXPECT_FALSE(box(sheet, "WebEditPassword")->isChecked());
    }));
    ASSERT_EQ(prompter.shown.size(), 2u);
    for (const auto& shown : prompter.shown) {
        EXPECT_EQ(shown.caption, kCaptionQuestion);
        EXPECT_EQ(shown.text, "Apply the defaults to all accounts now?");
    }
}

}  // namespace
}  // namespace tv
