// "Security Settings" through its three openers: the page each brings to the front, the
// shield's pairs added, refused and removed by clicks, the authentication options and the POP
// before SMTP rules.
#include "editors/security/security_settings.h"

#include "common/atomic_file.h"
#include "editors/security/ip_shield_entries.h"
#include "shell/my_property_sheet.h"
#include "store/file_ids.h"
#include "store/file_key_store.h"
#include "support/editor_context.h"
#include "support/modal.h"
#include "support/qt_application.h"
#include "support/scripted_prompter.h"
#include "support/sheet_clicks.h"

#include <QTabWidget>
#include <QTreeView>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace tv {
namespace {

// A shield file with a comment line and one pair, written before the sheet opens. The tests use it
// to show two things: pairs are read from an existing file, and an Ok with no change leaves these
// exact bytes, comment included.
constexpr const char* kHandWritten = "# kept by hand\r\nold.example.test, 172.16.*.*\r\n";

// popBeforeSmtpRules is run over a table of check and minutes values. It always returns true and
// never prompts. A check left at Yes is switched to No whenever the minutes are not a positive
// number.
TEST(PopBeforeSmtpRules, NoPositiveMinutesSwitchTheCheckOff) {
    struct Case {
        const char* check;
        const char* minutes;
        const char* checkAfter;
        const char* minutesAfter;
    };
    // Worked rows: "Yes","-5" becomes "No","0", so a negative is stored as 0 and the check goes
    // off. "No","-1" also becomes "0" with the check unchanged. Empty minutes stay empty but still
    // switch a Yes off. Positive minutes such as 7 are kept as typed.
    const Case cases[] = {
        {"Yes", "7", "Yes", "7"}, {"Yes", "0", "No", "0"}, {"Yes", "-5", "No", "0"},
        {"Yes", "", "No", ""},    {"No", "7", "No", "7"},  {"No", "-1", "No", "0"},
    };
    for (const Case& c : cases) {
        // Each case builds a fresh record, so no value carries over from the case before.
        BindingRecord record(popBeforeSmtpBindings());
        record.setText("ForcePOPCheck", c.check);
        record.setText("POPCheckInterval", c.minutes);
        test::ScriptedPrompter prompter;
        EXPECT_TRUE(popBeforeSmtpRules(record, prompter));
        EXPECT_EQ(record.text("ForcePOPCheck"), c.checkAfter) << c.check << " " << c.minutes;
        EXPECT_EQ(record.text("POPCheckInterval"), c.minutesAfter) << c.minutes;
        EXPECT_TRUE(prompter.shown.empty());
    }
}

class SecuritySettingsTest : public ::testing::Test {
  protected:
    // Runs the opener while whileOpen drives the modal sheet through act, and returns what the
    // opener returns. In these tests that is false after Cancel and true after Ok.
    bool open(bool (*opener)(EditorContext&), const std::function<void(MyPropertySheet&)>& act) {
        return test::whileOpen<MyPropertySheet>([&] { return opener(*context); }, act);
    }
    // Reads a key from the Special section of the main file. The default "<absent>" tells a key
    // that was never written apart from one stored empty.
    std::string special(const char* key) {
        return store.getString("Special", key, "<absent>", 0, fileid::kMain);
    }
    // Gives the whole shield file, or "<absent>" when it cannot be read, so a test can tell "not
    // written" from "written empty".
    std::string shieldFile() {
        std::string text;
        if (!readWholeFile(store.path(fileid::kIPShield), text)) return "<absent>";
        return text;
    }
    // Collects column 0 of every row of the ShieldPairs tree. If no such tree is found, the table
    // check stops the loop and an empty list is returned.
    static std::vector<std::string> pairs(MyPropertySheet& sheet) {
        std::vector<std::string> shown;
        auto* table = test::child<QTreeView>(sheet, "ShieldPairs");
        for (int i = 0; table && i < table->model()->rowCount(); ++i)
            shown.push_back(table->model()->index(i, 0).data().toString().toStdString());
        return shown;
    }
    // Clicks the centre of the row's first cell on the viewport. Passing Qt::ControlModifier adds
    // that row to the current selection instead of replacing it.
    static void clickPair(MyPropertySheet& sheet, int row, Qt::KeyboardModifiers keys = {}) {
        auto* table = test::child<QTreeView>(sheet, "ShieldPairs");
        const QRect at = table->visualRect(table->model()->index(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, keys, at.center());
    }
    // Fills both edits and clicks &Add. Checking the address and refusing duplicates both happen
    // on the page.
    static void addPair(MyPropertySheet& sheet, const char* domain, const char* address) {
        test::retype(sheet, "ShieldDomain", QString::fromLatin1(domain));
        test::retype(sheet, "ShieldAddress", QString::fromLatin1(address));
        test::clickButton(sheet, QStringLiteral("&Add"));
    }

    // The context is declared after the prompter and store and is built from them. Members are
    // constructed in declaration order, so both exist by the time the context takes them.
    test::ScriptedPrompter prompter;
    test::FileKeyStore store;
    test::TestEditorContext context{store, prompter};
};

// Each of the three openers shows the same three-tab sheet, but brings its own page to the front:
// IP shield on 0, SMTP authentication on 1, POP before SMTP on 2.
TEST_F(SecuritySettingsTest, EachCommandBringsItsPageToTheFront) {
    struct Case {
        bool (*opener)(EditorContext&);
        int page;
    };
    for (const Case c :
         {Case{openIPShield, 0}, Case{openSmtpAuthentication, 1}, Case{openPopBeforeSmtp, 2}}) {
        EXPECT_FALSE(open(c.opener, [&](MyPropertySheet& sheet) {
            EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Security Settings"));
            auto* tabs = sheet.findChild<QTabWidget*>();
            ASSERT_NE(tabs, nullptr);
            ASSERT_EQ(tabs->count(), 3);
            EXPECT_EQ(tabs->tabText(0), QStringLiteral("IP Shielding"));
            EXPECT_EQ(tabs->tabText(1), QStringLiteral("SMTP Authentication"));
            EXPECT_EQ(tabs->tabText(2), QStringLiteral("POP Before SMTP"));
            EXPECT_EQ(sheet.currentIndex(), c.page);
            test::click(sheet, QDialogButtonBox::Cancel);
        }));
    }
    // Cancelling writes nothing: after all three openers, neither the main file nor the shield
    // file exists.
    EXPECT_FALSE(std::filesystem::exists(store.path(fileid::kMain)));
    EXPECT_FALSE(std::filesystem::exists(store.path(fileid::kIPShield)));
}

TEST_F(SecuritySettingsTest, ShieldPairsAreCheckedAddedOnceAndRemovedByClicks) {
    store.writeFile(fileid::kIPShield, kHandWritten);
    EXPECT_TRUE(open(openIPShield, [this](MyPropertySheet& sheet) {
        EXPECT_EQ(pairs(sheet), (std::vector<std::string>{"old.example.test, 172.16.*.*"}));

        // "192.168.0" has only three parts, so it is refused with one message. No pair is added
        // and the typed address stays in its edit so it can be corrected.
        addPair(sheet, "example.test", "192.168.0");
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text,
                  "The entry in the IP Address control must be an IP address of the form "
                  "aaa.bbb.ccc.ddd.  Wildcards are allowed.\r\n\r\nClick 'Ok' to continue.");
        EXPECT_EQ(pairs(sheet).size(), 1u);
        EXPECT_EQ(test::child<QLineEdit>(sheet, "ShieldAddress")->text(), "192.168.0");

        // An accepted pair empties both edits, ready for the next entry.
        addPair(sheet, "example.test", "192.168.0.*");
        EXPECT_TRUE(test::child<QLineEdit>(sheet, "ShieldDomain")->text().isEmpty());
        EXPECT_TRUE(test::child<QLineEdit>(sheet, "ShieldAddress")->text().isEmpty());
        // The same address with the domain in other letter case is not added again. The list below
        // still has three rows, and no second message appears, so the duplicate is dropped
        // silently.
        addPair(sheet, "EXAMPLE.test", "192.168.0.*");
        addPair(sheet, "*.example.net", "10.*.*.*");
        EXPECT_EQ(pairs(sheet), (std::vector<std::string>{"old.example.test, 172.16.*.*",
                                                          "example.test, 192.168.0.*",
                                                          "*.example.net, 10.*.*.*"}));
        EXPECT_EQ(prompter.shown.size(), 1u);

        // A plain click on row 0 and a Ctrl-click on row 2 select both rows. Remove then drops
        // them together and leaves only the middle pair.
        clickPair(sheet, 0);
        clickPair(sheet, 2, Qt::ControlModifier);
        test::clickButton(sheet, QStringLiteral("&Remove"));
        EXPECT_EQ(pairs(sheet), (std::vector<std::string>{"example.test, 192.168.0.*"}));

        test::tick(test::child<QCheckBox>(sheet, "ExemptLocalsFromIPShield"));
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    // After the change, the file is rewritten as kIPShieldFile.header followed by each remaining
    // pair with CRLF. The hand-written comment line is not kept.
    EXPECT_EQ(shieldFile(), std::string(kIPShieldFile.header) + "example.test, 192.168.0.*\r\n");
    EXPECT_EQ(special("ExemptLocalsFromIPShield"), "Yes");
    // IPShieldHonorsAliases was never touched yet is stored as "No", so Ok writes the page's
    // options even when they are unchanged.
    EXPECT_EQ(special("IPShieldHonorsAliases"), "No");
}

// An Ok with no change keeps the shield file byte for byte and does not create the main file.
// Removing the last pair still writes a file holding just the header.
TEST_F(SecuritySettingsTest, AnUnchangedShieldKeepsItsFileAndAnEmptiedOneKeepsTheHeader) {
    store.writeFile(fileid::kIPShield, kHandWritten);
    EXPECT_TRUE(open(openIPShield,
                     [](MyPropertySheet& sheet) { test::click(sheet, QDialogButtonBox::Ok); }));
    EXPECT_EQ(shieldFile(), kHandWritten);
    EXPECT_FALSE(std::filesystem::exists(store.path(fileid::kMain)));

    // The first open left the hand-written file as it was, so this open shows that single pair
    // again as row 0.
    EXPECT_TRUE(open(openIPShield, [](MyPropertySheet& sheet) {
        clickPair(sheet, 0);
        test::clickButton(sheet, QStringLiteral("&Remove"));
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    EXPECT_EQ(shieldFile(), kIPShieldFile.header);
}

// Five options start checked as listed. Ticking toggles them: AuthAreLocal goes from on to off and
// ForceAUTH from off to on. The password edit masks its text and accepts at most 29 characters.
TEST_F(SecuritySettingsTest, AuthenticationOptionsAndPasswordAreSaved) {
    EXPECT_TRUE(open(openSmtpAuthentication, [](MyPropertySheet& sheet) {
        const char* keys[] = {"AuthNoPOPCheck", "AuthAreLocal", "ForceAUTH",
                              "SecurePostmasterAlias", "AuthMustMatch"};
        const bool defaults[] = {true, true, false, false, false};
        for (std::size_t i = 0; i < std::size(keys); ++i)
            EXPECT_EQ(test::child<QCheckBox>(sheet, keys[i])->isChecked(), defaults[i]) << keys[i];
        test::tick(test::child<QCheckBox>(sheet, "AuthAreLocal"));
        test::tick(test::child<QCheckBox>(sheet, "ForceAUTH"));
        auto* password = test::child<QLineEdit>(sheet, "GlobalAuthPW");
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        EXPECT_EQ(password->maxLength(), 29);
        test::retype(sheet, "GlobalAuthPW", QStringLiteral("s3cret"));
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    // Every option is stored on Ok, including AuthNoPOPCheck, which was left at its default.
    EXPECT_EQ(special("AuthNoPOPCheck"), "Yes");
    EXPECT_EQ(special("AuthAreLocal"), "No");
    EXPECT_EQ(special("ForceAUTH"), "Yes");
    EXPECT_EQ(special("SecurePostmasterAlias"), "No");
    EXPECT_EQ(special("AuthMustMatch"), "No");
    EXPECT_EQ(special("GlobalAuthPW"), "s3cret");
}

// The four follower widgets stay disabled until ForcePOPCheck is ticked, and the interval starts
// at 5. Typing 0 follows the same rule as popBeforeSmtpRules: the check is stored as No and no
// message is shown.
TEST_F(SecuritySettingsTest, PopBeforeSmtpFieldsFollowTheirCheckAndZeroMinutesSwitchItOff) {
    const char* followers[] = {"POPCheckInterval", "ExemptATRN", "ExemptLocal", "ExemptTrustedIPs"};
    EXPECT_TRUE(open(openPopBeforeSmtp, [&](MyPropertySheet& sheet) {
        for (const char* name : followers)
            EXPECT_FALSE(test::child<QWidget>(sheet, name)->isEnabled()) << name;
        test::tick(test::child<QCheckBox>(sheet, "ForcePOPCheck"));
        for (const char* name : followers)
            EXPECT_TRUE(test::child<QWidget>(sheet, name)->isEnabled()) << name;
        EXPECT_EQ(test::child<QLineEdit>(sheet, "POPCheckInterval")->text(), "5");
        test::retype(sheet, "POPCheckInterval", QStringLiteral("0"));
        test::tick(test::child<QCheckBox>(sheet, "ExemptLocal"));
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(special("ForcePOPCheck"), "No");
    EXPECT_EQ(special("POPCheckInterval"), "0");
    // ExemptATRN and ExemptTrustedIPs were never ticked yet are stored as Yes, so both default to
    // on. ExemptLocal became Yes only because it was ticked.
    EXPECT_EQ(special("ExemptATRN"), "Yes");
    EXPECT_EQ(special("ExemptLocal"), "Yes");
    EXPECT_EQ(special("ExemptTrustedIPs"), "Yes");

    // The stored No is read back on reopening, so the interval edit starts disabled. Ticking the
    // check and typing 15 then stores Yes and 15.
    EXPECT_TRUE(open(openPopBeforeSmtp, [](MyPropertySheet& sheet) {
        EXPECT_FALSE(test::child<QWidget>(sheet, "POPCheckInterval")->isEnabled());
        test::tick(test::child<QCheckBox>(sheet, "ForcePOPCheck"));
        test::retype(sheet, "POPCheckInterval", QStringLiteral("15"));
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    EXPECT_EQ(special("ForcePOPCheck"), "Yes");
    EXPECT_EQ(special("POPCheckInterval"), "15");
}

}  // namespace
}  // namespace tv
