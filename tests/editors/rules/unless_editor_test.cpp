// The string-list editor: what each variant takes and refuses as a table of cases, and the
// dialog writing its list file on OK only.
#include "editors/rules/unless_editor.h"

#include "shell/page_dialog.h"
#include "store/file_key_store.h"
#include "support/entry_clicks.h"
#include "support/list_cases.h"
#include "support/modal.h"
#include "support/qt_application.h"
#include "support/scripted_prompter.h"
#include "support/sheet_clicks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

using Lines = std::vector<std::string>;

TEST(UnlessEditor, EachVariantNormalisesChecksAndKeepsOneOfEachValue) {
    struct Case {
        UnlessVariant variant;
        Lines before;
        const char* typed;
        Lines after;
        std::string message;  // shown, or empty for none
    };
    // Refusal texts held as strings so every row's message compares the same way.
    const std::string noValue = kNoValueRefusal;
    const std::string notAddress(kNotAnUnlessAddress);
    const std::string notExempt(kNotAnExemptValue);
    using V = UnlessVariant;
    // Header exceptions are upper-cased and given a trailing ':'. Addresses for Unless need an '@'
    // with '*' allowed on either side, and a bare domain is refused. Spam blocker exceptions take
    // wildcard IP addresses and plain or wildcard e-mail addresses, but refuse an octet of 300 or
    // a bare domain. A value repeated in other case is dropped without a message, and a blank one
    // is refused.
    const Case cases[] = {
        {V::HeaderTranslationExceptions, {}, "subject", {"SUBJECT:"}, ""},
        {V::HeaderTranslationExceptions, {}, "X-Spam:", {"X-SPAM:"}, ""},
        {V::HeaderTranslationExceptions, {"SUBJECT:"}, "Subject:", {"SUBJECT:"}, ""},
        {V::HeaderTranslationExceptions, {}, "  ", {}, noValue},
        {V::Unless, {}, "*@partner.example", {"*@partner.example"}, ""},
        {V::Unless, {}, "boss@*", {"boss@*"}, ""},
        {V::Unless, {"boss@*"}, "BOSS@*", {"boss@*"}, ""},
        {V::Unless, {}, "partner.example", {}, notAddress},
        {V::Unless, {}, "", {}, noValue},
        {V::SpamBlockerExceptions, {}, "192.168.0.*", {"192.168.0.*"}, ""},
        {V::SpamBlockerExceptions, {}, "friend@example.test", {"friend@example.test"}, ""},
        {V::SpamBlockerExceptions, {}, "*@example.test", {"*@example.test"}, ""},
        {V::SpamBlockerExceptions, {}, "192.168.0.300", {}, notExempt},
        {V::SpamBlockerExceptions, {}, "example.test", {}, notExempt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        test::expectAdding(toListConfig(unlessConfig(c.variant)), c.before, {c.typed}, c.after,
                           c.message);
    }
}

class UnlessDialogTest : public ::testing::Test {
  protected:
    // LF endings here, unlike the CRLF lines written after it in the expected file.
    static constexpr std::string_view kHeader = "# Spam Blocker Exceptions\n#\n\n";
    const LineListFile file{fileid::kSpamExceptions, kHeader};

    // The WhileModal is registered before runUnlessEditor, which blocks while its dialog is open.
    // The result is false after Cancel and true after OK, even when nothing changed.
    bool run(const std::function<void(PageDialog&)>& act) {
        test::WhileModal<PageDialog> inside([&](PageDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Spam Blocker Exceptions"));
            act(dialog);
        });
        // No parent window is passed.
        return runUnlessEditor(nullptr, prompter, store, UnlessVariant::SpamBlockerExceptions,
                               file);
    }
    std::string content() { return store.readFile(fileid::kSpamExceptions); }

    test::ScriptedPrompter prompter;
    test::FileKeyStore store;
};

TEST_F(UnlessDialogTest, OkWritesTheHeaderAndTheValuesCancelWritesNothing) {
    const std::string handWritten = "# my notes\r\n10.0.0.*\r\n";
    store.writeFile(fileid::kSpamExceptions, handWritten);
    EXPECT_FALSE(run([](PageDialog& dialog) {
        EXPECT_TRUE(test::addEntry(dialog, {"*@friend.example"}));
        test::click(dialog, QDialogButtonBox::Cancel);
    }));
    // Cancel after adding an entry leaves the hand-written file untouched.
    EXPECT_EQ(content(), handWritten);

    EXPECT_TRUE(run([](PageDialog& dialog) { test::click(dialog, QDialogButtonBox::Ok); }));
    // OK with nothing changed keeps even the hand comment.
    EXPECT_EQ(content(), handWritten) << "an unchanged list is left as it is";

    EXPECT_TRUE(run([](PageDialog& dialog) {
        // The refused entry adds nothing and raises a message, while the valid one after it is
        // still taken.
        EXPECT_FALSE(test::addEntry(dialog, {"not an address"}));
        EXPECT_TRUE(test::addEntry(dialog, {"*@friend.example"}));
        test::click(dialog, QDialogButtonBox::Ok);
    }));
    // Once something changed, the hand comment is replaced by the header and the kept value comes
    // first.
    EXPECT_EQ(content(), std::string(kHeader) + "10.0.0.*\r\n*@friend.example\r\n");
    // The prompter lives in the fixture across all three runs, so this single message is the
    // refused entry's; Cancel and the plain OK showed none.
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, kNotAnExemptValue);
}

}  // namespace
}  // namespace tv
