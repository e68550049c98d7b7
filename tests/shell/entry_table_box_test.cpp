// The table edited in place: a refused entry and a button that needs a selection change no row.
#include "shell/entry_table_box.h"

#include "support/qt_application.h"
#include "support/scripted_prompter.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tv {
namespace {

using Action = EntryTableButton::Action;

class EntryTableBoxTest : public ::testing::Test {
  protected:
    EntryTableConfig config() {
        EntryTableConfig made;
        made.columns = {{QStringLiteral("Name"), 50}, {QStringLiteral("On"), 30}};
        made.fields = {{QStringLiteral("NameField"), QStringLiteral("Name")},
                       {QStringLiteral("OnField"), QStringLiteral("On"), true}};
        made.buttons = {{QStringLiteral("Add"), Action::Add},
                        {QStringLiteral("Replace"), Action::Replace},
                        {QStringLiteral("Remove"), Action::Remove},
                        {QStringLiteral("Flip"), Action::Change,
                         [](TableRow& row) { row[1] = row[1] == "Yes" ? "No" : "Yes"; }}};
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
    for (const char* button : {"Replace", "Remove", "Flip"}) press(button);
    press("Add");
    EXPECT_EQ(box.rows(), rows);

    auto* table = box.findChild<QTreeWidget*>(QStringLiteral("Table"));
    table->topLevelItem(1)->setSelected(true);
    EXPECT_EQ(box.findChild<QLineEdit*>(QStringLiteral("NameField"))->text(), "b");
    EXPECT_FALSE(box.findChild<QCheckBox*>(QStringLiteral("OnField"))->isChecked());
    box.findChild<QLineEdit*>(QStringLiteral("NameField"))->clear();
    press("Replace");
    EXPECT_EQ(box.rows(), rows);
    press("Flip");
    EXPECT_EQ(box.rows()[1], (TableRow{"b", "Yes"}));
    EXPECT_EQ(table->topLevelItem(1)->text(1), "Yes");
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
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_EQ(once.rows().size(), 3u);
    name->setText(QStringLiteral("d"));
    pressIn("Add");
    EXPECT_EQ(once.rows().back(), (TableRow{"d", "No"}));

    auto* table = once.findChild<QTreeWidget*>(QStringLiteral("Once"));
    table->topLevelItem(0)->setSelected(true);
    table->topLevelItem(2)->setSelected(true);
    pressIn("Remove");
    EXPECT_EQ(once.rows(), (std::vector<TableRow>{{"b", "No"}, {"d", "No"}}));
    EXPECT_EQ(table->topLevelItemCount(), 2);
    EXPECT_EQ(table->topLevelItem(1)->text(0), "d");
}

}  // namespace
}  // namespace tv
