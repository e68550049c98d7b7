// "Event Scheduling": the rules of its OK as a table, and the sheet over small schedule files:
// an unchanged OK leaves every file byte for byte, trigger times added and removed are stored
// under numbered keys, the switches are stored as digits, the default week, the interval's
// caption, the dial-up button and the AntiVirus page's own file.
#include "editors/collection/mail_scheduler.h"

#include "editors/collection/schedule_triggers.h"
#include "shell/command_table.h"
#include "shell/my_property_sheet.h"
#include "store/file_ids.h"
#include "store/file_key_store.h"
#include "support/editor_context.h"
#include "support/fake_commands.h"
#include "support/modal.h"
#include "support/qt_application.h"
#include "support/scripted_prompter.h"
#include "support/sheet_clicks.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QSlider>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace tv {
namespace {

using Entries = std::vector<std::string>;

// The unchanged-OK test compares the file against this text byte for byte, so the sheet must write
// back these CRLF endings, this key order and the blank line between sections. The lowercase
// "friday" is listed with that same spelling, so stored trigger text is not re-cased.
constexpr const char* kSchedule =
    "[Settings]\r\nRouterWnd=5\r\nSimpleSchedule=0\r\nMinutesBetweenSessions=10\r\nMoreThan=1\r\n"
    "MessageCount=25\r\nOlderThan=0\r\nMinutesOld=15\r\n\r\n[Schedule]\r\n"
    "Time0=Monday at 07:30\r\nTime1=friday at 12:00\r\n";
// The AntiVirus page reads this file, not kSchedule: its slider opens at 60 and its list holds
// just the Sunday trigger. The AntiVirus test appends Time1 after this Time0.
constexpr const char* kAvSchedule =
    "[Settings]\r\nRouterWnd=60\r\nSimpleSchedule=1\r\nMinutesBetweenSessions=30\r\n\r\n"
    "[Schedule]\r\nTime0=Sunday at 03:00\r\n";
// The delivery switch test checks that FastLocalDelivery=Yes survives when the sheet adds
// FastRemoteDelivery to the same section.
constexpr const char* kMain = "[Advanced]\r\nFastLocalDelivery=Yes\r\n";

// Each case fills a fresh record, queues the prompter's answers and calls sendReceiveRules. It
// then checks the result, both condition flags, the trigger list as left by the call and the
// prompt texts in the order shown.
TEST(MailSchedulerRules, ClearEmptyConditionsAndOfferADefaultWeek) {
    // values are set as text before the call, triggers is the list handed in, answers are consumed
    // one per question, and after and shown are the expected list and prompt texts.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> values;
        Entries triggers;
        std::deque<bool> answers;
        bool valid;
        bool moreThan, olderThan;
        Entries after;
        std::vector<std::string> shown;
    };
    // This is the display form, with the 12-hour time in brackets. Passing it both in and out
    // shows that an existing list comes back unchanged.
    const Entries monday = {"Monday at 07:30 (7:30 AM)"};
    const std::string question(kDefaultTriggersQuestion), notice(kDefaultTriggersNotice);
    // A message count of 0 clears MoreThan and an empty age clears OlderThan, yet both cases stay
    // valid. Simple scheduling with no triggers asks the question: No refuses with the list still
    // empty, and Yes fills in dailyTriggers() and adds the notice. "Monday at 7:30" has a
    // one-digit hour; it is refused, named in triggerListFailure, and left in the list.
    const Case cases[] = {
        {"count below one",
         {{"MoreThan", "1"}, {"MessageCount", "0"}},
         {},
         {},
         true,
         false,
         false,
         {},
         {}},
        {"count kept",
         {{"MoreThan", "1"}, {"MessageCount", "3"}},
         {},
         {},
         true,
         true,
         false,
         {},
         {}},
        {"empty age", {{"OlderThan", "1"}, {"MinutesOld", ""}}, {}, {}, true, false, false, {}, {}},
        {"age kept", {{"OlderThan", "1"}, {"MinutesOld", "1"}}, {}, {}, true, false, true, {}, {}},
        {"simple scheduling, no triggers, No",
         {{"SimpleSchedule", "1"}},
         {},
         {false},
         false,
         false,
         false,
         {},
         {question}},
        {"simple scheduling, no triggers, Yes",
         {{"SimpleSchedule", "1"}},
         {},
         {true},
         true,
         false,
         false,
         dailyTriggers(),
         {question, notice}},
        {"simple scheduling with triggers",
         {{"SimpleSchedule", "1"}},
         monday,
         {},
         true,
         false,
         false,
         monday,
         {}},
        {"a bad trigger",
         {},
         {"Monday at 7:30"},
         {},
         false,
         false,
         false,
         {"Monday at 7:30"},
         {triggerListFailure({"Monday at 7:30"})}},
    };
    for (const Case& c : cases) {
        // A new record per case keeps a flag cleared in one case from carrying into the next.
        BindingRecord record(sendReceiveBindings());
        for (const auto& [name, value] : c.values) record.setText(name, value);
        test::ScriptedPrompter prompter;
        prompter.answers = c.answers;
        // The list is copied because sendReceiveRules can rewrite it, as the Yes case does, and
        // the cases are const.
        Entries triggers = c.triggers;
        EXPECT_EQ(sendReceiveRules(record, triggers, prompter), c.valid) << c.what;
        EXPECT_EQ(record.flag("MoreThan"), c.moreThan) << c.what;
        EXPECT_EQ(record.flag("OlderThan"), c.olderThan) << c.what;
        EXPECT_EQ(triggers, c.after) << c.what;
        std::vector<std::string> shown;
        // Only the texts are compared; captions are not checked here.
        for (const auto& s : prompter.shown) shown.push_back(s.text);
        EXPECT_EQ(shown, c.shown) << c.what;
    }
}

// Every test starts from the three fixture files in the FileKeyStore. context is built from store
// and prompter, so the sheet reads and writes those files and its prompts land in prompter.shown.
// The members must stay declared in this order because context is initialised from the two above
// it.
class MailSchedulerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        store.writeFile(fileid::kSchedule, kSchedule);
        store.writeFile(fileid::kAntiVirusSchedule, kAvSchedule);
        store.writeFile(fileid::kMain, kMain);
    }

    // Runs openMailScheduler as the modal call and runs whileOpen while the sheet is up. The tests
    // expect it to return true once OK has closed the sheet.
    bool open(const std::function<void(MyPropertySheet&)>& whileOpen) {
        return test::whileOpen<MyPropertySheet>([&] { return openMailScheduler(*context); },
                                                whileOpen);
    }

    // On the page in front: ticks the days, picks the time and presses Add.
    static void addTimes(QWidget& page, std::vector<const char*> days, const char* hour,
                         const char* minute) {
        // With an empty days list no box is touched, so days ticked by an earlier call stay
        // ticked. The duplicate-add step in the list-order test relies on this.
        for (const char* day : days) test::tick(test::child<QCheckBox>(page, day));
        test::child<QComboBox>(page, "TriggerHour")->setCurrentText(QString::fromLatin1(hour));
        test::child<QComboBox>(page, "TriggerMinute")->setCurrentText(QString::fromLatin1(minute));
        test::clickButton(page, QStringLiteral("&Add"));
    }

    // Finds the button by its caption among the page's push buttons. If none matches, it records a
    // non-fatal failure and returns null.
    static QPushButton* dialUpButton(QWidget& page) {
        for (QPushButton* button : page.findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("RAS &setup")) return button;
        ADD_FAILURE() << "no dial-up button";
        return nullptr;
    }

    test::ScriptedPrompter prompter;
    test::FileKeyStore store;
    test::TestEditorContext context{store, prompter};
};

TEST_F(MailSchedulerTest, AnUnchangedOkLeavesEveryFileByteForByte) {
    EXPECT_TRUE(open([](MyPropertySheet& sheet) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Event Scheduling"));
        EXPECT_EQ(test::listEntries(sheet, "Triggers"),
                  (Entries{"Monday at 07:30 (7:30 AM)", "friday at 12:00 (12:00 PM)"}));
        // page(1) is read only after its tab has been opened.
        test::openTab(sheet, QStringLiteral("AntiVirus Updates"));
        EXPECT_EQ(test::listEntries(*sheet.page(1), "Triggers"),
                  (Entries{"Sunday at 03:00 (3:00 AM)"}));
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(store.readFile(fileid::kSchedule), kSchedule);
    EXPECT_EQ(store.readFile(fileid::kAntiVirusSchedule), kAvSchedule);
    EXPECT_EQ(store.readFile(fileid::kMain), kMain);
}

TEST_F(MailSchedulerTest, TriggerTimesAddedAndRemovedAreStoredInListOrder) {
    EXPECT_TRUE(open([](MyPropertySheet& sheet) {
        // Monday and Wednesday at 13:05 are appended after the two file triggers. The repeat Add
        // with the same ticks adds nothing, so friday is still item 1 when it is removed.
        addTimes(*sheet.page(0), {"Monday", "Wednesday"}, "13", "05");
        addTimes(*sheet.page(0), {}, "13", "05");  // the same days again: nothing new
        auto* list = test::child<QListWidget>(sheet, "Triggers");
        list->item(1)->setSelected(true);  // "friday at 12:00"
        test::clickButton(sheet, QStringLiteral("Remo&ve"));
        EXPECT_EQ(test::listEntries(sheet, "Triggers"),
                  (Entries{"Monday at 07:30 (7:30 AM)", "Monday at 13:05 (1:05 PM)",
                           "Wednesday at 13:05 (1:05 PM)"}));
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    // The keys are renumbered from Time0 in list order with no gap where friday was, and the
    // bracketed display time is not stored. [Settings] comes back unchanged.
    EXPECT_EQ(store.readFile(fileid::kSchedule),
              "[Settings]\r\nRouterWnd=5\r\nSimpleSchedule=0\r\nMinutesBetweenSessions=10\r\n"
              "MoreThan=1\r\nMessageCount=25\r\nOlderThan=0\r\nMinutesOld=15\r\n\r\n[Schedule]\r\n"
              "Time0=Monday at 07:30\r\nTime1=Monday at 13:05\r\nTime2=Wednesday at 13:05\r\n");
    EXPECT_EQ(store.readFile(fileid::kAntiVirusSchedule), kAvSchedule);
}

// C&lear all removes every Time key while [Settings] keeps RouterWnd=5. The "<absent>" default
// tells a missing key apart from an empty one.
TEST_F(MailSchedulerTest, ClearAllEmptiesTheScheduleSection) {
    EXPECT_TRUE(open([](MyPropertySheet& sheet) {
        test::clickButton(sheet, QStringLiteral("C&lear all"));
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    EXPECT_EQ(store.getString("Schedule", "Time0", "<absent>", 0, fileid::kSchedule), "<absent>");
    EXPECT_EQ(store.getString("Settings", "RouterWnd", "", 0, fileid::kSchedule), "5");
}

TEST_F(MailSchedulerTest, SwitchesAreStoredAsDigitsAndEmptyValuesCorrected) {
    EXPECT_TRUE(open([](MyPropertySheet& sheet) {
        // The fixture has SimpleSchedule=0, and with that the interval field opens disabled.
        EXPECT_FALSE(test::child<QLineEdit>(sheet, "MinutesBetweenSessions")->isEnabled());
        test::tick(test::child<QCheckBox>(sheet, "SimpleSchedule"));
        // Even with simple scheduling ticked, typing 0 here still stores 10, the file's value.
        test::retype(sheet, "MinutesBetweenSessions", QStringLiteral("0"));
        // A count of 0 clears MoreThan, as in the rules table, but the 0 itself is stored.
        test::retype(sheet, "MessageCount", QStringLiteral("0"));  // MoreThan stays ticked
        test::tick(test::child<QCheckBox>(sheet, "OlderThan"));
        // This one box writes RemoteAtInterval=1 to the schedule file and FastRemoteDelivery=Yes
        // to the main file. One file stores digits and the other stores Yes.
        test::tick(test::child<QCheckBox>(sheet, "FastRemoteDelivery"));
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    // The corrections above are made without any prompt.
    EXPECT_TRUE(prompter.shown.empty());
    const auto setting = [this](const char* key) {
        return store.getString("Settings", key, "<absent>", 0, fileid::kSchedule);
    };
    EXPECT_EQ(setting("SimpleSchedule"), "1");
    EXPECT_EQ(setting("MinutesBetweenSessions"), "10");
    EXPECT_EQ(setting("MoreThan"), "0");
    EXPECT_EQ(setting("MessageCount"), "0");
    EXPECT_EQ(setting("OlderThan"), "1");
    EXPECT_EQ(setting("RemoteAtInterval"), "1");
    EXPECT_EQ(store.getString("Advanced", "FastRemoteDelivery", "", 0, fileid::kMain), "Yes");
    EXPECT_EQ(store.getString("Advanced", "FastLocalDelivery", "", 0, fileid::kMain), "Yes");
}

// The first OK is answered No: the sheet stays open and the file is unchanged. The second OK is
// answered Yes: the sheet closes after writing the week.
TEST_F(MailSchedulerTest, SimpleSchedulingWithoutTriggersOffersTheDefaultWeek) {
    store.writeFile(fileid::kSchedule, "[Settings]\r\nSimpleSchedule=1\r\n");
    prompter.answers = {false, true};
    EXPECT_TRUE(open([this](MyPropertySheet& sheet) {
        test::click(sheet, QDialogButtonBox::Ok);
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(store.readFile(fileid::kSchedule), "[Settings]\r\nSimpleSchedule=1\r\n");
        test::click(sheet, QDialogButtonBox::Ok);
        EXPECT_FALSE(sheet.isVisible());
    }));
    // The three prompts are the question on each OK plus the notice after Yes.
    ASSERT_EQ(prompter.shown.size(), 3u);
    EXPECT_EQ(prompter.shown[2].text, kDefaultTriggersNotice);
    const Entries days = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                          "Thursday", "Friday", "Saturday"};
    // The default week is seven triggers, Sunday to Saturday at 01:00, stored as Time0 to Time6;
    // Time7 must be absent.
    for (std::size_t i = 0; i < days.size(); ++i)
        EXPECT_EQ(store.getString("Schedule", "Time" + std::to_string(i), "", 0, fileid::kSchedule),
                  days[i] + " at 01:00");
    EXPECT_EQ(store.getString("Schedule", "Time7", "<absent>", 0, fileid::kSchedule), "<absent>");
}

// "Monday at 24:00" is listed without a bracketed time. OK is refused with triggerListFailure
// naming it. Once the entry is removed, OK closes the sheet and no Time key is left.
TEST_F(MailSchedulerTest, ABadTriggerFromTheFileKeepsTheSheetOpenUntilRemoved) {
    store.writeFile(fileid::kSchedule, "[Schedule]\r\nTime0=Monday at 24:00\r\n");
    EXPECT_TRUE(open([this](MyPropertySheet& sheet) {
        EXPECT_EQ(test::listEntries(sheet, "Triggers"), Entries{"Monday at 24:00"});
        test::click(sheet, QDialogButtonBox::Ok);
        EXPECT_TRUE(sheet.isVisible());
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text, triggerListFailure({"Monday at 24:00"}));
        test::child<QListWidget>(sheet, "Triggers")->item(0)->setSelected(true);
        test::clickButton(sheet, QStringLiteral("Remo&ve"));
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    EXPECT_EQ(store.getString("Schedule", "Time0", "<absent>", 0, fileid::kSchedule), "<absent>");
}

// The slider opens at the file's RouterWnd of 5 with a page step of 5. The caption is found by its
// prefix because the minutes part of its text changes.
TEST_F(MailSchedulerTest, TheIntervalCaptionFollowsTheSlider) {
    open([](MyPropertySheet& sheet) {
        auto* slider = test::child<QSlider>(sheet, "RouterWnd");
        EXPECT_EQ(slider->value(), 5);
        EXPECT_EQ(slider->pageStep(), 5);
        slider->setValue(12);
        QLabel* caption = nullptr;
        for (QLabel* label : sheet.page(0)->findChildren<QLabel*>())
            if (label->text().startsWith(QStringLiteral("Local/RAW"))) caption = label;
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(),
                  QStringLiteral("Local/RAW/system mail processing interval- 12 min"));
    });
}

// The caption shows the file's 90 even though the message allows only 1 to 60. OK is refused until
// the slider is moved, and 45 is then stored.
TEST_F(MailSchedulerTest, AnIntervalOutsideTheSliderIsRefusedUntilMoved) {
    store.writeFile(fileid::kSchedule, "[Settings]\r\nRouterWnd=90\r\n");
    EXPECT_TRUE(open([this](MyPropertySheet& sheet) {
        test::click(sheet, QDialogButtonBox::Ok);
        EXPECT_TRUE(sheet.isVisible());
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text,
                  "\"Local/RAW/system mail processing interval- 90 min\" takes a number from 1 to "
                  "60.\r\n\r\nClick 'Ok' to continue");
        test::child<QSlider>(sheet, "RouterWnd")->setValue(45);
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    EXPECT_EQ(store.getString("Settings", "RouterWnd", "", 0, fileid::kSchedule), "45");
}

// The first sheet opens with the fixture's main file, which has no RASInstalled key, and the
// button is disabled. After RASInstalled=Yes is written, a second sheet enables it, and one click
// runs cmd::RasDialup exactly once.
TEST_F(MailSchedulerTest, TheDialUpButtonOpensTheDialUpSheetWhereDialUpIsInstalled) {
    test::FakeCommands commands;
    context->commands = &commands;
    open([](MyPropertySheet& sheet) { EXPECT_FALSE(dialUpButton(*sheet.page(0))->isEnabled()); });
    store.writeFile(fileid::kMain, "[RASProfiles]\r\nRASInstalled=Yes\r\n");
    open([](MyPropertySheet& sheet) {
        ASSERT_TRUE(dialUpButton(*sheet.page(0))->isEnabled());
        test::clickButton(sheet, QStringLiteral("RAS &setup"));
    });
    EXPECT_EQ(commands.ran, std::vector<int>{cmd::RasDialup});
}

// Ticking UrgentUpdates stores 0 for a key the file lacked, added at the end of its [Settings].
// Thursday is appended as Time1, and the main schedule file is left byte for byte.
TEST_F(MailSchedulerTest, TheAntiVirusPageKeepsItsOwnFile) {
    EXPECT_TRUE(open([](MyPropertySheet& sheet) {
        test::openTab(sheet, QStringLiteral("AntiVirus Updates"));
        QWidget& page = *sheet.page(1);
        EXPECT_EQ(test::child<QSlider>(page, "RouterWnd")->value(), 60);
        test::tick(test::child<QCheckBox>(page, "UrgentUpdates"));
        addTimes(page, {"Thursday"}, "03", "00");
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    EXPECT_EQ(store.readFile(fileid::kSchedule), kSchedule);
    EXPECT_EQ(store.readFile(fileid::kAntiVirusSchedule),
              "[Settings]\r\nRouterWnd=60\r\nSimpleSchedule=1\r\nMinutesBetweenSessions=30\r\n"
              "UrgentUpdates=0\r\n\r\n[Schedule]\r\nTime0=Sunday at 03:00\r\n"
              "Time1=Thursday at 03:00\r\n");
}

}  // namespace
}  // namespace tv
