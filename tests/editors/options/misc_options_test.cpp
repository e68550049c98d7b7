// "Miscellaneous Options" opened through its opener over a small settings file: the rules of the
// Headers and System pages as tables, one control changed on every page, the questions that
// guard the UIDL hash and APOP boxes (a Yes stores at once) and the MultiFetch choice over its
// three flags.
#include "editors/options/misc_options.h"
#include "editors/options/misc_option_pages.h"

#include "store/file_ids.h"
#include "store/file_key_store.h"
#include "support/editor_context.h"
#include "support/modal.h"
#include "support/qt_application.h"
#include "support/scripted_prompter.h"
#include "support/sheet_clicks.h"

#include <QComboBox>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tv {
namespace {

// Each fixture test starts from this file, with CRLF line endings throughout. The APOP test
// compares the file byte for byte after a Cancel, so any rewrite would show. AlwaysCheck=Yes is
// why Frequency starts disabled. UseSafeHash=Yes is why the hash box starts checked.
constexpr const char* kMain =
    "[Special]\r\nUseSafeHash=Yes\r\nUseAPOP=No\r\nRefuseNULLReturnPath=Yes\r\nMaxRCPTCount=50\r\n"
    "CharSet=ISO-8859-1\r\n"
    "\r\n[ListPrune]\r\nRemoveParsed=Yes\r\nSaveRemovals=No\r\n"
    "\r\n[MultiFetch]\r\nAlwaysCheck=Yes\r\nFrequency=5\r\n";

// This suffix ends every information box. RuleCase.message leaves it out, and expectRules appends
// it before comparing.
constexpr const char* kClickOk = "\r\n\r\nClick 'Ok' to continue";

// One row of a rules table: the field typed into, the text typed, whether the page's rules accept
// it, and what each outcome must leave behind.
struct RuleCase {
    const char* name;
    std::string value;
    bool accepted;
    std::string message;  // without the closing "Click 'Ok'" lines
    std::string saved;    // the value after the rules when accepted
};

// Each case gets a fresh record, so no case sees another's edits. An accepted case must show no
// box and leave the corrected text in the field. A refused case must show exactly one information
// box.
void expectRules(std::span<const Binding> table, const PageRules& rules,
                 const std::vector<RuleCase>& cases) {
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        // Every field is filled with its binding's default, so only the named field can fail. An
        // empty DefaultAttExt is refused, so a record left blank would refuse even the good alias
        // cases.
        BindingRecord record(table);
        for (std::size_t i = 0; i < table.size(); ++i)
            record.setAt(i, std::string(table[i].field.def));
        record.setText(c.name, c.value);
        // A fresh prompter per case makes shown hold only this case's boxes.
        test::ScriptedPrompter prompter;
        EXPECT_EQ(rules(record, prompter), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(prompter.shown.empty());
            EXPECT_EQ(record.text(c.name), c.saved);
        } else {
            ASSERT_EQ(prompter.shown.size(), 1u);
            EXPECT_EQ(prompter.shown[0].caption, kCaptionInformation);
            EXPECT_EQ(prompter.shown[0].text, c.message + kClickOk);
        }
    }
}

// Per these cases, the header must have a name, a colon, a space and a value. "Precedence:bulk"
// and "Precedence bulk" are both refused, and accepted text is stored unchanged.
TEST(MiscOptionsRules, TheListHeaderNeedsANameAndAValue) {
    const std::string refused = "You must specify a header and a value such as 'Precedence: bulk'.";
    expectRules(miscHeadersBindings(), miscHeadersRules,
                {{"BulkMailHeader", "Precedence: list", true, "", "Precedence: list"},
                 {"BulkMailHeader", "X-List: yes", true, "", "X-List: yes"},
                 {"BulkMailHeader", "", false, refused, ""},
                 {"BulkMailHeader", "Precedence:bulk", false, refused, ""},
                 {"BulkMailHeader", "Precedence bulk", false, refused, ""}});
}

// The alias is refused when it holds any '@', even a lone one. The extension must start with '.',
// so an empty one is refused. An empty character set is not refused but becomes US-ASCII.
TEST(MiscOptionsRules, TheSystemAliasExtensionAndCharacterSet) {
    const std::string alias =
        "Please specify only the mailbox portion (no '@' sign and no domain).";
    const std::string extension = "The default extension must start with a '.' char.";
    expectRules(miscSystemBindings(), miscSystemRules,
                {{"TervaneSystemAlias", "sys", true, "", "sys"},
                 {"TervaneSystemAlias", "sys@x.test", false, alias, ""},
                 {"TervaneSystemAlias", "@", false, alias, ""},
                 {"DefaultAttExt", ".EML", true, "", ".EML"},
                 {"DefaultAttExt", "EML", false, extension, ""},
                 {"DefaultAttExt", "", false, extension, ""},
                 {"CharSet", "", true, "", "US-ASCII"},
                 {"CharSet", "ISO-8859-1", true, "", "ISO-8859-1"}});
}

// The context shares the store and the prompter, so whatever the sheet writes or asks lands where
// the tests can read it.
class MiscOptionsTest : public ::testing::Test {
  protected:
    void SetUp() override { store.writeFile(fileid::kMain, kMain); }

    // The callback runs while the sheet is up, and must itself press Ok or Cancel. The result is
    // what the tests expect of the opener: true after Ok, false after a Cancel that stored
    // nothing.
    bool open(const std::function<void(MyPropertySheet&)>& act) {
        return test::whileOpen<MyPropertySheet>([&] { return openMiscOptions(*context); }, act);
    }
    // "<absent>" comes back for a missing key, so a key the sheet never wrote cannot pass as an
    // empty value.
    std::string key(const char* section, const char* name) {
        return store.getString(section, name, "<absent>", 0, fileid::kMain);
    }

    test::ScriptedPrompter prompter;
    test::FileKeyStore store;
    // Members are built in declaration order, and context takes references to store and prompter,
    // so it must stay declared after both.
    test::TestEditorContext context{store, prompter};
};

TEST_F(MiscOptionsTest, OneControlOnEveryPageReachesTheSettingsFile) {
    EXPECT_TRUE(open([](MyPropertySheet& sheet) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Miscellaneous Options"));
        EXPECT_EQ(test::tabTitles(sheet), (QStringList{"Misc", "Headers", "Fixes", "Servers",
                                                       "Disk", "System", "MultiFetch", "GUI"}));
        // The first tab, Misc, is already showing, so no openTab is needed here. kMain has
        // SaveRemovals=No, so the tick makes it Yes.
        test::tick(test::child<QCheckBox>(sheet, "SaveRemovals"));
        test::openTab(sheet, QStringLiteral("Headers"));
        test::retype(sheet, "BulkMailHeader", QStringLiteral("Precedence: list"));
        test::openTab(sheet, QStringLiteral("Fixes"));
        test::tick(test::child<QCheckBox>(sheet, "NoIMAPIDLE"));
        test::openTab(sheet, QStringLiteral("Servers"));
        // The hidden RefuseNULLReturnPath box still keeps its Yes from kMain, as checked further
        // down.
        EXPECT_FALSE(test::child<QCheckBox>(sheet, "RefuseNULLReturnPath")->isVisible());
        // A typed 0 is saved as 100, as checked further down.
        test::retype(sheet, "MaxRCPTCount", QStringLiteral("0"));
        test::openTab(sheet, QStringLiteral("Disk"));
        auto* warnTo = test::child<QLineEdit>(sheet, "SendWarningTo");
        // SendWarningTo stays disabled until CheckForLowDisk is ticked.
        EXPECT_FALSE(warnTo->isEnabled());
        test::tick(test::child<QCheckBox>(sheet, "CheckForLowDisk"));
        EXPECT_TRUE(warnTo->isEnabled());
        test::openTab(sheet, QStringLiteral("System"));
        // An emptied character set is stored as US-ASCII, the same rule the System rules test
        // shows.
        test::retype(sheet, "CharSet", QString());
        test::openTab(sheet, QStringLiteral("MultiFetch"));
        auto* frequency = test::child<QLineEdit>(sheet, "Frequency");
        // Frequency is disabled while AlwaysCheck is the choice. Picking SometimesCheck enables
        // it, and on Ok each of the three flags is written: SometimesCheck=Yes, the other two No.
        EXPECT_FALSE(frequency->isEnabled());
        test::child<QRadioButton>(sheet, "Collection:SometimesCheck")->click();
        EXPECT_TRUE(frequency->isEnabled());
        test::retype(sheet, "Frequency", QStringLiteral("3"));
        test::openTab(sheet, QStringLiteral("GUI"));
        auto* sessions = test::child<QComboBox>(sheet, "StartSessions");
        // The combo entry is picked by its data rather than by its index, so the order of the
        // entries does not matter.
        sessions->setCurrentIndex(sessions->findData(QStringLiteral("Minimized")));
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(key("ListPrune", "SaveRemovals"), "Yes");
    EXPECT_EQ(key("Special", "BulkMailHeader"), "Precedence: list");
    EXPECT_EQ(key("Special", "NoIMAPIDLE"), "Yes");
    EXPECT_EQ(key("Special", "MaxRCPTCount"), "100");
    EXPECT_EQ(key("Special", "RefuseNULLReturnPath"), "Yes");
    EXPECT_EQ(key("Disk", "CheckForLowDisk"), "Yes");
    EXPECT_EQ(key("Special", "CharSet"), "US-ASCII");
    EXPECT_EQ(key("MultiFetch", "AlwaysCheck"), "No");
    EXPECT_EQ(key("MultiFetch", "SometimesCheck"), "Yes");
    EXPECT_EQ(key("MultiFetch", "DynamicCheck"), "No");
    EXPECT_EQ(key("MultiFetch", "Frequency"), "3");
    // StartSessions lands in the Domain section, not in Special.
    EXPECT_EQ(key("Domain", "StartSessions"), "Minimized");
}

// No puts the box back and stores nothing; Yes stores the hash method at once, so that it stays
// even when the sheet is then cancelled.
TEST_F(MiscOptionsTest, TheUidlHashQuestionGuardsEveryClick) {
    // Answers are used in order: the first question gets No, the second Yes.
    prompter.answers = {false, true};
    EXPECT_TRUE(open([this](MyPropertySheet& sheet) {
        test::openTab(sheet, QStringLiteral("Fixes"));
        auto* hash = test::child<QCheckBox>(sheet, "UseSafeHash");
        // The box starts checked. The No answer puts it back, so it stays checked and the file
        // still holds Yes.
        test::tick(hash);
        EXPECT_TRUE(hash->isChecked());
        EXPECT_EQ(key("Special", "UseSafeHash"), "Yes");
        // The Yes answer unchecks the box and writes No before Ok or Cancel is pressed.
        test::tick(hash);
        EXPECT_FALSE(hash->isChecked());
        EXPECT_EQ(key("Special", "UseSafeHash"), "No");
        test::click(sheet, QDialogButtonBox::Cancel);
    }));
    // Each click raised its own question, so two were shown.
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].caption, kCaptionQuestion);
    EXPECT_TRUE(prompter.shown[0].text.starts_with(
        "Warning:  Changing the HASH method Tervane uses will alter the UIDL values"));
    // The value written by the Yes survives the Cancel.
    EXPECT_EQ(key("Special", "UseSafeHash"), "No");
}

// Only checking the APOP box asks; No clears it again.
TEST_F(MiscOptionsTest, TheApopWarningComesWhenTheBoxIsChecked) {
    // One No answer, for the single question that checking the box raises.
    prompter.answers = {false};
    // Cancel after the refused check stores nothing, so the opener returns false.
    EXPECT_FALSE(open([this](MyPropertySheet& sheet) {
        test::openTab(sheet, QStringLiteral("Servers"));
        auto* apop = test::child<QCheckBox>(sheet, "UseAPOP");
        test::tick(apop);
        EXPECT_FALSE(apop->isChecked());
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_TRUE(prompter.shown[0].text.starts_with(
            "Warning:  APOP/CRAM-MD5 authentication is not compatible"));
        test::click(sheet, QDialogButtonBox::Cancel);
    }));
    // The settings file is byte for byte as seeded.
    EXPECT_EQ(store.readFile(fileid::kMain), kMain);

    // The second run starts with APOP on, so the click unchecks the box. Unchecking raises no
    // question and saves No.
    store.writeFile(fileid::kMain, "[Special]\r\nUseAPOP=Yes\r\n");
    prompter.shown.clear();
    EXPECT_TRUE(open([](MyPropertySheet& sheet) {
        test::openTab(sheet, QStringLiteral("Servers"));
        test::tick(test::child<QCheckBox>(sheet, "UseAPOP"));
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(key("Special", "UseAPOP"), "No");
}

}  // namespace
}  // namespace tv
