// "Queues" opened through its opener over small settings files: the host's counters shown and
// never edited, the queue directories and the log window's font stored, the queue commands sent
// to the main window.
#include "editors/queues/queues_sheet.h"

#include "shell/command_table.h"
#include "store/file_ids.h"
#include "store/file_key_store.h"
#include "support/editor_context.h"
#include "support/fake_commands.h"
#include "support/modal.h"
#include "support/qt_application.h"
#include "support/scripted_prompter.h"
#include "support/sheet_clicks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace tv {
namespace {

// Both queue directories already end in a backslash. MaxRouterLines appears only as a read-only
// field on the Logging tab.
constexpr const char* kMain =
    "[Directories]\r\nRemoteQ=C:\\TERVANE\\RemoteQ\\\r\nLocalQ=C:\\TERVANE\\LocalQ\\\r\n"
    "\r\n[LogWindow]\r\nDefFontFace=Courier\r\nDefFontHeight=9\r\n"
    "\r\n[Special]\r\nMaxRouterLines=800\r\n";
// This separate counts file has no Retry key, so the Retry counter shows empty.
constexpr const char* kCounts = "[QueueCounts]\r\nRemote=12\r\nLocal=3\r\nBad=2\r\n";
// LastReset has no '=', and the Statistics tab shows no LastReset field.
constexpr const char* kStatistics = "[Statistics]\r\nMessagesReceived=184220\r\nLastReset\r\n";

TEST(QueueRules, AQueueDirectoryEndsWithABackslashAndAnEmptyOneIsTheInstallations) {
    struct Case {
        std::string typed;
        std::string saved;
    };
    const Case cases[] = {
        {"D:\\Queues\\Remote", "D:\\Queues\\Remote\\"},
        {"D:\\Queues\\Remote\\", "D:\\Queues\\Remote\\"},
        {"", "C:\\TERVANE\\RemoteQ\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        BindingRecord record(queueBindings());
        record.setText("RemoteQ", c.typed);
        // LocalQ already ends in a backslash, to show the rule leaves such a value as typed.
        record.setText("LocalQ", "E:\\Local\\");
        test::ScriptedPrompter prompter;
        EXPECT_TRUE(queueRules(record, prompter));
        EXPECT_TRUE(prompter.shown.empty());
        EXPECT_EQ(record.text("RemoteQ"), c.saved);
        EXPECT_EQ(record.text("LocalQ"), "E:\\Local\\");
    }
}

// Every test starts with both the main file and the counts file. The context also gets the store's
// directory, which is where the statistics file is looked for.
class QueuesSheetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        store.writeFile(fileid::kMain, kMain);
        store.writeFile(fileid::kQueueCounts, kCounts);
    }
    bool open(const std::function<void(MyPropertySheet&)>& act) {
        return test::whileOpen<MyPropertySheet>([&] { return openQueues(*context); }, act);
    }
    std::string key(const char* section, const char* name) {
        return store.getString(section, name, "<absent>", 0, fileid::kMain);
    }

    test::ScriptedPrompter prompter;
    test::FileKeyStore store;
    test::TestEditorContext context{store, prompter, store.dir()};
};

TEST_F(QueuesSheetTest, TheHostsCountersCannotBeEditedAndAnUnchangedOkKeepsEveryFile) {
    // The statistics file is written straight into the store's directory. With it the Statistics
    // tab appears; without it, as in the next test, that tab is missing.
    std::ofstream(store.dir() / "TVSTATS.INI", std::ios::binary) << kStatistics;
    EXPECT_TRUE(open([](MyPropertySheet& sheet) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Queues"));
        EXPECT_EQ(test::tabTitles(sheet), (QStringList{"Queues", "Statistics", "Logging"}));
        // Without a main window there is nothing to send the queue commands to.
        for (const char* label : {"Process &local and remote queue", "Process &bad message queue",
                                  "Process re&try queue", "Retry &settings..."})
            for (QPushButton* button : sheet.findChildren<QPushButton*>())
                if (button->text() == QString::fromLatin1(label)) {
                    EXPECT_FALSE(button->isEnabled());
                }
        // Each counter is read-only, so typing 99 must leave the value loaded from kCounts, or
        // empty for Retry.
        const std::pair<const char*, const char*> shown[] = {
            {"Remote", "12"}, {"Local", "3"}, {"Retry", ""}, {"Bad", "2"}};
        for (const auto& [name, value] : shown) {
            auto* counter = test::child<QLineEdit>(sheet, name);
            EXPECT_TRUE(counter->isReadOnly()) << name;
            test::retype(sheet, name, QStringLiteral("99"));
            EXPECT_EQ(counter->text(), QString::fromLatin1(value)) << name;
        }
        test::openTab(sheet, QStringLiteral("Statistics"));
        auto* received = test::child<QLineEdit>(sheet, "MessagesReceived");
        EXPECT_EQ(received->text(), QStringLiteral("184220"));
        EXPECT_TRUE(received->isReadOnly());
        EXPECT_EQ(sheet.findChild<QLineEdit*>(QStringLiteral("LastReset")), nullptr);
        test::openTab(sheet, QStringLiteral("Logging"));
        EXPECT_EQ(test::child<QLineEdit>(sheet, "DefFontFace")->text(), QStringLiteral("Courier"));
        EXPECT_TRUE(test::child<QLineEdit>(sheet, "MaxRouterLines")->isReadOnly());
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    // Ok without edits must leave both files byte for byte as seeded.
    EXPECT_EQ(store.readFile(fileid::kMain), kMain);
    EXPECT_EQ(store.readFile(fileid::kQueueCounts), kCounts);
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(QueuesSheetTest, AnEditedQueueDirectoryAndTheLogFontReachTheSettingsFile) {
    EXPECT_TRUE(open([](MyPropertySheet& sheet) {
        EXPECT_EQ(test::tabTitles(sheet), (QStringList{"Queues", "Logging"}));  // no statistics
        // No trailing backslash is typed here; the saved value gains one.
        test::retype(sheet, "RemoteQ", QStringLiteral("D:\\Queues\\Remote"));
        test::openTab(sheet, QStringLiteral("Logging"));
        test::retype(sheet, "DefFontHeight", QStringLiteral("12"));
        test::retype(sheet, "DefFontFace", QStringLiteral("Lucida Console"));
        test::tick(test::child<QCheckBox>(sheet, "UseTahomaFont"));
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(key("Directories", "RemoteQ"), "D:\\Queues\\Remote\\");
    EXPECT_EQ(key("Directories", "LocalQ"), "C:\\TERVANE\\LocalQ\\");
    EXPECT_EQ(key("LogWindow", "DefFontHeight"), "12");
    EXPECT_EQ(key("LogWindow", "DefFontFace"), "Lucida Console");
    EXPECT_EQ(key("Special", "UseTahomaFont"), "Yes");
    // The read-only MaxRouterLines keeps its 800.
    EXPECT_EQ(key("Special", "MaxRouterLines"), "800");
    EXPECT_EQ(store.readFile(fileid::kQueueCounts), kCounts);
}

TEST_F(QueuesSheetTest, TheQueueButtonsSendTheirCommandsToTheMainWindow) {
    // FakeCommands records the id of each command sent. Setting it on the context is what enables
    // the queue buttons.
    test::FakeCommands commands;
    context->commands = &commands;
    // Sending commands stores nothing, so the Cancel makes the opener return false.
    EXPECT_FALSE(open([](MyPropertySheet& sheet) {
        for (const char* label : {"Process &local and remote queue", "Process &bad message queue",
                                  "Process re&try queue", "Retry &settings..."})
            test::clickButton(sheet, QString::fromLatin1(label));
        test::click(sheet, QDialogButtonBox::Cancel);
    }));
    // The ids arrive in click order. "Retry settings..." sends RetryQueue.
    EXPECT_EQ(commands.ran, (std::vector<int>{cmd::ProcessQueues, cmd::ProcessBad,
                                              cmd::ProcessRetry, cmd::RetryQueue}));
    EXPECT_EQ(store.readFile(fileid::kMain), kMain);
}

}  // namespace
}  // namespace tv
