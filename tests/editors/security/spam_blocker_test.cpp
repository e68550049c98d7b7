// "Spam Blocker": the host and cache lines and what a new entry becomes as tables of cases, and
// the three pages through the sheet with clicks.
#include "editors/security/spam_blocker_editor.h"

#include "editors/security/spam_blocker_cache.h"
#include "editors/security/spam_blocker_hosts.h"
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

// splitHostLine splits at the first comma and drops the space after it, keeping any later commas
// in the message. A host with no comma gets an empty message. A cache line gives the address and
// the number in brackets. Any other line comes back whole, with an empty second field.
TEST(SpamBlockerLines, HostAndCacheLinesSplitIntoTheirFields) {
    EXPECT_EQ(splitHostLine("bl.example.test, Blocked: $IP$, see list"),
              (Lines{"bl.example.test", "Blocked: $IP$, see list"}));
    EXPECT_EQ(splitHostLine("bl.example.test"), (Lines{"bl.example.test", ""}));
    EXPECT_EQ(splitCacheLine("10.1.2.3 for [15] more minutes."), (Lines{"10.1.2.3", "15"}));
    EXPECT_EQ(splitCacheLine("odd line"), (Lines{"odd line", ""}));
}

TEST(SpamBlockerLines, ANewHostOrCachedAddressBecomesOneLine) {
    struct Case {
        bool cache;
        Lines before;
        Lines typed;
        Lines after;
        std::string message;  // shown, or empty for none
    };
    const std::string badHost(kNotABlacklistHost);
    const std::string badAddress(kNotACacheAddress);
    const Lines cached = {"10.1.2.3 for [15] more minutes."};
    const Case cases[] = {
        {false, {}, {"bl.example.test", "Listed: $IP$"}, {"bl.example.test, Listed: $IP$"}, ""},
        {false, {}, {"bl.example.test", ""}, {"bl.example.test, "}, ""},
        {false, {}, {"", "Listed"}, {}, ""},
        {false, {}, {"bl example", "Listed"}, {}, badHost},
        {false, {}, {"bl.example.test,x", "Listed"}, {}, badHost},
        {true, {}, {"10.1.2.3", ""}, cached, ""},
        {true, {}, {"10.1.2.3", "0"}, cached, ""},
        {true, {}, {"10.1.2.3", "60"}, {"10.1.2.3 for [60] more minutes."}, ""},
        {true, cached, {"10.1.2.3", "15"}, cached, ""},
        {true, {}, {"", "15"}, {}, ""},
        {true, {}, {"10.1.2.*", "15"}, {}, badAddress},
        {true, {}, {"10.1.2.256", "15"}, {}, badAddress},
    };
    for (const Case& c : cases) {
        // The typed fields label each case, so a failure names the row that broke.
        SCOPED_TRACE(c.typed[0] + " / " + c.typed[1]);
        test::expectAdding(c.cache ? spamCacheListConfig() : spamHostListConfig(), c.before,
                           c.typed, c.after, c.message);
    }
}

class SpamBlockerTest : public ::testing::Test {
  protected:
    // Every open checks the sheet's title before handing the sheet to act.
    bool open(const std::function<void(MyPropertySheet&)>& act) {
        return test::whileOpen<MyPropertySheet>([&] { return openSpamBlocker(*context); },
                                                [&](MyPropertySheet& sheet) {
                                                    EXPECT_EQ(sheet.windowTitle(),
                                                              QStringLiteral("Spam Blocker"));
                                                    act(sheet);
                                                });
    }
    std::string file(int id) { return store.readFile(id); }
    // Reads a key from the SpamBlocker section of the main file, with "<absent>" standing for a
    // key not written.
    std::string stored(const char* key) {
        return store.getString("SpamBlocker", key, "<absent>", 0, fileid::kMain);
    }

    test::ScriptedPrompter prompter;
    test::FileKeyStore store;
    test::TestEditorContext context{store, prompter};
};

// The engine page reads ReceivedSMTPCount as 3 from the file and shows defaults for the rest. The
// exceptions dialog is handled before the button is clicked, because it runs modally inside that
// click; done() confirms the dialog appeared.
TEST_F(SpamBlockerTest, EnginePageSavesItsOptionsAndExceptionsAreWrittenAtOnce) {
    store.writeFile(fileid::kMain, "[SpamBlocker]\r\nReceivedSMTPCount=3\r\n");
    const bool changed = open([](MyPropertySheet& sheet) {
        EXPECT_EQ(test::child<QLineEdit>(sheet, "ReceivedSMTPCount")->text(), QStringLiteral("3"));
        EXPECT_EQ(test::child<QLineEdit>(sheet, "ReceivedSMTPSkipCount")->text(),
                  QStringLiteral("1"));
        EXPECT_TRUE(test::child<QCheckBox>(sheet, "ExemptRelayTrusts")->isChecked());
        test::tick(test::child<QCheckBox>(sheet, "EnableSpamBlocker"));
        test::WhileModal<PageDialog> exceptions([](PageDialog& inner) {
            EXPECT_EQ(inner.windowTitle(), QStringLiteral("Spam Blocker Exceptions"));
            EXPECT_TRUE(test::addEntry(inner, {"192.168.1.*"}));
            test::click(inner, QDialogButtonBox::Ok);
        });
        test::clickButton(sheet, QStringLiteral("E&xceptions"));
        EXPECT_TRUE(exceptions.done());
        // Cancel drops the EnableSpamBlocker tick. The exceptions list was already written by its
        // own Ok, with the header first, and open still reports a change.
        test::click(sheet, QDialogButtonBox::Cancel);
    });
    EXPECT_TRUE(changed) << "the exceptions were stored";
    EXPECT_EQ(file(fileid::kSpamExceptions),
              std::string(kSpamExceptionsFile.header) + "192.168.1.*\r\n");
    EXPECT_EQ(stored("EnableSpamBlocker"), "<absent>");

    // Ticking the option on this open and clicking Ok stores Yes. It also writes back the
    // ReceivedSMTPCount of 3 that was read.
    EXPECT_TRUE(open([](MyPropertySheet& sheet) {
        test::tick(test::child<QCheckBox>(sheet, "EnableSpamBlocker"));
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    EXPECT_EQ(stored("EnableSpamBlocker"), "Yes");
    EXPECT_EQ(stored("ReceivedSMTPCount"), "3");
}

// Rows show each host and its message joined by " | ". After an add and a removal, the file holds
// only the remaining entries in order: no header, no old comment, and the new host keeps its
// trailing ", ".
TEST_F(SpamBlockerTest, HostsAreAddedAndRemovedAndTheFileRewrittenWithoutHeader) {
    store.writeFile(fileid::kSpamBlock,
                    "# old notes\r\nbl.one.test, Listed by one\r\n"
                    "bl.two.test, Listed by two\r\n");
    EXPECT_TRUE(open([](MyPropertySheet& sheet) {
        test::openTab(sheet, QStringLiteral("Spam Blocker Hosts"));
        EXPECT_EQ(test::shownRows(sheet),
                  (Lines{"bl.one.test | Listed by one", "bl.two.test | Listed by two"}));
        EXPECT_TRUE(test::addEntry(sheet, {"bl.three.test", ""}));
        test::selectRows(sheet, {0});
        test::clickButton(sheet, QStringLiteral("&Remove"));
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    EXPECT_EQ(file(fileid::kSpamBlock), "bl.two.test, Listed by two\r\nbl.three.test, \r\n");
}

// With three entries cached and CacheMaxEntries at 3, an add is refused with no message. Raising
// the limit on the page takes effect at once, before Ok. Each Clear click asks, and
// prompter.answers answers the clicks in order: first No, then Yes.
TEST_F(SpamBlockerTest, AFullCacheTakesNoMoreAndClearEmptiesItOnYes) {
    std::string cache;
    for (int i = 0; i < 3; ++i)
        cache += "10.0.0." + std::to_string(i) + " for [15] more minutes.\r\n";
    store.writeFile(fileid::kSpamCache, cache);
    store.writeFile(fileid::kMain, "[SpamBlocker]\r\nCacheMaxEntries=3\r\n");
    prompter.answers = {false, true};
    EXPECT_TRUE(open([](MyPropertySheet& sheet) {
        test::openTab(sheet, QStringLiteral("Spam Blocker Caching"));
        auto* clear = test::child<QPushButton>(sheet, "ClearButton");
        EXPECT_TRUE(clear->isEnabled());
        EXPECT_FALSE(test::addEntry(sheet, {"10.0.0.9", ""})) << "full at 3";
        test::retype(sheet, "CacheMaxEntries", QStringLiteral("4"));
        EXPECT_TRUE(test::addEntry(sheet, {"10.0.0.9", ""}));
        EXPECT_EQ(test::shownRows(sheet).size(), 4u);
        clear->click();  // answered No
        EXPECT_EQ(test::shownRows(sheet).size(), 4u);
        clear->click();  // answered Yes
        EXPECT_TRUE(test::shownRows(sheet).empty());
        // Clear is disabled while the cache is empty and enabled again by the next add.
        EXPECT_FALSE(clear->isEnabled());
        EXPECT_TRUE(test::addEntry(sheet, {"10.0.0.7", ""}));
        EXPECT_TRUE(clear->isEnabled());
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].text, kClearCacheQuestion);
    EXPECT_EQ(prompter.shown[0].caption, kCaptionQuestion);
    // Only the entry added after clearing is saved, with the default 15 minutes.
    EXPECT_EQ(file(fileid::kSpamCache), "10.0.0.7 for [15] more minutes.\r\n");
    EXPECT_EQ(stored("CacheMaxEntries"), "4");
}

// The files use LF line ends, lowercase "yes", no space after the comma and a trailing blank line.
// Visiting both tabs and clicking Ok still leaves each file byte for byte, and no exceptions file
// is created.
TEST_F(SpamBlockerTest, AnUnchangedOkLeavesEveryFileByteForByte) {
    const std::string settings = "[SpamBlocker]\nEnableSpamBlocker=yes\nTimeToLive=20\n";
    const std::string hosts = "# mine\nbl.one.test,Listed\n";
    const std::string cache = "10.0.0.1 for [5] more minutes.\n\n";
    store.writeFile(fileid::kMain, settings);
    store.writeFile(fileid::kSpamBlock, hosts);
    store.writeFile(fileid::kSpamCache, cache);
    EXPECT_TRUE(open([](MyPropertySheet& sheet) {
        test::openTab(sheet, QStringLiteral("Spam Blocker Hosts"));
        test::openTab(sheet, QStringLiteral("Spam Blocker Caching"));
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    EXPECT_EQ(file(fileid::kMain), settings);
    EXPECT_EQ(file(fileid::kSpamBlock), hosts);
    EXPECT_EQ(file(fileid::kSpamCache), cache);
    EXPECT_FALSE(std::filesystem::exists(store.path(fileid::kSpamExceptions)));
}

}  // namespace
}  // namespace tv
