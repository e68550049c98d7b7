// The table edited in place: a refused entry and a button that needs a selection change no row.
#include "shell/entry_table_box.h"

#include "support/qt_application.h"
#include "support/scripted_prompter.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tv {
namespace {

using Action = EntryTableButton::Action;

// Fixture table with a text Name column and an On column. Its toRow refuses an empty name with "No
// name", and it has four buttons, one of which, Flip, edits the selected row directly.
class EntryTableBoxTest : public ::testing::Test {
  protected:
    EntryTableConfig config() {
        EntryTableConfig made;
        made.columns = {{QStringLiteral("Name"), 50}, {QStringLiteral("On"), 30}};
        // The tests find OnField as a QCheckBox and read the row value No as unchecked.
        made.fields = {{QStringLiteral("NameField"), QStringLiteral("Name")},
                       {QStringLiteral("OnField"), QStringLiteral("On"), true}};
        made.buttons = {{QStringLiteral("Add"), Action::Add},
                        {QStringLiteral("Replace"), Action::Replace},
                        {QStringLiteral("Remove"), Action::Remove},
                        {QStringLiteral("Flip"), Action::Change,
                         [](TableRow& row) { row[1] = row[1] == "Yes" ? "No" : "Yes"; }}};
        // Turns the field values into a row, or shows a message and refuses. Here it passes
        // non-empty fields through unchanged.
        made.toRow = [](const TableRow& fields, Prompter& shown) -> std::optional<TableRow> {
            if (fields[0].empty()) {
                shown.inform("No name");
                return std::nullopt;
            }
            return fields;
        };
        made.toFields = [](const TableRow& row) { return row; };
        return made;
    }
    // Adds a whole row to the selection without clearing it, so two calls leave two rows selected.
    static void selectRow(QTreeView& table, int row) {
        table.selectionModel()->select(table.model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Clicks every button whose text matches.
    void press(const char* text) {
        for (QPushButton* button : box.findChildren<QPushButton*>())
            if (button->text() == QString::fromLatin1(text)) button->click();
    }

    test::ScriptedPrompter prompter;
    EntryTableBox box{config(), prompter, QStringLiteral("Table")};
};

TEST_F(EntryTableBoxTest, ARefusedEntryOrNoSelectionChangesNoRow) {
    const std::vector<TableRow> rows{{"a", "Yes"}, {"b", "No"}};
    box.setRows(rows);
    // With nothing selected, Replace, Remove and Flip change nothing and show nothing. Add with
    // empty fields is refused, giving the first "No name" message.
    for (const char* button : {"Replace", "Remove", "Flip"}) press(button);
    press("Add");
    EXPECT_EQ(box.rows(), rows);

    auto* table = box.findChild<QTreeView*>(QStringLiteral("Table"));
    // Selecting row 1 loads its values into the fields: NameField shows "b" and the checkbox is
    // cleared for "No".
    selectRow(*table, 1);
    EXPECT_EQ(box.findChild<QLineEdit*>(QStringLiteral("NameField"))->text(), "b");
    EXPECT_FALSE(box.findChild<QCheckBox*>(QStringLiteral("OnField"))->isChecked());
    box.findChild<QLineEdit*>(QStringLiteral("NameField"))->clear();
    press("Replace");
    EXPECT_EQ(box.rows(), rows);
    // Flip works on the selected row without going through toRow, so the emptied name field does
    // not stop it. The view's model is updated as well.
    press("Flip");
    EXPECT_EQ(box.rows()[1], (TableRow{"b", "Yes"}));
    EXPECT_EQ(table->model()->index(1, 1).data(), "Yes");
    // Two messages: the refused Add and the Replace refused for its emptied name.
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[1].text, "No name");
}

// A table that adds each entry once and removes several at a time.
TEST_F(EntryTableBoxTest, AddingOnceEmptiesTheFieldsAndRemoveTakesEverySelectedRow) {
    EntryTableConfig made = config();
    made.addsOnce = true;
    made.removesSeveral = true;
    EntryTableBox once{std::move(made), prompter, QStringLiteral("Once")};
    once.setRows({{"a", "Yes"}, {"b", "No"}, {"c", "No"}});
    auto* name = once.findChild<QLineEdit*>(QStringLiteral("NameField"));
    const auto pressIn = [&once](const char* text) {
        for (QPushButton* button : once.findChildren<QPushButton*>())
            if (button->text() == QString::fromLatin1(text)) button->click();
    };
    name->setText(QStringLiteral("B"));
    pressIn("Add");
    // "B" matches "b" ignoring case and is not added, yet the fields are still emptied.
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_EQ(once.rows().size(), 3u);
    name->setText(QStringLiteral("d"));
    pressIn("Add");
    // With the checkbox left clear, the new row's flag is "No", and the row is appended at the
    // end.
    EXPECT_EQ(once.rows().back(), (TableRow{"d", "No"}));

    auto* table = once.findChild<QTreeView*>(QStringLiteral("Once"));
    // Rows 0 ("a") and 2 ("c") are both selected, and one Remove takes both.
    selectRow(*table, 0);
    selectRow(*table, 2);
    pressIn("Remove");
    EXPECT_EQ(once.rows(), (std::vector<TableRow>{{"b", "No"}, {"d", "No"}}));
    EXPECT_EQ(table->model()->rowCount(), 2);
    EXPECT_EQ(table->model()->index(1, 0).data(), "d");

    // What was removed or replaced may be added again; what replaced it may not.
    selectRow(*table, 0);
    // Row 0 ("b") is selected again and replaced by "e".
    name->setText(QStringLiteral("e"));
    pressIn("Replace");
    // "A" is added because "a" was removed, and "b" is added because it was replaced. "E" is
    // turned away because "e" is now in the table, ignoring case.
    for (const char* entry : {"A", "E", "b"}) {
        name->setText(QString::fromLatin1(entry));
        pressIn("Add");
    }
    EXPECT_EQ(once.rows(),
              (std::vector<TableRow>{{"e", "No"}, {"d", "No"}, {"A", "No"}, {"b", "No"}}));
}

}  // namespace
}  // namespace tv
