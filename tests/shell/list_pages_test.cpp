// The shared list pages driven through real keys and clicks.
#include "common/atomic_file.h"
#include "shell/entry_checks.h"
#include "shell/entry_dialog.h"
#include "shell/page_dialog.h"
#include "shell/pair_list_page.h"
#include "shell/string_list_page.h"
#include "shell/table_page.h"
#include "store/file_key_store.h"
#include "support/qt_application.h"
#include "support/scripted_prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using Lines = std::vector<std::string>;

// The message paired with the address rule; the refused-entry test expects exactly this text from
// the prompter.
constexpr const char* kNotAddress = "That is not an address.";

// Drives the list pages with real mouse and key events on the table view, the filter field and the
// buttons, found by object name.
class ListPagesTest : public ::testing::Test {
  protected:
    // A source over `stored`; a save copies the page's lines back into it.
    LineSource source() {
        // Load returns a copy of `stored` each time; save replaces it and returns an empty string
        // for success. `stored` therefore changes only when the page saves, which lets tests check
        // that nothing is written before apply().
        return {[this] { return stored; },
                [this](std::span<const std::string> lines) {
                    stored.assign(lines.begin(), lines.end());
                    return std::string();
                }};
    }

    // The page is set up before showing, and the wait for exposure makes row rectangles valid for
    // clicks. A failing ASSERT leaves only this helper, with view or filter possibly still null.
    void show(std::unique_ptr<TablePage> shown) {
        page = std::move(shown);
        page->ensureSetUp();
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        view = page->findChild<QTableView*>(QStringLiteral("Lines"));
        filter = page->findChild<QLineEdit*>(QStringLiteral("Filter"));
        ASSERT_NE(view, nullptr);
        ASSERT_NE(filter, nullptr);
    }

    // Kept order gives no move buttons; Movable adds Up and Down, as the move test shows.
    void showAddresses(ListOrder order = ListOrder::Kept) {
        StringListConfig config;
        config.value.title = "&Email address";
        // Each rule pairs a check on the typed value with the message shown when it fails.
        config.value.rules = {{isWildcardAddress, kNotAddress}};
        config.order = order;
        show(std::make_unique<StringListPage>(QStringLiteral("Unless..."), prompter, config,
                                              source()));
    }

    // Reads the model's rows, so while a filter is active only the matching rows appear.
    QStringList rows(int column = 0) const {
        QStringList texts;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            texts << view->model()->index(row, column).data().toString();
        return texts;
    }
    std::vector<int> selectedRows() const {
        std::vector<int> selected;
        for (const QModelIndex& index : view->selectionModel()->selectedRows())
            selected.push_back(index.row());
        // Sorted because the selection model reports rows in the order they were selected.
        std::sort(selected.begin(), selected.end());
        return selected;
    }
    void clickRow(int row, Qt::KeyboardModifiers modifiers = {}) {
        // Mouse events go to the viewport, aimed at the center of the row's cell in column 0.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers,
                          view->visualRect(view->model()->index(row, 0)).center());
    }
    void key(Qt::Key pressed, Qt::KeyboardModifiers modifiers = {}) {
        // Keys go to the view itself, which must accept focus for them.
        QTest::keyClick(view, pressed, modifiers);
    }
    void click(const char* button) {
        auto* found = page->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(found, nullptr) << button;
        QTest::mouseClick(found, Qt::LeftButton);
    }
    bool enabled(const char* button) const {
        // Without a null check this needs a button that exists on the page.
        return page->findChild<QPushButton*>(QString::fromLatin1(button))->isEnabled();
    }

    // The entry dialog the page has open, if any.
    EntryDialog* entry() const {
        // Only a visible dialog counts, so a closed dialog still among the children reads as none.
        for (EntryDialog* dialog : page->findChildren<EntryDialog*>())
            if (dialog->isVisible()) return dialog;
        return nullptr;
    }
    template <typename T>
    T* field(int column) const {
        // Entry fields are named by column, such as "Field0" for the first.
        return entry()->findChild<T*>(QStringLiteral("Field%1").arg(column));
    }
    void retype(int column, const char* text) {
        // Clears and then types key by key, so field validators see each character as the user
        // would.
        auto* edit = field<QLineEdit>(column);
        edit->clear();
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }
    void pressOk() {
        QTest::mouseClick(entry()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    }

    test::ScriptedPrompter prompter;
    Lines stored;
    std::unique_ptr<TablePage> page;
    QTableView* view = nullptr;
    QLineEdit* filter = nullptr;
};

// Stored lines, used to prove that nothing is saved before apply().
TEST_F(ListPagesTest, InsertF2ReturnDoubleClickAndDeleteAddEditAndRemove) {
    stored = {"a@x.test", "b@x.test", "c@x.test"};
    showAddresses();

    key(Qt::Key_Insert);
    ASSERT_NE(entry(), nullptr);
    EXPECT_EQ(field<QLineEdit>(0)->text(), QString());
    retype(0, "*@new.test");
    pressOk();
    EXPECT_EQ(entry(), nullptr);
    EXPECT_EQ(rows(), (QStringList{"a@x.test", "b@x.test", "c@x.test", "*@new.test"}));
    // A new entry goes to the end of a Kept list and becomes the selection.
    EXPECT_EQ(selectedRows(), std::vector<int>{3});

    clickRow(1);
    key(Qt::Key_F2);
    ASSERT_NE(entry(), nullptr);
    EXPECT_EQ(field<QLineEdit>(0)->text(), QStringLiteral("b@x.test"));
    retype(0, "B@other.test");
    pressOk();
    EXPECT_EQ(rows(), (QStringList{"a@x.test", "B@other.test", "c@x.test", "*@new.test"}));

    // Return and a double-click open the same dialog; Escape leaves the entry as it was.
    key(Qt::Key_Return);
    ASSERT_NE(entry(), nullptr);
    QTest::keyClick(entry(), Qt::Key_Escape);
    EXPECT_EQ(entry(), nullptr);
    clickRow(2);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                       view->visualRect(view->model()->index(2, 0)).center());
    ASSERT_NE(entry(), nullptr);
    EXPECT_EQ(field<QLineEdit>(0)->text(), QStringLiteral("c@x.test"));
    entry()->reject();

    // Two rows apart, then Delete: the row after them is selected for the next Delete.
    clickRow(0);
    // Ctrl+click adds row 2 to row 0, giving two rows apart.
    clickRow(2, Qt::ControlModifier);
    // Editing needs exactly one selected row.
    EXPECT_FALSE(enabled("EditButton"));
    key(Qt::Key_Delete);
    // Rows 0 and 2 go in one Delete; of the two left, row 0 is selected.
    EXPECT_EQ(rows(), (QStringList{"B@other.test", "*@new.test"}));
    EXPECT_EQ(selectedRows(), std::vector<int>{0});

    // Edits so far live only in the page; apply() saves them through the source and must raise no
    // prompt.
    EXPECT_EQ(stored, (Lines{"a@x.test", "b@x.test", "c@x.test"}));
    ASSERT_TRUE(page->apply());
    EXPECT_EQ(stored, (Lines{"B@other.test", "*@new.test"}));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ListPagesTest, ARefusedEntryKeepsTheDialogOpenWithWhatWasTyped) {
    stored = {"a@x.test"};
    showAddresses();
    click("AddButton");
    retype(0, "nobody");
    pressOk();
    // The failed rule leaves the dialog open with the typed text and one prompt.
    ASSERT_NE(entry(), nullptr);
    EXPECT_EQ(field<QLineEdit>(0)->text(), QStringLiteral("nobody"));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, kNotAddress);

    // A duplicate is not added twice; the entry already there is selected.
    retype(0, "A@X.test");
    pressOk();
    EXPECT_EQ(entry(), nullptr);
    EXPECT_EQ(rows(), QStringList{"a@x.test"});
    EXPECT_EQ(selectedRows(), std::vector<int>{0});
}

TEST_F(ListPagesTest, TheFilterNarrowsAsYouTypeAndActionsTakeOnlyWhatItShows) {
    stored = {"ann@example.test", "bob@other.test", "cy@EXAMPLE.net", "dee@example.test"};
    showAddresses(ListOrder::Movable);
    QTest::keyClicks(filter, QStringLiteral("exam"));
    EXPECT_EQ(rows(), (QStringList{"ann@example.test", "cy@EXAMPLE.net", "dee@example.test"}));
    // The keys append, making the text "example.t", which drops the .net entry.
    QTest::keyClicks(filter, QStringLiteral("ple.t"));
    EXPECT_EQ(rows(), (QStringList{"ann@example.test", "dee@example.test"}));

    // Down leaves the filter for the list; moving waits until the whole list shows.
    QTest::keyClick(filter, Qt::Key_Down);
    EXPECT_TRUE(view->hasFocus());
    // Ctrl+A selects only the two shown rows, and Up stays disabled while the filter hides rows.
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(enabled("UpButton"));
    key(Qt::Key_Delete);
    // Delete removed only the shown rows; the rest stay hidden because the filter still reads
    // "example.t".
    EXPECT_EQ(rows(), QStringList());

    // An entry the filter would hide clears it and is shown selected.
    key(Qt::Key_Insert);
    retype(0, "eve@last.test");
    pressOk();
    EXPECT_EQ(filter->text(), QString());
    EXPECT_EQ(rows(), (QStringList{"bob@other.test", "cy@EXAMPLE.net", "eve@last.test"}));
    EXPECT_EQ(selectedRows(), std::vector<int>{2});
}

TEST_F(ListPagesTest, CtrlArrowsAndTheButtonsMoveEntriesOnlyWhereOrderMatters) {
    stored = {"a@x.test", "b@x.test", "c@x.test", "d@x.test"};
    showAddresses(ListOrder::Movable);
    clickRow(0);
    // Shift+click extends the selection over rows 0 and 1.
    clickRow(1, Qt::ShiftModifier);
    key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(rows(), (QStringList{"c@x.test", "a@x.test", "b@x.test", "d@x.test"}));
    EXPECT_EQ(selectedRows(), (std::vector<int>{1, 2}));
    click("UpButton");
    // Two Up presses bring the block back to the top.
    click("UpButton");
    EXPECT_EQ(rows(), (QStringList{"a@x.test", "b@x.test", "c@x.test", "d@x.test"}));
    EXPECT_EQ(selectedRows(), (std::vector<int>{0, 1}));

    // A list whose order is its own has no move buttons, and Ctrl+Down only walks.
    stored = {"a@x.test", "b@x.test"};
    // The same helper with Kept order replaces the page.
    showAddresses();
    EXPECT_EQ(page->findChild<QPushButton*>(QStringLiteral("UpButton")), nullptr);
    clickRow(0);
    key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(rows(), (QStringList{"a@x.test", "b@x.test"}));
}

TEST_F(ListPagesTest, PairsShowInTwoColumnsAndKeepUntouchedLinesAsTheyWere) {
    // Pairs split at '='; the blanks around it in "old = new" are not part of either column.
    stored = {"intranet.local=example.test", "old = new"};
    PairListConfig config;
    config.left.title = "E&xisting text";
    config.right.title = "&New text";
    show(std::make_unique<PairListPage>(QStringLiteral("Header Translation"), prompter, config,
                                        source()));
    EXPECT_EQ(rows(0), (QStringList{"intranet.local", "old"}));
    EXPECT_EQ(rows(1), (QStringList{"example.test", "new"}));
    // The header shows the title without the '&' mnemonic marker.
    EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal).toString(),
              QStringLiteral("Existing text"));

    clickRow(1);
    key(Qt::Key_F2);
    EXPECT_EQ(field<QLineEdit>(0)->text(), QStringLiteral("old"));
    retype(1, "newer");
    pressOk();
    ASSERT_TRUE(page->apply());
    // The untouched line keeps its form without blanks, while the edited one comes out as "old =
    // newer".
    EXPECT_EQ(stored, (Lines{"intranet.local=example.test", "old = newer"}));
}

TEST_F(ListPagesTest, TheEntryDialogIsBuiltFromTheColumnDeclarations) {
    ListConfig config;
    ListColumn ip;
    ip.title = "&IP address";
    ip.kind = ColumnKind::Ip;
    // Limits the address field to 15 characters.
    ip.maxLength = 15;
    ListColumn port;
    port.title = "&Port";
    port.kind = ColumnKind::Number;
    ListColumn trusted;
    trusted.title = "&Trusted";
    trusted.kind = ColumnKind::Flag;
    // Text stored for a checked flag; `off` is stored when it is unchecked.
    trusted.on = "T";
    trusted.off = "-";
    ListColumn action;
    action.title = "&Action";
    action.kind = ColumnKind::Choice;
    // The first choice is the default for a new entry.
    action.choices = {"accept", "refuse"};
    config.columns = {ip, port, trusted, action};
    // Four fields separated by single blanks.
    config.format.split = [](std::string_view line) {
        std::vector<std::string> fields(4);
        std::size_t i = 0;
        for (const char c : line) {
            if (c == ' ' && i < 3)
                ++i;
            else
                fields[i] += c;
        }
        return fields;
    };
    // Joins the four fields with single blanks, the inverse of split.
    config.format.join = [](const std::vector<std::string>& f) {
        return f[0] + ' ' + f[1] + ' ' + f[2] + ' ' + f[3];
    };
    stored = {"10.0.0.* 25 T refuse"};
    show(std::make_unique<TablePage>(QStringLiteral("Hosts"), prompter, config, source()));
    // "T" equals the flag's `on` text, so the cell reads as checked.
    EXPECT_EQ(view->model()->index(0, 2).data(Qt::CheckStateRole).toInt(), Qt::Checked);

    key(Qt::Key_Insert);
    QTest::keyClicks(field<QLineEdit>(0), QStringLiteral("192.168.abc0.1"));
    QTest::keyClicks(field<QLineEdit>(1), QStringLiteral("2x5"));
    EXPECT_EQ(field<QLineEdit>(0)->text(), QStringLiteral("192.168.0.1"));
    EXPECT_EQ(field<QLineEdit>(1)->text(), QStringLiteral("25"));
    // A new entry starts with the flag off and the first choice.
    EXPECT_FALSE(field<QCheckBox>(2)->isChecked());
    EXPECT_EQ(field<QComboBox>(3)->currentText(), QStringLiteral("accept"));
    pressOk();
    // The new row's flag is off, so its cell is unchecked.
    EXPECT_EQ(view->model()->index(1, 2).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);

    clickRow(0);
    key(Qt::Key_F2);
    EXPECT_TRUE(field<QCheckBox>(2)->isChecked());
    EXPECT_EQ(field<QComboBox>(3)->currentText(), QStringLiteral("refuse"));
    field<QCheckBox>(2)->setChecked(false);
    pressOk();
    ASSERT_TRUE(page->apply());
    // The cleared flag is written with its `off` text "-", and the new row follows the old.
    EXPECT_EQ(stored, (Lines{"10.0.0.* 25 - refuse", "192.168.0.1 25 - accept"}));
}

TEST_F(ListPagesTest, AListInALineFileIsSavedWithItsHeaderOnlyOnOk) {
    test::FileKeyStore store;
    // Differs from the header lines the file starts with, so a rewrite is visible.
    constexpr std::string_view kHeader = "# Exception Table\n#\n\n";
    // LF header lines, then CR LF lines, one of them a note.
    store.writeFile(14, "# Exception Table\n#\n\r\nFROM:\r\n# a note\r\n");
    StringListConfig config;
    // In this mode the typed "subject" is stored as "SUBJECT:", as the final check shows.
    config.headerMode = true;
    PageDialog dialog(nullptr, std::make_unique<StringListPage>(
                                   QStringLiteral("Header Translation Exceptions"), prompter,
                                   config, lineFileSource(store, {14, kHeader})));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    view = dialog.findChild<QTableView*>(QStringLiteral("Lines"));
    QTest::keyClick(view, Qt::Key_Insert);
    auto* adding = dialog.findChild<EntryDialog*>();
    QTest::keyClicks(adding->findChild<QLineEdit*>(QStringLiteral("Field0")),
                     QStringLiteral("subject"));
    // Accepting the entry changes only the page, not the file.
    adding->accept();

    std::string content;
    ASSERT_TRUE(readWholeFile(store.path(14), content));
    // The file is byte for byte as before until the dialog's OK.
    EXPECT_EQ(content, "# Exception Table\n#\n\r\nFROM:\r\n# a note\r\n");
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(readWholeFile(store.path(14), content));
    // OK saves through the source: the new header, both entries in CR LF, and the note dropped.
    EXPECT_EQ(content, std::string(kHeader) + "FROM:\r\nSUBJECT:\r\n");
}

}  // namespace
}  // namespace tv
