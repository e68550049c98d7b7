// "DomainFetch Mail Collection" through its sheet: pages enabled by the engine switch, a change
// on every page stored on OK, routing rules composed and cleared, the address lists of the
// Foreign Mail page and an unchanged OK that leaves the file byte for byte.
#include "editors/collection/domain_fetch_sheet.h"

#include "common/scramble.h"
#include "editors/collection/domain_fetch_pages.h"
#include "editors/collection/routing_rules.h"
#include "editors/rules/unless_editor.h"
#include "shell/bound_page.h"
#include "shell/page_dialog.h"
#include "store/file_ids.h"
#include "store/file_key_store.h"
#include "support/binding_checks.h"
#include "support/editor_context.h"
#include "support/modal.h"
#include "support/qt_application.h"
#include "support/scripted_prompter.h"
#include "support/sheet_clicks.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace tv {
namespace {

// Drives the DomainFetch property sheet over a FileKeyStore that holds its settings files. kTabs
// lists the seven pages in the order the sheet must show them. kSite is a file with the engine on,
// a host, one routing rule and two parse headers. open() runs the sheet from openDomainFetch,
// calls back while it is shown, and returns what the sheet returns. stored() reads one DomainFetch
// key back, giving "<absent>" when it is missing. The tests act only through widgets found by
// object name or button text, and then check the files the sheet leaves behind.
constexpr const char* kTabs[] = {"Account",      "Parsing",       "Processing", "Routing Rules",
                                 "Foreign Mail", "Name Matching", "Security"};

// The one rule in kSite is numbered 0, so a rule added on the sheet is numbered 1.
const std::string kSite =
    "[DomainFetch]\r\nUseDomainFetch=Yes\r\nHostName=pop.isp.test\r\n\r\n"
    "[MailRouting]\r\n"
    "Rule0=[0] (RT=2) if address <is equal to> \"spam@example.test\" then don't deliver message "
    "to that address.\r\n\r\n"
    "[ParseHeaders]\r\nSection=Present\r\nHdr0=To:\r\nHdr1=Cc:\r\n";

class DomainFetchSheetTest : public ::testing::Test {
  protected:
    bool open(const std::function<void(MyPropertySheet&)>& whileOpen) {
        return test::whileOpen<MyPropertySheet>([&] { return openDomainFetch(*context); },
                                                whileOpen);
    }
    std::string stored(const char* key) {
        return store.getString("DomainFetch", key, "<absent>", 0, fileid::kDomainFetch);
    }
    static void type(MyPropertySheet& sheet, const char* box, const char* text) {
        test::retype(sheet, box, QString::fromLatin1(text));
    }
    static QWidget* page(MyPropertySheet& sheet, const char* tab) {
        // A page is found by its window title, not by its tab position.
        for (int i = 0; i < sheet.findChild<QTabWidget*>()->count(); ++i)
            if (sheet.page(i)->windowTitle() == QString::fromLatin1(tab)) return sheet.page(i);
        return nullptr;
    }

    test::ScriptedPrompter prompter;
    test::FileKeyStore store;
    test::TestEditorContext context{store, prompter};
};

TEST_F(DomainFetchSheetTest, PagesAfterTheAccountFollowTheEngineSwitchWhenShown) {
    store.writeFile(fileid::kDomainFetch, "[DomainFetch]\r\nUseDomainFetch=No\r\n");
    open([](MyPropertySheet& sheet) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("DomainFetch Mail Collection"));
        auto* tabs = sheet.findChild<QTabWidget*>();
        ASSERT_EQ(tabs->count(), static_cast<int>(std::size(kTabs)));
        for (int i = 0; i < tabs->count(); ++i) EXPECT_EQ(tabs->tabText(i), kTabs[i]);
        // With the engine off, fields on the Account page other than the switch are disabled too.
        EXPECT_FALSE(test::child<QLineEdit>(sheet, "HostName")->isEnabled());
        test::openTab(sheet, QStringLiteral("Parsing"));
        EXPECT_FALSE(page(sheet, "Parsing")->isEnabled());
        test::openTab(sheet, QStringLiteral("Account"));
        test::tick(test::child<QCheckBox>(sheet, "UseDomainFetch"));
        EXPECT_TRUE(test::child<QLineEdit>(sheet, "HostName")->isEnabled());
        for (const char* tab : kTabs) {
            test::openTab(sheet, QString::fromLatin1(tab));
            EXPECT_TRUE(page(sheet, tab)->isEnabled()) << tab;
        }
        // For every bound page, each binding in its table must have a placed widget, and the tab
        // order must follow the table.
        for (const BoundPage* bound : sheet.findChildren<BoundPage*>()) {
            SCOPED_TRACE(bound->windowTitle().toStdString());
            test::expectEveryBindingPlaced(*bound, bound->table());
            test::expectTabOrderFollowsTable(*bound, bound->table());
        }
    });
}

TEST_F(DomainFetchSheetTest, AChangeOnEveryPageIsStoredOnOk) {
    store.writeFile(fileid::kDomainFetch, kSite);
    const bool ok = open([this](MyPropertySheet& sheet) {
        type(sheet, "UserName", "collector");
        type(sheet, "Password", "pa,ss");
        // The comma in the password makes OK show one message and keeps the sheet open for the
        // corrections below.
        test::click(sheet, QDialogButtonBox::Ok);  // refused: the comma
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text, kCommaInLogon);
        type(sheet, "Password", "s3cret");
        // Radio buttons are named as "group:key", and each option is stored under its own key.
        test::child<QRadioButton>(sheet, "OverQuota:DeleteOverQuota")->click();

        test::openTab(sheet, QStringLiteral("Parsing"));
        EXPECT_EQ(test::listEntries(sheet, "ParseHeaders"),
                  (std::vector<std::string>{"To:", "Cc:"}));
        // The header is typed without a colon; it is stored as "Delivered-To:".
        type(sheet, "ParseHeadersNew", "Delivered-To");
        test::clickButton(sheet, QStringLiteral("&Add"));
        type(sheet, "SkipCount", "2");

        test::openTab(sheet, QStringLiteral("Processing"));
        type(sheet, "StripThisText", "isp-");

        test::openTab(sheet, QStringLiteral("Routing Rules"));
        type(sheet, "RuleText", "sales");
        // Adding a rule with no action chosen shows kNoRuleAction. That is the second and last
        // message this test expects.
        test::clickButton(sheet, QStringLiteral("Add r&ule"));  // no action chosen
        EXPECT_EQ(prompter.shown.back().text, kNoRuleAction);
        // Button 2 of the comparison group is "contains", matching comparison code 2 in
        // composeRule.
        test::child<QWidget>(sheet, "RuleComparison")
            ->findChild<QButtonGroup*>()
            ->button(2)
            ->click();
        // Action index 0 is "send message to", which gives RT=1.
        test::child<QComboBox>(sheet, "RuleAction")->setCurrentIndex(0);
        type(sheet, "RuleRecipients", "ann@example.test, bob@example.test");
        test::clickButton(sheet, QStringLiteral("Add r&ule"));

        test::openTab(sheet, QStringLiteral("Foreign Mail"));
        test::child<QRadioButton>(sheet, "ForeignMail:DeliverRemoteMail")->click();
        test::openTab(sheet, QStringLiteral("Name Matching"));
        test::tick(test::child<QCheckBox>(sheet, "RealNameMatch"));
        test::openTab(sheet, QStringLiteral("Security"));
        test::tick(test::child<QCheckBox>(sheet, "SaveMessages"));
        type(sheet, "SavePath", "D:\\Collected\\");
        test::click(sheet, QDialogButtonBox::Ok);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(prompter.shown.size(), 2u);
    // The logon and password are stored scrambled, not as typed.
    EXPECT_EQ(stored("UserName"), scramble("collector"));
    EXPECT_EQ(stored("Password"), scramble("s3cret"));
    // Choosing one over-quota option stores Yes for its key and No for the other option's key.
    EXPECT_EQ(stored("DeleteOverQuota"), "Yes");
    EXPECT_EQ(stored("ForwardOverQuota"), "No");
    EXPECT_EQ(stored("SkipCount"), "2");
    EXPECT_EQ(stored("StripThisText"), "isp-");
    EXPECT_EQ(stored("DeliverRemoteMail"), "Yes");
    EXPECT_EQ(stored("DeleteRemoteMail"), "No");
    EXPECT_EQ(stored("RealNameMatch"), "Yes");
    EXPECT_EQ(stored("SaveMessages"), "Yes");
    EXPECT_EQ(stored("SavePath"), "D:\\Collected\\");
    // The new rule is appended after the existing one and numbered 1.
    EXPECT_EQ(kRoutingRules.read(store),
              (std::vector<std::string>{
                  "[0] (RT=2) if address <is equal to> \"spam@example.test\" then don't deliver "
                  "message to that address.",
                  "[1] (RT=1) if address <contains> \"sales\" then send message to "
                  "{ann@example.test, bob@example.test}."}));
    EXPECT_EQ(store.getNumbered("ParseHeaders", "Hdr", 0, 0, fileid::kDomainFetch),
              (std::vector<std::string>{"To:", "Cc:", "Delivered-To:"}));
}

// A removal renumbers nothing; "&Clear all" empties the list only when the answer is Yes.
TEST_F(DomainFetchSheetTest, RulesAreRemovedOneByOneOrAllAfterTheQuestion) {
    // The rule numbers 0, 5 and 6 are not consecutive, so any renumbering would show.
    store.writeFile(fileid::kDomainFetch,
                    "[DomainFetch]\r\nUseDomainFetch=Yes\r\n[MailRouting]\r\n"
                    "Rule0=[0] first\r\nRule1=[5] second\r\nRule2=[6] third\r\n");
    EXPECT_TRUE(open([](MyPropertySheet& sheet) {
        test::openTab(sheet, QStringLiteral("Routing Rules"));
        auto* rules = test::child<QTreeView>(sheet, "Rules");
        ASSERT_EQ(rules->model()->rowCount(), 3);
        // Row 1 is "[5] second".
        rules->selectionModel()->select(
            rules->model()->index(1, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        test::clickButton(sheet, QStringLiteral("&Remove"));
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    // The remaining rules keep their numbers 0 and 6.
    EXPECT_EQ(kRoutingRules.read(store), (std::vector<std::string>{"[0] first", "[6] third"}));

    EXPECT_TRUE(open([this](MyPropertySheet& sheet) {
        test::openTab(sheet, QStringLiteral("Routing Rules"));
        auto* rules = test::child<QTreeView>(sheet, "Rules");
        // The first "Clear all" is answered No and keeps both rows; the second is answered Yes and
        // empties the list.
        prompter.answers = {false, true};
        test::clickButton(sheet, QStringLiteral("&Clear all"));
        EXPECT_EQ(rules->model()->rowCount(), 2);
        test::clickButton(sheet, QStringLiteral("&Clear all"));
        EXPECT_EQ(rules->model()->rowCount(), 0);
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[1].text, kClearRulesQuestion);
    EXPECT_TRUE(kRoutingRules.read(store).empty());
}

TEST_F(DomainFetchSheetTest, AnUnchangedOkLeavesTheFileByteForByte) {
    store.writeFile(fileid::kDomainFetch, kSite);
    EXPECT_TRUE(open([](MyPropertySheet& sheet) {
        // Every page is visited before OK, so even pages that were shown must not rewrite the
        // file.
        for (const char* tab : kTabs) test::openTab(sheet, QString::fromLatin1(tab));
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    EXPECT_EQ(store.readFile(fileid::kDomainFetch), kSite);
}

TEST_F(DomainFetchSheetTest, EachForeignMailButtonEditsItsOwnAddressList) {
    struct Case {
        const char* button;
        int fileId;
        const char* address;
        const char* beside;  // the choice the list qualifies
    };
    // Each button text has its own accelerator letter. Each list lives in its own file, pre-filled
    // with one address.
    const Case cases[] = {
        {"E&xclude...", fileid::kForwardUnless, "summary@example.test", "ForwardRemoteMail"},
        {"&Unless...", fileid::kDeliverUnless, "deliver@example.test", "DeliverRemoteMail"},
        {"U&nless...", fileid::kDownloadUnless, "keep@example.test", "DeleteRemoteMail"}};
    store.writeFile(fileid::kDomainFetch, kSite);
    for (const Case& c : cases) store.writeFile(c.fileId, std::string(c.address) + "\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The list dialog must show the pre-written address in its first row, and is then
        // cancelled.
        test::WhileModal<PageDialog> list([&](PageDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Unless..."));
            auto* view = dialog.findChild<QAbstractItemView*>();
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->model()->index(0, 0).data().toString(), QString::fromLatin1(c.address));
            dialog.reject();
        });
        open([&](MyPropertySheet& sheet) {
            test::openTab(sheet, QStringLiteral("Foreign Mail"));
            auto* radio =
                test::child<QRadioButton>(sheet, ("ForeignMail:" + std::string(c.beside)).c_str());
            int besideIt = 0;
            // Exactly one button with this text must share the radio's parent widget, placing each
            // list button beside the choice it qualifies.
            for (const QPushButton* button : radio->parentWidget()->findChildren<QPushButton*>())
                besideIt += button->text() == QString::fromLatin1(c.button) ? 1 : 0;
            EXPECT_EQ(besideIt, 1);
            test::clickButton(sheet, QString::fromLatin1(c.button));
            test::click(sheet, QDialogButtonBox::Cancel);
        });
        EXPECT_TRUE(list.done());
    }
}

TEST_F(DomainFetchSheetTest, ExtraHostsOpensItsFileForEditing) {
    // VISUAL is set to "cp -t <store>/seen", so opening a file for editing copies it into "seen",
    // where the test can see which file was opened.
    ASSERT_EQ(setenv("VISUAL", ("cp -t " + store.dir().string() + "/seen").c_str(), 1), 0);
    std::filesystem::create_directory(store.dir() / "seen");
    store.writeFile(fileid::kDomainFetchExtra, "pop2.isp.test\r\n");
    open([](MyPropertySheet& sheet) { test::clickButton(sheet, QStringLiteral("E&xtra hosts")); });
    // VISUAL is removed once the sheet has closed, so later tests do not inherit it.
    unsetenv("VISUAL");
    const auto opened = store.dir() / "seen" / "DfetchXtra.dat";
    // The copy is made by a separate process, so the test waits up to 200 × 10 ms, about 2
    // seconds, for it to appear.
    for (int i = 0; i < 200 && !std::filesystem::exists(opened); ++i) QTest::qWait(10);
    EXPECT_TRUE(std::filesystem::exists(opened));
    EXPECT_TRUE(prompter.shown.empty());
}

}  // namespace
}  // namespace tv
