#pragma once
// Playing the user at a property sheet: finding its controls by name, typing, ticking, pressing
// its buttons and opening its tabs with Qt's test events.
#include "shell/my_property_sheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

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

// A button of a sheet or of a single editor dialog.
inline void click(QWidget& sheet, QDialogButtonBox::StandardButton which) {
    sheet.findChild<QDialogButtonBox*>()->button(which)->click();
}

// Clicks the push button showing that text on the page in front.
inline void clickButton(QWidget& sheet, const QString& text) {
    for (QPushButton* button : sheet.findChildren<QPushButton*>())
        if (button->text() == text && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    ADD_FAILURE() << "no button " << text.toStdString();
}

// Chooses the entry of that text in a drop-down as a user does.
inline void choose(QWidget& sheet, const char* combo, const char* text) {
    auto* box = child<QComboBox>(sheet, combo);
    const int index = box->findText(QString::fromLatin1(text));
    ASSERT_GE(index, 0) << text;
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// The titles of a sheet's tabs, left to right.
inline QStringList tabTitles(MyPropertySheet& sheet) {
    QStringList titles;
    auto* tabs = sheet.findChild<QTabWidget*>();
    EXPECT_NE(tabs, nullptr);
    for (int i = 0; tabs && i < tabs->count(); ++i) titles << tabs->tabText(i);
    return titles;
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

}  // namespace tv::test
