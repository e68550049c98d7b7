// The "Alias Editor" dialog driven as an administrator drives it: typing, clicking, double-
// clicking lines, and what the main window's and the account editor's openers save.
#include "editors/rules/alias_editor.h"

#include "editors/rules/alias_file.h"
#include "editors/rules/fake_alias_directory.h"
#include "shell/my_combo_box.h"
#include "shell/page_dialog.h"
#include "store/file_ids.h"
#include "store/file_key_store.h"
#include "support/binding_checks.h"
#include "support/modal.h"
#include "support/qt_application.h"
#include "support/scripted_prompter.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tv {
namespace {

using Lines = std::vector<std::string>;

// Every test starts with two accounts, the full table and three lines, the first two pointing at
// bob and the third at ann.
class AliasEditorTest : public ::testing::Test {
  protected:
    AliasEditorTest() {
        directory.accountList = {{"bob@x.test", "Bob Brown"}, {"ann@x.test", "Ann Lee"}};
        data.fullList = true;
        data.lines = {"a@x.test = bob@x.test", "b@x.test = bob@x.test", "c@x.test = ann@x.test"};
        // Fills the choices of the actual-address drop-down from the directory's accounts.
        data.loadChoices(directory);
    }

    // The page over `data` in its dialog, shown as the main window shows it; OK hands the data
    // to `store`.
    std::unique_ptr<PageDialog> show(AliasPage::Store store = [](const AliasEditorData&) {
        // An empty string from the store means the save succeeded; a non-empty string is the error
        // message to show.
        return std::string();
    }) {
        // The dialog owns the page; the page is given the fixture's prompter, data and directory,
        // which outlive the dialog because the test body's locals are destroyed before the
        // fixture's members.
        auto dialog = std::make_unique<PageDialog>(
            nullptr, std::make_unique<AliasPage>(prompter, data, directory, std::move(store)));
        dialog->show();
        // Clicks, key presses and focus checks only behave as they do for a user once the window
        // is actually on screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    template <typename T>
    static T* child(QWidget& dialog, const char* name) {
        // Finds the widget by its object name; a missing widget is reported by name but the null
        // pointer is still returned.
        auto* found = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void click(QWidget& dialog, const char* button) {
        QTest::mouseClick(child<QPushButton>(dialog, button), Qt::LeftButton);
    }
    static void press(QWidget& dialog, QDialogButtonBox::StandardButton which) {
        // Takes the first button box found in the dialog; the ASSERT leaves only this helper, not
        // the calling test.
        auto* box = dialog.findChild<QDialogButtonBox*>();
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box->button(which), Qt::LeftButton);
    }
    // Each row as its line, the two columns joined as the file joins them.
    static QStringList shownLines(QWidget& dialog) {
        QStringList lines;
        const QAbstractItemModel* model = child<QTableView>(dialog, "Lines")->model();
        for (int i = 0; i < model->rowCount(); ++i)
            lines << model->index(i, 0).data().toString() + " = " +
                         model->index(i, 1).data().toString();
        return lines;
    }
    static QPoint lineCentre(QTableView* list, int row) {
        // The centre of the row's first cell, so a click there hits that row.
        return list->visualRect(list->model()->index(row, 0)).center();
    }
    static void clickLine(QWidget& dialog, int row, Qt::KeyboardModifiers modifiers = {}) {
        auto* list = child<QTableView>(dialog, "Lines");
        // Clicks go to the viewport, where the table handles mouse input; passing Ctrl adds the
        // row to the selection instead of replacing it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, lineCentre(list, row));
    }
    static void typeInto(QWidget* field, const char* text) {
        // Types one key at a time, so the field's own handling of each character applies, such as
        // a space becoming an underscore.
        QTest::keyClicks(field, QString::fromLatin1(text));
    }

    test::FakeAliasDirectory directory;
    test::ScriptedPrompter prompter;
    AliasEditorData data;
};

TEST_F(AliasEditorTest, ShowsTheControlsWithTheirTexts) {
    // Set before show(), since the page is built from the data at that moment.
    data.fullList = false;
    auto dialog = show();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Alias Editor"));
    test::expectEveryBindingPlaced(*dialog, aliasOptionBindings());
    QStringList groups, buttons, labels;
    for (const QGroupBox* group : dialog->findChildren<QGroupBox*>()) groups << group->title();
    for (const QPushButton* button : dialog->page().findChildren<QPushButton*>())
        buttons << button->text();
    for (const QLabel* label : dialog->findChildren<QLabel*>()) labels << label->text();
    EXPECT_EQ(groups, (QStringList{"Define a new alias", "Current aliases"}));
    EXPECT_EQ(buttons, (QStringList{"&Add", "&Remove", "&Up", "&Down"}));
    EXPECT_TRUE(labels.contains(QStringLiteral("Address alias")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Actual address")));
    EXPECT_TRUE(labels.contains(QStringLiteral(
        "Wildcards '?' and '*' are allowed here.  For example, 'Postmaster@???.*.com'.")));
    EXPECT_FALSE(child<QPushButton>(*dialog, "UpButton")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(*dialog, "DownButton")->isEnabled());
    EXPECT_EQ(child<QLineEdit>(*dialog, "AliasField")->maxLength(), 127);
    auto* actual = child<MyComboBox>(*dialog, "ActualField");
    EXPECT_EQ(actual->lineEdit()->maxLength(), 127);
    EXPECT_EQ(actual->currentText(), QString());
    // The choices are not in the directory's order: Ann, listed second, comes first, and each
    // choice shows the address followed by the full name in brackets.
    EXPECT_EQ(actual->itemText(0), QStringLiteral("ann@x.test (Ann Lee)"));
    EXPECT_EQ(shownLines(*dialog).size(), 3);
}

TEST_F(AliasEditorTest, AddTakesTheTypedFieldsAndClearsTheAlias) {
    auto dialog = show();
    auto* alias = child<QLineEdit>(*dialog, "AliasField");
    auto* actual = child<MyComboBox>(*dialog, "ActualField");
    typeInto(alias, "john smith@x.test");
    typeInto(actual->lineEdit(), "bob@x.test");
    click(*dialog, "AddButton");
    EXPECT_EQ(shownLines(*dialog).last(), QStringLiteral("john_smith@x.test = bob@x.test"));
    EXPECT_EQ(alias->text(), QString());
    // Only the alias field is cleared, so several aliases can be added for the same address in a
    // row.
    EXPECT_EQ(actual->currentText(), QStringLiteral("bob@x.test"));
    EXPECT_TRUE(alias->hasFocus());

    // Return in a field adds as well, once, and leaves the dialog open.
    typeInto(alias, "help@x.test");
    QTest::keyClick(actual->lineEdit(), Qt::Key_Return);
    typeInto(alias, "help2@x.test");
    QTest::keyClick(alias, Qt::Key_Return);
    // Return is consumed by the add and never reaches the dialog's OK button.
    EXPECT_TRUE(dialog->isVisible());
    // mid(3) skips the three starting lines, leaving exactly the three added ones, each added
    // once.
    EXPECT_EQ(shownLines(*dialog).mid(3),
              (QStringList{"john_smith@x.test = bob@x.test", "help@x.test = bob@x.test",
                           "help2@x.test = bob@x.test"}));
    EXPECT_TRUE(prompter.shown.empty());

    // The list's keys stay with the list: Delete in a field edits the field.
    typeInto(alias, "x");
    alias->setCursorPosition(0);
    QTest::keyClick(alias, Qt::Key_Delete);
    EXPECT_EQ(alias->text(), QString());
    EXPECT_EQ(shownLines(*dialog).size(), 6);
}

TEST_F(AliasEditorTest, ADropDownChoiceAddsItsAddressOnly) {
    auto dialog = show();
    typeInto(child<QLineEdit>(*dialog, "AliasField"), "info@x.test");
    auto* actual = child<MyComboBox>(*dialog, "ActualField");
    // selectText returns a negative index when no choice has that text.
    ASSERT_GE(actual->selectText("bob@x.test (Bob Brown)"), 0);
    click(*dialog, "AddButton");
    EXPECT_EQ(shownLines(*dialog).last(), QStringLiteral("info@x.test = bob@x.test"));
}

TEST_F(AliasEditorTest, ARefusalShowsItsMessageAndKeepsTheFields) {
    auto dialog = show();
    auto* alias = child<QLineEdit>(*dialog, "AliasField");
    typeInto(alias, "A@x.test");
    typeInto(child<MyComboBox>(*dialog, "ActualField")->lineEdit(), "ann@x.test");
    click(*dialog, "AddButton");
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text,
              "That alias is already in use.\r\n\r\nClick 'Ok' to continue");
    // The refused alias stays in its field so it can be corrected, and the table keeps its three
    // lines.
    EXPECT_EQ(alias->text(), QStringLiteral("A@x.test"));
    EXPECT_EQ(shownLines(*dialog).size(), 3);
}

TEST_F(AliasEditorTest, DoubleClickTakesALineBackIntoTheFields) {
    auto dialog = show();
    auto* list = child<QTableView>(*dialog, "Lines");
    clickLine(*dialog, 1);
    // Double-clicking the selected line moves it out of the table: its two parts fill the fields
    // and the line itself is removed.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, lineCentre(list, 1));
    EXPECT_EQ(child<QLineEdit>(*dialog, "AliasField")->text(), QStringLiteral("b@x.test"));
    EXPECT_EQ(child<MyComboBox>(*dialog, "ActualField")->currentText(),
              QStringLiteral("bob@x.test"));
    EXPECT_EQ(shownLines(*dialog), (QStringList{"a@x.test = bob@x.test", "c@x.test = ann@x.test"}));
}

TEST_F(AliasEditorTest, UpAndDownMoveTheSelectedLine) {
    auto dialog = show();
    auto* list = child<QTableView>(*dialog, "Lines");
    clickLine(*dialog, 2);
    // Two moves take row 2 to the top; the third, made from row 0, changes nothing.
    click(*dialog, "UpButton");
    click(*dialog, "UpButton");
    click(*dialog, "UpButton");
    // The page edits the fixture's data in place, so data.lines already shows the new order
    // without OK being pressed.
    EXPECT_EQ(data.lines,
              (Lines{"c@x.test = ann@x.test", "a@x.test = bob@x.test", "b@x.test = bob@x.test"}));
    EXPECT_EQ(list->currentIndex().row(), 0);
    click(*dialog, "DownButton");
    EXPECT_EQ(shownLines(*dialog), (QStringList{"a@x.test = bob@x.test", "c@x.test = ann@x.test",
                                                "b@x.test = bob@x.test"}));
    // The moved line stays the single selected row, and the current row follows it to row 1.
    EXPECT_EQ(list->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(list->currentIndex().row(), 1);

    // Two lines selected: nothing moves.
    clickLine(*dialog, 2, Qt::ControlModifier);
    click(*dialog, "DownButton");
    EXPECT_EQ(shownLines(*dialog)[1], QStringLiteral("c@x.test = ann@x.test"));
}

TEST_F(AliasEditorTest, RemoveTakesEverySelectedLine) {
    auto dialog = show();
    clickLine(*dialog, 0);
    clickLine(*dialog, 2, Qt::ControlModifier);
    click(*dialog, "RemoveButton");
    EXPECT_EQ(shownLines(*dialog), QStringList{"b@x.test = bob@x.test"});
    // The fake directory records the alias of each removed line, top line first.
    EXPECT_EQ(directory.forgotten, (Lines{"a@x.test", "c@x.test"}));
}

TEST_F(AliasEditorTest, AFailedSaveIsAProgramErrorAndKeepsTheDialogOpen) {
    // Declared before the dialog, whose store lambda captures it by reference, so it outlives that
    // lambda.
    std::vector<std::string> stored;
    auto dialog = show([&](const AliasEditorData& edited) {
        stored = edited.lines;
        return std::string("Could not write aliases.dat");
    });
    clickLine(*dialog, 0);
    click(*dialog, "RemoveButton");
    press(*dialog, QDialogButtonBox::Ok);
    // OK passes the edited data to the store, here the table without its first line.
    EXPECT_EQ(stored, (Lines{"b@x.test = bob@x.test", "c@x.test = ann@x.test"}));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].caption, kCaptionError);
    EXPECT_EQ(prompter.shown[0].text, "Could not write aliases.dat");
    // The store's message is shown with the error caption, and the dialog stays open so the edits
    // are not lost.
    EXPECT_TRUE(dialog->isVisible());
}

class AliasEditorOpenTest : public AliasEditorTest {
  protected:
    // Opens the dialog as its callers do and runs `whileOpen` inside it.
    bool open(const std::function<bool()>& opener, const std::function<void(QWidget&)>& whileOpen) {
        // The callback runs with the open dialog; if it leaves the dialog visible, Cancel is
        // pressed so that opener() can return.
        test::WhileModal<QWidget> inside([&](QWidget& dialog) {
            whileOpen(dialog);
            if (dialog.isVisible()) press(dialog, QDialogButtonBox::Cancel);
        });
        // The opener's result is true when the dialog closed with OK and saved, and false after
        // Cancel.
        return opener();
    }

    std::string option(const char* key) {
        // The "<absent>" default tells a key that was never written apart from one written with an
        // empty value.
        return store.getString("Special", key, "<absent>", 0, 0);
    }

    test::FileKeyStore store;
};

TEST_F(AliasEditorOpenTest, OkSavesTheTableAndTheOptionsCancelNothing) {
    store.writeFile(fileid::kAliases, "a@x.test = bob@x.test\r\nc@x.test = ann@x.test\r\n");
    const auto editWholeTable = [&] {
        return openAliasEditor(nullptr, store, directory, prompter);
    };
    const auto addAndToggle = [](QWidget& dialog) {
        typeInto(child<QLineEdit>(dialog, "AliasField"), "new@x.test");
        typeInto(child<MyComboBox>(dialog, "ActualField")->lineEdit(), "ann@x.test");
        click(dialog, "AddButton");
        // The click at (5, 5) lands near the box's left edge, where its check mark sits, so the
        // option toggles.
        QTest::mouseClick(child<QCheckBox>(dialog, "IPShieldHonorsAliases"), Qt::LeftButton, {},
                          QPoint(5, 5));
    };
    // Cancel leaves both the alias file and the option as they were, even though a line was added
    // and the box toggled.
    EXPECT_FALSE(open(editWholeTable, addAndToggle));
    EXPECT_EQ(readAliasFile(store), (Lines{"a@x.test = bob@x.test", "c@x.test = ann@x.test"}));
    EXPECT_EQ(option("IPShieldHonorsAliases"), "<absent>");

    EXPECT_TRUE(open(editWholeTable, [&](QWidget& dialog) {
        addAndToggle(dialog);
        press(dialog, QDialogButtonBox::Ok);
    }));
    EXPECT_EQ(readAliasFile(store),
              (Lines{"a@x.test = bob@x.test", "c@x.test = ann@x.test", "new@x.test = ann@x.test"}));
    EXPECT_EQ(option("IPShieldHonorsAliases"), "Yes");
    // This option also reads "Yes" after OK, although the test never touched its box.
    EXPECT_EQ(option("AddrMatchPreemptsAlias"), "Yes");
}

TEST_F(AliasEditorOpenTest, AnAccountsAliasesAreEditedAndMergedBack) {
    store.writeFile(fileid::kAliases,
                    "a@x.test = bob@x.test\r\n*@x.test = *@y.test\r\n"
                    "c@x.test = ann@x.test\r\n*@y.test = *@x.test\r\n");
    EXPECT_TRUE(
        open([&] { return editAccountAliases(nullptr, store, directory, prompter, "bob@x.test"); },
             [](QWidget& dialog) {
                 EXPECT_EQ(shownLines(dialog),
                           (QStringList{"a@x.test = bob@x.test", "*@y.test = *@x.test"}));
                 // The actual field starts filled with the account being edited, so an alias typed
                 // into the other field is added for bob.
                 EXPECT_EQ(child<MyComboBox>(dialog, "ActualField")->currentText(),
                           QStringLiteral("bob@x.test"));
                 EXPECT_FALSE(child<QPushButton>(dialog, "UpButton")->isEnabled());
                 clickLine(dialog, 0);
                 click(dialog, "RemoveButton");
                 typeInto(child<QLineEdit>(dialog, "AliasField"), "bobby@x.test");
                 click(dialog, "AddButton");
                 press(dialog, QDialogButtonBox::Ok);
             }));
    EXPECT_EQ(readAliasFile(store), (Lines{"*@x.test = *@y.test", "c@x.test = ann@x.test",
                                           "*@y.test = *@x.test", "bobby@x.test = bob@x.test"}));
}

}  // namespace
}  // namespace tv
