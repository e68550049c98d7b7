// "Header Translation": the checks of a new translation as a table of cases, and the dialog with
// its options, its table file and its exceptions through clicks.
#include "editors/rules/translation_editor.h"

#include "shell/editable_list.h"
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

TEST(TranslationRules, ANewTranslationIsCheckedInOrder) {
    struct Case {
        const char* name;
        Lines before;
        Lines typed;
        Lines after;
        std::string_view message;  // shown, or empty for none
    };
    const Lines existing = {"intranet.local = other.test"};
    // Both sides are trimmed. An empty side is reported before any '=', so "a=b" with an empty new
    // text gets kNoTranslationTexts. Then '=' on either side is refused, then sides equal apart
    // from case. Last, an existing text already listed, in any case, is refused whatever its new
    // text.
    const Case cases[] = {
        {"appended",
         existing,
         {" @old.local ", "@example.test"},
         {"intranet.local = other.test", "@old.local = @example.test"},
         ""},
        {"no existing text", {}, {"", "new"}, {}, kNoTranslationTexts},
        {"no new text, reported before an '='", {}, {"a=b", ""}, {}, kNoTranslationTexts},
        {"'=' in the existing text", {}, {"a=b", "c"}, {}, kEqualsInTranslation},
        {"'=' in the new text", {}, {"a", "b=c"}, {}, kEqualsInTranslation},
        {"sides alike but for case",
         {},
         {"Example.TEST", "example.test"},
         {},
         kPointlessTranslation},
        {"existing text already translated",
         existing,
         {"Intranet.Local", "example.test"},
         existing,
         kAlreadyTranslated},
        {"the same line in other case",
         existing,
         {"INTRANET.local", "Other.test"},
         existing,
         kAlreadyTranslated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::expectAdding(translationListConfig(), c.before, c.typed, c.after, c.message);
    }
}

TEST(TranslationRules, AnEditedLineGoesBackIntoItsTwoTrimmedTexts) {
    // The list is given one padded line; asking for its fields splits it at '=' and trims both
    // texts.
    EditableList list(translationListConfig(), {"  @intranet.local =  @example.test "});
    EXPECT_EQ(list.fields(0), (Lines{"@intranet.local", "@example.test"}));
}

class TranslationEditorTest : public ::testing::Test {
  protected:
    bool open(const std::function<void(PageDialog&)>& act) {
        return test::whileOpen<PageDialog>([&] { return openTranslationEditor(*context); },
                                           [&](PageDialog& dialog) {
                                               EXPECT_EQ(dialog.windowTitle(),
                                                         QStringLiteral("Header Translation"));
                                               act(dialog);
                                           });
    }
    std::string file(int id) { return store.readFile(id); }

    test::ScriptedPrompter prompter;
    test::FileKeyStore store;
    // Built from store and prompter, so it has to stay declared after them.
    test::TestEditorContext context{store, prompter};
};

TEST_F(TranslationEditorTest, OkWritesTheOptionsAndTheTableWithItsHeader) {
    // A hand comment that the rewrite below replaces with the file's own header.
    store.writeFile(fileid::kTranslations, "# by hand\r\n@a.local = @a.example\r\n");
    EXPECT_TRUE(open([](PageDialog& dialog) {
        // Shown rows join a line's two texts with " | ".
        EXPECT_EQ(test::shownRows(dialog), Lines{"@a.local | @a.example"});
        // With no setting stored the forwarded-mail option shows as checked.
        EXPECT_TRUE(test::child<QCheckBox>(dialog, "TranslateForwardedMail")->isChecked());
        // The gateway option starts checked too; one tick turns it off, hence "No" below.
        test::tick(test::child<QCheckBox>(dialog, "TranslateForwardedGatewayMail"));
        EXPECT_TRUE(test::addEntry(dialog, {"@b.local", "@b.example"}));
        test::click(dialog, QDialogButtonBox::Ok);
    }));
    EXPECT_EQ(file(fileid::kTranslations),
              std::string(kTranslationsFile.header) +
                  "@a.local = @a.example\r\n@b.local = @b.example\r\n");
    EXPECT_EQ(store.getString("Special", "TranslateForwardedGatewayMail", "", 0, fileid::kMain),
              "No");
    // The untouched option is still written, as "Yes", and the "<absent>" default proves the key
    // exists.
    EXPECT_EQ(store.getString("Special", "TranslateForwardedMail", "<absent>", 0, fileid::kMain),
              "Yes");
}

// Lower-case "no", LF endings and the missing spaces survive only because nothing changed.
TEST_F(TranslationEditorTest, AnUnchangedOkLeavesTheFilesByteForByte) {
    const std::string table = "# mine\n@a.local=@a.example\n";
    const std::string settings = "[Special]\nTranslateForwardedMail=no\n";
    store.writeFile(fileid::kTranslations, table);
    store.writeFile(fileid::kMain, settings);
    EXPECT_TRUE(open([](PageDialog& dialog) { test::click(dialog, QDialogButtonBox::Ok); }));
    EXPECT_EQ(file(fileid::kTranslations), table);
    EXPECT_EQ(file(fileid::kMain), settings);
}

TEST_F(TranslationEditorTest, ATableEmptiedIsWrittenAsTheHeaderAlone) {
    store.writeFile(fileid::kTranslations, "@a.local = @a.example\r\n@b.local = @b.example\r\n");
    EXPECT_TRUE(open([](PageDialog& dialog) {
        // Both rows are selected, so one Remove empties the table.
        test::selectRows(dialog, {0, 1});
        test::clickButton(dialog, QStringLiteral("&Remove"));
        EXPECT_TRUE(test::shownRows(dialog).empty());
        test::click(dialog, QDialogButtonBox::Ok);
    }));
    // An emptied table leaves a file holding the header alone rather than no file.
    EXPECT_EQ(file(fileid::kTranslations), kTranslationsFile.header);
}

// The exceptions stand once their own dialog said OK; Cancel of the translations drops only the
// table and the options.
TEST_F(TranslationEditorTest, ExceptionsAreWrittenAtOnceAndOutliveACancel) {
    const std::string table = "@a.local = @a.example\r\n";
    store.writeFile(fileid::kTranslations, table);
    store.writeFile(fileid::kTranslationExceptions, "FROM:\r\n");
    const bool changed = open([this](PageDialog& dialog) {
        EXPECT_TRUE(test::addEntry(dialog, {"@b.local", "@b.example"}));
        test::tick(test::child<QCheckBox>(dialog, "TranslateForwardedMail"));
        test::WhileModal<PageDialog> exceptions([](PageDialog& inner) {
            EXPECT_EQ(inner.windowTitle(), QStringLiteral("Header Translation Exceptions"));
            // A line already in the exceptions file is shown as it was stored.
            EXPECT_EQ(test::shownRows(inner), Lines{"FROM:"});
            // Typed in lower case without ':'; it is stored as "SUBJECT:".
            EXPECT_TRUE(test::addEntry(inner, {"subject"}));
            test::click(inner, QDialogButtonBox::Ok);
        });
        test::clickButton(dialog, QStringLiteral("&Exceptions"));
        EXPECT_TRUE(exceptions.done());
        EXPECT_EQ(file(fileid::kTranslationExceptions),
                  std::string(kTranslationExceptionsFile.header) + "FROM:\r\nSUBJECT:\r\n");
        test::click(dialog, QDialogButtonBox::Cancel);
    });
    // The dialog reports a change even though it was cancelled, because the exceptions were
    // written.
    EXPECT_TRUE(changed) << "the exceptions were stored";
    // The added translation and the ticked option are both dropped by Cancel.
    EXPECT_EQ(file(fileid::kTranslations), table);
    EXPECT_EQ(store.getString("Special", "TranslateForwardedMail", "<absent>", 0, fileid::kMain),
              "<absent>");
}

}  // namespace
}  // namespace tv
