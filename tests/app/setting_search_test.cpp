// Finding a setting from the main window: the search opens the setting's sheet on its page with
// its control focused and highlighted, and a setting whose editor the state does not allow is
// listed, greyed, and does not open.
#include "shell/setting_search.h"
#include "app/editor_table.h"
#include "app/setting_outlines.h"
#include "shell/my_property_sheet.h"
#include "shell/tool_pane.h"
#include "support/main_window_site.h"
#include "support/modal.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace tv {
namespace {

class SettingSearchTest : public test::MainWindowSite {
  protected:
    void makeSearchableWindow() {
        makeWindow();
        if (HasFatalFailure()) return;
        window->setEditors(editorTable());
        window->setSettingOutlines(settingOutlines());
    }
};

TEST_F(SettingSearchTest, EnterOpensTheSheetOnThePageWithTheControlFocused) {
    makeSearchableWindow();
    ASSERT_NO_FATAL_FAILURE(download());
    QString page, focused;
    bool highlighted = false;
    test::WhileModal<MyPropertySheet> sheet([&](MyPropertySheet& shown) {
        page = shown.page(shown.currentIndex())->windowTitle();
        if (QWidget* at = shown.focusWidget()) focused = at->objectName();
        if (auto* field = shown.findChild<QWidget*>(QStringLiteral("MaxMessageHops")))
            highlighted = field->graphicsEffect() != nullptr;
        shown.reject();
    });
    test::WhileModal<SettingSearch> search([](SettingSearch& shown) {
        EXPECT_EQ(shown.box()->text(), QStringLiteral("h"));  // typed in the tool pane's box
        shown.box()->setText(QStringLiteral("COUNT hop message"));
        const QAbstractItemModel& rows = *shown.results()->model();
        ASSERT_EQ(rows.rowCount(), 1);
        EXPECT_EQ(rows.index(0, 0).data().toString(),
                  QStringLiteral("Primary Domain Configuration > Timers"));
        QTest::keyClick(shown.box(), Qt::Key_Return);
    });
    auto* box = window->toolPane().findChild<QLineEdit*>(QStringLiteral("settingSearchBox"));
    ASSERT_NE(box, nullptr);
    QTest::keyClick(box, Qt::Key_H);
    EXPECT_TRUE(sheet.done());
    EXPECT_EQ(page, QStringLiteral("Timers"));
    EXPECT_EQ(focused, QStringLiteral("MaxMessageHops"));
    EXPECT_TRUE(highlighted);
    EXPECT_TRUE(box->text().isEmpty());
}

TEST_F(SettingSearchTest, ASettingWhoseCommandIsDisabledIsGreyedAndDoesNotOpen) {
    makeSearchableWindow();  // nothing downloaded: only the retry editor may open
    QString hint, tip;
    bool stayed = false;
    test::WhileModal<SettingSearch> search([&](SettingSearch& shown) {
        shown.box()->setText(QStringLiteral("hop count"));
        const QModelIndex first = shown.results()->model()->index(0, 0);
        ASSERT_EQ(shown.results()->model()->rowCount(), 1);
        tip = first.data(Qt::ToolTipRole).toString();
        QTest::keyClick(shown.box(), Qt::Key_Return);
        emit shown.results()->activated(first);
        hint = shown.findChild<QLabel*>(QStringLiteral("settingHint"))->text();
        stayed = shown.isVisible() && shown.chosen() == nullptr;
        shown.reject();
    });
    window->findSetting();
    EXPECT_TRUE(stayed);
    EXPECT_EQ(hint.toStdString(), "Connect to the server first");
    EXPECT_EQ(tip, hint);
    EXPECT_FALSE(window->changesNotUploaded());
}

}  // namespace
}  // namespace tv
