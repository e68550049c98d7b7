// The account editor's "Auto Resp" page: through clicks and typing its edits reach the record's
// bytes and nothing else of the record; switched off, the responder keeps nothing; whether it
// shows as on follows from what it has to do; a part the library or the record refuses keeps
// the page.
#include "editors/accounts/account_auto_resp.h"

#include "editors/accounts/account_sheet.h"
#include "shell/browse_for_directory.h"
#include "store/account_source.h"
#include "store/user_info_text.h"
#include "support/record_bytes.h"

#include <QComboBox>
#include <QListWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::bytesOf;
using test::child;
using test::click;
using test::clickButton;
using test::listEntries;
using test::openTab;
using test::retype;
using test::tick;

// The sample site's account with a responder: a script, two exclusions and a list to join.
constexpr const char* kAccount = "ann@sales.example.test";

// Fixture over the account sheet base, whose recordOf, edit, prompter_, userList and
// setNextDirectoryAnswer the tests below use; it adds one keyboard helper for the list drop-downs.
class AccountAutoRespTest : public test::AccountSheetTest {
  protected:
    // Picks a list with the keyboard, from the top of the drop-down down.
    static void choose(MyPropertySheet& sheet, const char* name, const QString& list) {
        // The combo is driven by key events, as a user would drive it, rather than by setting its
        // index. Home puts it on the first entry, then each Down moves one entry on until the text
        // matches. The count bound ends the loop on a list that lacks the name, and the
        // expectation below then fails. For "" the loop stops at the first entry whose text is
        // empty.
        auto* combo = child<QComboBox>(sheet, name);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < combo->count() && combo->currentText() != list; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        EXPECT_EQ(combo->currentText(), list);
    }
};

TEST_F(AccountAutoRespTest, EditsReachTheRecordInListOrderAndNothingElseMoves) {
    UserInfo record = recordOf(kAccount);
    const UserInfo original = record;
    // edit returns whether the record was stored. The lambda plays the user while the sheet is
    // open, and record holds the result once it closes.
    const bool stored = edit(record, false, [&](MyPropertySheet& sheet) {
        openTab(sheet, "Auto Resp");
        // The sample account starts with the responder on, a script, two exclusions, a list to
        // join and none to leave. These checks show the page loaded all of it before anything
        // changes.
        EXPECT_TRUE(child<QCheckBox>(sheet, "AutoRespEnabled")->isChecked());
        EXPECT_EQ(child<QLineEdit>(sheet, "AutoRespScript")->text(),
                  "C:\\TERVANE\\Responders\\away.rsp");
        EXPECT_EQ(listEntries(sheet, "AutoRespExclusions"),
                  (std::vector<std::string>{"*@spam.test", "boss@example.test"}));
        EXPECT_EQ(child<QComboBox>(sheet, "AutoRespAddToList")->currentText(),
                  "Announce@sales.example.test");
        EXPECT_EQ(child<QComboBox>(sheet, "AutoRespRemoveFromList")->currentText(), "");

        child<QListWidget>(sheet, "AutoRespExclusions")->setCurrentRow(0);
        clickButton(sheet, "D&el");
        auto* input = child<QLineEdit>(sheet, "AutoRespExclusionsNew");
        // The input itself caps each entry at 127 characters.
        EXPECT_EQ(input->maxLength(), 127);
        QTest::keyClicks(input, "*@partner.test");
        clickButton(sheet, "A&dd");
        // After Add the input is emptied and keeps the focus, so the next entry can be typed
        // straight away.
        EXPECT_TRUE(input->text().isEmpty());
        EXPECT_EQ(sheet.focusWidget(), input);
        // The directory answer is queued before Browse is clicked, and the browse then fills the
        // script with it.
        setNextDirectoryAnswer("C:\\TERVANE\\Responders\\back.rsp");
        clickButton(sheet, "&Browse");
        retype(sheet, "AutoRespProgram", "C:\\TOOLS\\tally.exe");
        // The pass flag is set only after a program has been typed. The refusal test below shows
        // that the flag without a program keeps the page.
        tick(child<QCheckBox>(sheet, "AutoRespPassMessage"));
        // Choosing the empty entry clears the list to join.
        choose(sheet, "AutoRespAddToList", "");
        choose(sheet, "AutoRespRemoveFromList", "Staff@example.test");
        click(sheet, QDialogButtonBox::Ok);
        EXPECT_FALSE(sheet.isVisible());
    });
    EXPECT_TRUE(stored);
    EXPECT_TRUE(prompter_.shown.empty());
    UserInfo expected = original;
    setFieldText(expected.AutoRespScript, "C:\\TERVANE\\Responders\\back.rsp");
    setFieldText(expected.AutoRespProgram, "C:\\TOOLS\\tally.exe");
    // Exclusions are kept as entries that each end in a NUL, the remaining one first and the new
    // one after. That is 17 characters plus a NUL, then 14 plus a NUL, 33 bytes.
    setFieldText(expected.AutoRespExclusions,
                 std::string_view("boss@example.test\0*@partner.test\0", 33));
    setFieldText(expected.AutoRespAddToList, "");
    setFieldText(expected.AutoRespRemoveFromList, "Staff@example.test");
    expected.AutoRespPassMessage = 1;
    // Whole records are compared byte for byte, so any other field the page touched would fail the
    // test.
    EXPECT_EQ(bytesOf(record), bytesOf(expected));
    // Reading the account back from the store shows that the edit reached the database, not only
    // the record in memory.
    EXPECT_EQ(bytesOf(recordOf(kAccount)), bytesOf(expected));
}

TEST_F(AccountAutoRespTest, SwitchedOffTheResponderKeepsNothingOfIt) {
    UserInfo record = recordOf(kAccount);
    // Extra responder fields are set first, so switching off also has a program, a list to leave
    // and the pass flag to clear.
    setFieldText(record.AutoRespProgram, "C:\\TOOLS\\tally.exe");
    setFieldText(record.AutoRespRemoveFromList, "Staff@example.test");
    record.AutoRespPassMessage = 1;
    const UserInfo original = record;
    edit(record, false, [&](MyPropertySheet& sheet) {
        openTab(sheet, "Auto Resp");
        // The responder starts on, so this tick turns it off, and its controls go disabled at
        // once.
        tick(child<QCheckBox>(sheet, "AutoRespEnabled"));
        EXPECT_FALSE(child<QLineEdit>(sheet, "AutoRespScript")->isEnabled());
        EXPECT_FALSE(child<QListWidget>(sheet, "AutoRespExclusions")->isEnabled());
        click(sheet, QDialogButtonBox::Ok);
        EXPECT_FALSE(sheet.isVisible());
    });
    // Switched off, every responder text is emptied and the pass flag is cleared; everything else
    // stays as loaded.
    UserInfo expected = original;
    setFieldText(expected.AutoRespScript, "");
    setFieldText(expected.AutoRespProgram, "");
    setFieldText(expected.AutoRespExclusions, "");
    setFieldText(expected.AutoRespAddToList, "");
    setFieldText(expected.AutoRespRemoveFromList, "");
    expected.AutoRespPassMessage = 0;
    EXPECT_EQ(bytesOf(record), bytesOf(expected));
    EXPECT_TRUE(prompter_.shown.empty());
}

// The page is checked as it is left and again on OK: a responder with nothing but exclusions
// stays on between the two, so that they are kept.
TEST_F(AccountAutoRespTest, SwitchedOnItStaysOnWhenThePageIsLeft) {
    // This account starts with the responder off.
    UserInfo record = recordOf("pjones@example.test");
    edit(record, false, [&](MyPropertySheet& sheet) {
        openTab(sheet, "Auto Resp");
        auto* enabled = child<QCheckBox>(sheet, "AutoRespEnabled");
        EXPECT_FALSE(enabled->isChecked());
        tick(enabled);
        QTest::keyClicks(child<QLineEdit>(sheet, "AutoRespExclusionsNew"), "*@list.test");
        clickButton(sheet, "A&dd");
        // Leaving for another page and coming back runs the check made as the page is left. With
        // only an exclusion, the switch still shows on.
        openTab(sheet, "Web");
        openTab(sheet, "Auto Resp");
        EXPECT_TRUE(enabled->isChecked());
        click(sheet, QDialogButtonBox::Ok);
        EXPECT_FALSE(sheet.isVisible());
    });
    // These are the first 13 bytes: the 11 characters of the one entry, its NUL, and a zero after
    // it.
    EXPECT_EQ(std::string_view(record.AutoRespExclusions, 13),
              std::string_view("*@list.test\0\0", 13));
    EXPECT_TRUE(prompter_.shown.empty());
}

// Runs only the page's bindings over a record, with no sheet, to show how the on switch and the
// pass flag are derived from the stored fields.
TEST(AccountAutoRespSwitch, TheResponderShowsOnWhileItHasSomethingToDo) {
    struct Case {
        const char* name;
        void (*set)(UserInfo&);
        bool on;
        bool passShown;
    };
    // A script, a program, or a list to join or leave each turns the switch on. Exclusions and the
    // pass flag alone do not, and then the pass flag also shows cleared although the record sets
    // it.
    const Case cases[] = {
        {"script", [](UserInfo& r) { setFieldText(r.AutoRespScript, "a.rsp"); }, true, false},
        {"program, message passed",
         [](UserInfo& r) {
             setFieldText(r.AutoRespProgram, "p.exe");
             r.AutoRespPassMessage = 1;
         },
         true, true},
        {"list to join",
         [](UserInfo& r) { setFieldText(r.AutoRespAddToList, "Staff@example.test"); }, true, false},
        {"list to leave",
         [](UserInfo& r) { setFieldText(r.AutoRespRemoveFromList, "Staff@example.test"); }, true,
         false},
        {"exclusions and a passed message only",
         [](UserInfo& r) {
             setFieldText(r.AutoRespExclusions, std::string_view("a@b.test\0", 9));
             r.AutoRespPassMessage = 1;
         },
         false, false},
        {"nothing", [](UserInfo&) {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is zero-initialized so that only the case's own fields are set.
        UserInfo record{};
        c.set(record);
        // The record is read through an account source into a binding record built from the page's
        // bindings, and the flags are then read by control name.
        AccountSource source(record);
        BindingRecord values(autoRespBindings());
        values.load(source);
        EXPECT_EQ(values.flag("AutoRespEnabled"), c.on);
        EXPECT_EQ(values.flag("AutoRespPassMessage"), c.passShown);
    }
}

// Each case makes OK fail on one part of the page. The sheet must stay open on the same page, one
// message must be shown, and the database must not change.
TEST_F(AccountAutoRespTest, APartThatIsRefusedKeepsThePage) {
    struct Case {
        const char* name;
        void (*play)(MyPropertySheet&);
        std::string message;
    };
    const Case cases[] = {
        {"message passed to no program",
         [](MyPropertySheet& sheet) { tick(child<QCheckBox>(sheet, "AutoRespPassMessage")); },
         message(TVUSER_MSG_AUTORESP_PASS_WITHOUT_PROGRAM)},
        {"more exclusions than the record holds",
         [](MyPropertySheet& sheet) {
             // Adds 45 entries, each 115 'x', the index and "@a.test": 123 characters for indexes
             // 0 to 9 and 124 from 10 on. Each is under the 127 cap, so the input accepts every
             // Add. With their NULs that is 10 × 124 + 35 × 125 = 5615 bytes, past the 5000 the
             // record holds.
             auto* input = child<QLineEdit>(sheet, "AutoRespExclusionsNew");
             for (int i = 0; i < 45; ++i) {
                 input->setText(QString(115, QChar('x')) + QString::number(i) +
                                QStringLiteral("@a.test"));
                 clickButton(sheet, "A&dd");
             }
         },
         "AutoRespExclusions takes at most 5000 bytes of entries: the new value was not stored."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share the prompter, so it is emptied for each one.
        prompter_.shown.clear();
        // A snapshot of the stored user list shows that the refusal wrote nothing.
        const std::string before = userList();
        // A fresh copy of the account for each case keeps one case's edits out of the next.
        UserInfo record = recordOf(kAccount);
        edit(record, false, [&](MyPropertySheet& sheet) {
            openTab(sheet, "Auto Resp");
            c.play(sheet);
            click(sheet, QDialogButtonBox::Ok);
            // OK did not close the sheet, and the tab shown is still the responder page.
            EXPECT_TRUE(sheet.isVisible());
            const QTabBar* tabs = sheet.findChild<QTabBar*>();
            EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "Auto Resp");
        });
        ASSERT_EQ(prompter_.shown.size(), 1u);
        EXPECT_EQ(prompter_.shown.front().text, c.message);
        EXPECT_EQ(userList(), before);
    }
}

}  // namespace
}  // namespace tv
