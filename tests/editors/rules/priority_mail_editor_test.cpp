// "Priority Mail": its lines and what a new pair becomes as tables of cases, and the dialog with
// its switch, its table file and its exceptions through clicks.
#include "editors/rules/priority_mail_editor.h"

#include "shell/page_dialog.h"
#include "store/file_ids.h"
#include "store/file_key_store.h"
#include "support/editor_context.h"
#include "support/entry_clicks.h"
#include "support/list_cases.h"
#include "support/modal.h"
#include "support/qt_application.h"
#include "support/scripted_prompter.h"
#include "support/sheet_clicks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tv {
namespace {

using Lines = std::vector<std::string>;

// splitPriorityLine gives three fields: the header, the value, and "Yes" or "No" for the
// sub-string flag.
TEST(PriorityLines, ALineSplitsIntoHeaderValueAndTheSubstringFlag) {
    struct Case {
        const char* line;
        Lines fields;
    };
    // Sides are trimmed and only the first '=' splits, so "a = b" stays the value. A trailing ",
    // (Sub-string match)" becomes "Yes". A line with no '=' becomes the header alone, with an
    // empty value and "No".
    const Case cases[] = {
        {"X-Priority = 1, (Sub-string match)", {"X-Priority", "1", "Yes"}},
        {"X-MSMail-Priority = High", {"X-MSMail-Priority", "High", "No"}},
        {"  Subject=urgent ,(Sub-string match)", {"Subject", "urgent", "Yes"}},
        {"Subject = a = b", {"Subject", "a = b", "No"}},
        {"no equals sign", {"no equals sign", "", "No"}},
    };
    for (const Case& c : cases) EXPECT_EQ(splitPriorityLine(c.line), c.fields) << c.line;
}

// Pairs as typed in either dialog: the header's ':' goes, an empty side adds nothing silently,
// and a pair listed in other case is not added again. A value holding ',' is refused: it could
// not be told apart from the flag when the line is read back.
TEST(PriorityLines, ANewPairBecomesOneLine) {
    struct Case {
        // Picks the exceptions list, whose pairs have two fields and no flag, instead of the
        // three-field priority list.
        bool exception;
        Lines before;
        Lines typed;
        Lines after;
        std::string_view message;  // shown, or empty for none
    };
    // The stored form of header X-Priority, value 1, with the flag set; several rows expect
    // exactly this line.
    const Lines one = {"X-Priority = 1, (Sub-string match)"};
    // The ':' after a header is dropped. A flag of "No" adds no suffix. An empty header, a lone
    // ":" or a blank value adds nothing and shows nothing. A pair already listed in other case is
    // skipped silently. Only a ',' in the value brings the refusal.
    const Case cases[] = {
        {false, {}, {"X-Priority:", "1", "Yes"}, one, ""},
        {false, {}, {"X-Priority", "1", "No"}, {"X-Priority = 1"}, ""},
        {false, one, {"x-priority", "1", "Yes"}, one, ""},
        {false, {}, {"", "1", "No"}, {}, ""},
        {false, {}, {":", "1", "No"}, {}, ""},
        {false, {}, {"X-Priority", " ", "Yes"}, {}, ""},
        {false, {}, {"Subject", "a, b", "No"}, {}, kUnstorableRefusal},
        {true, {}, {"From:", "boss@example.test"}, {"From = boss@example.test"}, ""},
        {true,
         {"From = boss@example.test"},
         {"FROM", "Boss@Example.test"},
         {"From = boss@example.test"},
         ""},
        {true, {}, {"From", ""}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed[0] + " / " + c.typed[1]);
        // expectAdding starts the list from before, types the fields in, and checks both the lines
        // that result and the message shown, if any.
        test::expectAdding(
            c.exception ? toListConfig(priorityExceptionConfig()) : priorityListConfig(), c.before,
            c.typed, c.after, c.message);
    }
}

class PriorityMailEditorTest : public ::testing::Test {
  protected:
    // The title is checked before act runs, so every test first confirms which dialog opened.
    bool open(const std::function<void(PageDialog&)>& act) {
        return test::whileOpen<PageDialog>([&] { return openPriorityMailEditor(*context); },
                                           [&](PageDialog& dialog) {
                                               EXPECT_EQ(dialog.windowTitle(),
                                                         QStringLiteral("Priority Mail"));
                                               act(dialog);
                                           });
    }
    std::string file(int id) { return store.readFile(id); }

    test::ScriptedPrompter prompter;
    test::FileKeyStore store;
    // Declared after store and prompter, which it is built from; members are built in declaration
    // order, so this one must stay last.
    test::TestEditorContext context{store, prompter};
};

TEST_F(PriorityMailEditorTest, OkWritesTheSwitchAndTheTableWithItsHeader) {
    // One line without the sub-string flag and no header comment above it.
    store.writeFile(fileid::kPriority, "X-MSMail-Priority = High\r\n");
    EXPECT_TRUE(open([](PageDialog& dialog) {
        // The switch shows as checked with nothing stored. Ticking it once turns it off, which is
        // why "No" is saved below.
        EXPECT_TRUE(test::child<QCheckBox>(dialog, "UsePriorityMail")->isChecked());
        EXPECT_EQ(test::linesView(dialog)->model()->headerData(2, Qt::Horizontal).toString(),
                  QStringLiteral("Sub-string"));
        test::tick(test::child<QCheckBox>(dialog, "UsePriorityMail"));
        EXPECT_TRUE(test::addEntry(dialog, {"X-Priority:", "1", "Yes"}));
        test::click(dialog, QDialogButtonBox::Ok);
    }));
    // OK writes the file's header, then the old line, then the new one with its flag, each ending
    // in CRLF.
    EXPECT_EQ(file(fileid::kPriority), std::string(kPriorityFile.header) +
                                           "X-MSMail-Priority = High\r\n"
                                           "X-Priority = 1, (Sub-string match)\r\n");
    EXPECT_EQ(store.getString("PriorityMail", "UsePriorityMail", "", 0, fileid::kMain), "No");
}

// LF endings, no spaces around '=' and "1" as the switch value all differ from what the editor
// writes. Their surviving shows that an unchanged OK rewrites neither file.
TEST_F(PriorityMailEditorTest, AnUnchangedOkLeavesTheFilesByteForByte) {
    const std::string table = "# mine\nX-Priority=1,(Sub-string match)\n";
    const std::string settings = "[PriorityMail]\nUsePriorityMail=1\n";
    store.writeFile(fileid::kPriority, table);
    store.writeFile(fileid::kMain, settings);
    EXPECT_TRUE(open([](PageDialog& dialog) { test::click(dialog, QDialogButtonBox::Ok); }));
    EXPECT_EQ(file(fileid::kPriority), table);
    EXPECT_EQ(file(fileid::kMain), settings);
}

TEST_F(PriorityMailEditorTest, EditingALineGivesBackItsHeaderValueAndFlag) {
    store.writeFile(fileid::kPriority, "X-Priority = 1, (Sub-string match)\r\n");
    open([](PageDialog& dialog) {
        test::selectRows(dialog, {0});
        // F2 on the selected row opens its entry dialog.
        QTest::keyClick(test::linesView(dialog), Qt::Key_F2);
        EntryDialog* entry = test::openEntryDialog(dialog);
        ASSERT_NE(entry, nullptr);
        // The stored line comes back split into the same three fields that splitPriorityLine
        // gives.
        EXPECT_EQ(entry->fields(), (Lines{"X-Priority", "1", "Yes"}));
        entry->reject();
    });
}

TEST_F(PriorityMailEditorTest, ExceptionsAreWrittenWhenTheirDialogSaysOk) {
    EXPECT_TRUE(open([this](PageDialog& dialog) {
        // Set up before the button is clicked, so it is ready to drive the nested dialog as soon
        // as it opens modally.
        test::WhileModal<PageDialog> exceptions([](PageDialog& inner) {
            EXPECT_EQ(inner.windowTitle(), QStringLiteral("Exceptions To Priority Mail"));
            EXPECT_TRUE(test::addEntry(inner, {"From:", "boss@example.test"}));
            test::click(inner, QDialogButtonBox::Ok);
        });
        test::clickButton(dialog, QStringLiteral("E&xceptions"));
        EXPECT_TRUE(exceptions.done());
        // The exceptions file already holds its header and the new pair while the outer dialog is
        // still open.
        EXPECT_EQ(file(fileid::kExceptions),
                  std::string(kPriorityExceptionsFile.header) + "From = boss@example.test\r\n");
        test::click(dialog, QDialogButtonBox::Cancel);
    }));
    // The outer dialog's Cancel leaves the priority table never created.
    EXPECT_FALSE(std::filesystem::exists(store.path(fileid::kPriority)));
}

}  // namespace
}  // namespace tv
