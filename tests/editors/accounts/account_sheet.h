#pragma once
// The account editor opened over the sample site and played through its widgets: the helpers
// its page tests share.
#include "editors/accounts/account_editor.h"

#include "common/atomic_file.h"
#include "editors/accounts/account_site.h"
#include "shell/my_property_sheet.h"
#include "support/modal.h"
#include "support/qt_application.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tv::test {

template <typename T>
T* child(QWidget& sheet, const char* name) {
    T* found = sheet.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The entries a list box shows, top to bottom.
inline std::vector<std::string> listEntries(QWidget& sheet, const char* name) {
    std::vector<std::string> entries;
    auto* list = child<QListWidget>(sheet, name);
    for (int row = 0; list && row < list->count(); ++row)
        entries.push_back(list->item(row)->text().toStdString());
    return entries;
}

inline void retype(QWidget& sheet, const char* name, const QString& text) {
    auto* edit = child<QLineEdit>(sheet, name);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    // A character beyond ASCII comes as a key that carries only its text, as from a keyboard
    // layout that has it.
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClicks(edit, QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Clicks a check box on its box: a short label leaves the middle of a wide check box unclickable.
inline void tick(QCheckBox* box) {
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
}

inline void click(MyPropertySheet& sheet, QDialogButtonBox::StandardButton which) {
    sheet.findChild<QDialogButtonBox*>()->button(which)->click();
}

// Clicks the push button showing that text on the page in front.
inline void clickButton(MyPropertySheet& sheet, const QString& text) {
    for (QPushButton* button : sheet.findChildren<QPushButton*>())
        if (button->text() == text && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    ADD_FAILURE() << "no button " << text.toStdString();
}

// Clicks the tab of that title.
inline void openTab(MyPropertySheet& sheet, const QString& title) {
    auto* tabs = sheet.findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == title) {
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
            return;
        }
    ADD_FAILURE() << "no tab " << title.toStdString();
}

class AccountSheetTest : public AccountEditorSite {
  protected:
    // Opens the record in the editor and plays `whileOpen`; a sheet still open then is cancelled.
    bool edit(UserInfo& record, bool isNew,
              const std::function<void(MyPropertySheet&)>& whileOpen) {
        WhileModal<MyPropertySheet> inside([&](MyPropertySheet& sheet) {
            whileOpen(sheet);
            if (sheet.isVisible()) sheet.reject();
        });
        return editAccount(context_, record, isNew);
    }
    std::string userList() {
        std::string text;
        EXPECT_TRUE(readWholeFile(work_ / "UserList.dat", text));
        return text;
    }
};

}  // namespace tv::test
