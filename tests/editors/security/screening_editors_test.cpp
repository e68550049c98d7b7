// The screening and suppression sheet: entries added under the chosen target, refused or
// removed, target options kept or discarded on the question when switching away, and what OK
// writes.
#include "editors/security/screening_editors.h"

#include "common/atomic_file.h"
#include "shell/my_property_sheet.h"
#include "store/file_ids.h"
#include "store/file_key_store.h"
#include "support/editor_context.h"
#include "support/modal.h"
#include "support/qt_application.h"
#include "support/scripted_prompter.h"
#include "support/sheet_clicks.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTabWidget>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tv {
namespace {

// Each section is a local IP, or All IPs, holding IPScreenN lines of "pattern,action", a default,
// and HostScreenN lines. In All IPs the default comes after the entry. The byte-for-byte test
// shows that this order survives an unchanged OK.
constexpr const char* kScreens =
    "[10.0.0.1]\r\nIPScreenDefault=Prevent\r\nIPScreen0=1.2.3.*,Allow\r\nIPScreen1=4.4.4.4,"
    "Prevent\r\n"
    "HostScreen0=*.example.net,Allow\r\n"
    "[All IPs]\r\nIPScreen0=9.9.9.9,Prevent\r\nIPScreenDefault=Allow\r\n";
constexpr const char* kDomains =
    "[sales.example.test]\r\nIP=10.0.0.2\r\nSuppress0=*@spam.example\r\nRefuseDuringSMTP=No\r\n";

class ScreeningEditorsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        store.writeFile(fileid::kMain,
                        "[Domain]\r\nDomainName=example.test\r\nDomainIP=10.0.0.1\r\n");
        store.writeFile(fileid::kDomains, kDomains);
        store.writeFile(fileid::kIPScreen, kScreens);
    }
    bool open(const std::function<void(MyPropertySheet&)>& act) {
        return test::whileOpen<MyPropertySheet>([&] { return openScreening(*context); }, act);
    }
    std::string file(int fileId) {
        std::string text;
        EXPECT_TRUE(readWholeFile(store.path(fileId), text));
        return text;
    }
    // Reads from the IP screening file unless another file is given. "<absent>" marks a missing
    // key.
    std::string key(const char* section, const char* name, int fileId = fileid::kIPScreen) {
        return store.getString(section, name, "<absent>", 0, fileId);
    }
    // Matches the exact label, mnemonic included, and only among visible buttons. The IP and
    // suppression pages both have "A&dd" and "&Remove". A missing button fails the test and
    // presses nothing.
    static void press(MyPropertySheet& sheet, const char* text) {
        for (QAbstractButton* button : sheet.findChildren<QAbstractButton*>())
            if (button->text() == QString::fromLatin1(text) && button->isVisible()) {
                button->click();
                return;
            }
        ADD_FAILURE() << "no button " << text;
    }
    static bool checked(MyPropertySheet& sheet, const char* text) {
        for (QAbstractButton* button : sheet.findChildren<QAbstractButton*>())
            if (button->text() == QString::fromLatin1(text) && button->isVisible())
                return button->isChecked();
        ADD_FAILURE() << "no button " << text;
        return false;
    }
    // The tree as lines: the root, each target indented once, its entries twice.
    static std::vector<std::string> tree(MyPropertySheet& sheet, const char* name) {
        std::vector<std::string> lines;
        const QAbstractItemModel* model = test::child<QTreeView>(sheet, name)->model();
        // Only the first root row is read. Targets are its children, and entries are theirs.
        const QModelIndex root = model->index(0, 0);
        lines.push_back(root.data().toString().toStdString());
        for (int t = 0; t < model->rowCount(root); ++t) {
            const QModelIndex target = model->index(t, 0, root);
            lines.push_back(" " + target.data().toString().toStdString());
            for (int e = 0; e < model->rowCount(target); ++e)
                lines.push_back("  " + model->index(e, 0, target).data().toString().toStdString());
        }
        return lines;
    }

    test::ScriptedPrompter prompter;
    test::FileKeyStore store;
    test::TestEditorContext context{store, prompter};
};

// Three tabs are checked by title and each is opened. OK with no change must leave both files byte
// for byte, including the out-of-order keys in All IPs.
TEST_F(ScreeningEditorsTest, AnUnchangedSheetClosedWithOkLeavesBothFilesByteForByte) {
    EXPECT_TRUE(open([](MyPropertySheet& sheet) {
        auto* tabs = sheet.findChild<QTabWidget*>();
        ASSERT_EQ(tabs->count(), 3);
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Security Settings"));
        const char* titles[] = {"Address Suppression", "IP Screening", "Host Screening"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(tabs->tabText(i), QString::fromLatin1(titles[i]));
            test::openTab(sheet, tabs->tabText(i));
        }
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    EXPECT_EQ(file(fileid::kIPScreen), kScreens);
    EXPECT_EQ(file(fileid::kDomains), kDomains);
}

TEST_F(ScreeningEditorsTest, IpEntriesGoUnderTheChosenTargetAndOptionsKeptOnYesAreWritten) {
    EXPECT_TRUE(open([this](MyPropertySheet& sheet) {
        test::openTab(sheet, QStringLiteral("IP Screening"));
        EXPECT_EQ(tree(sheet, "IPScreenTree"),
                  (std::vector<std::string>{"IP Addresses", " 10.0.0.1", "  1.2.3.*,Allow",
                                            "  4.4.4.4,Prevent", " 10.0.0.2", " All IPs",
                                            "  9.9.9.9,Prevent"}));
        EXPECT_TRUE(checked(sheet, "U&ndefined IPs can not connect to this local IP"));

        test::choose(sheet, "IPScreenTarget", "10.0.0.2");
        EXPECT_TRUE(checked(sheet, "&Undefined IPs can connect to this local IP"));
        press(sheet, "T&his remote IP can not connect");
        // The first add is taken with Prevent, chosen just above. The repeat is dropped without a
        // prompt. "192.168.0" is refused with one prompt.
        for (const char* typed : {"5.6.7.*", "5.6.7.*", "192.168.0"}) {
            test::retype(sheet, "IPScreenEntry", QString::fromLatin1(typed));
            press(sheet, "A&dd");
        }
        ASSERT_EQ(prompter.shown.size(), 1u);  // the duplicate passes silently
        // A refused entry stays in the box to be corrected.
        EXPECT_EQ(test::child<QLineEdit>(sheet, "IPScreenEntry")->text(), "192.168.0");
        press(sheet, "U&ndefined IPs can not connect to this local IP");

        // The answer is queued before the switch, because the switch itself asks whether to save
        // 10.0.0.2. Yes writes its entry and the Prevent default.
        prompter.answers = {true};
        test::choose(sheet, "IPScreenTarget", "10.0.0.1");
        ASSERT_EQ(prompter.shown.size(), 2u);
        EXPECT_EQ(prompter.shown[1].text,
                  "Do you want to save the changes you've made to 10.0.0.2 first?\r\n\r\nClick "
                  "'Yes' to save your changes\r\nClick 'No' to discard them.");

        // The second entry of the first target selected and removed.
        auto* view = test::child<QTreeView>(sheet, "IPScreenTree");
        const QModelIndex first = view->model()->index(0, 0, view->model()->index(0, 0));
        view->setCurrentIndex(view->model()->index(1, 0, first));
        press(sheet, "&Remove");

        test::choose(sheet, "IPScreenTarget", "All IPs");
        // All IPs has no selectable default, and after OK no IPScreenDefault is found in that
        // section.
        EXPECT_FALSE(test::child<QAbstractButton>(sheet, "IPScreenIPScreenDefault")->isEnabled());
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    EXPECT_EQ(key("10.0.0.1", "IPScreen0"), "1.2.3.*,Allow");
    EXPECT_EQ(key("10.0.0.1", "IPScreen1"), "<absent>");
    EXPECT_EQ(key("10.0.0.1", "IPScreenDefault"), "Prevent");
    // Removing an IP entry leaves the host entry in the same section untouched.
    EXPECT_EQ(key("10.0.0.1", "HostScreen0"), "*.example.net,Allow");
    EXPECT_EQ(key("10.0.0.2", "IPScreen0"), "5.6.7.*,Prevent");
    EXPECT_EQ(key("10.0.0.2", "IPScreen1"), "<absent>");
    EXPECT_EQ(key("10.0.0.2", "IPScreenDefault"), "Prevent");
    EXPECT_EQ(key("All IPs", "IPScreen0"), "9.9.9.9,Prevent");
    EXPECT_EQ(key("All IPs", "IPScreenDefault"), "<absent>");
}

// RefuseDuringSMTP=No shows sales.example.test unticked. Ticking Inform and answering No on the
// switch discards the tick, so on return the box reads from the file again. Removing the domain's
// only entry leaves no Suppress0 key, while its IP stays.
TEST_F(ScreeningEditorsTest, OptionsDiscardedOnNoAreReadAgainAndTheLastEntryRemovedLeavesNoKey) {
    EXPECT_TRUE(open([this](MyPropertySheet& sheet) {
        test::choose(sheet, "SuppressTarget", "sales.example.test");
        EXPECT_FALSE(checked(sheet, "R&efuse to accept mail during SMTP session"));
        press(sheet, "&Inform sender when their mail is rejected");
        prompter.answers = {false};
        test::choose(sheet, "SuppressTarget", "example.test");
        EXPECT_TRUE(checked(sheet, "R&efuse to accept mail during SMTP session"));
        test::choose(sheet, "SuppressTarget", "sales.example.test");
        EXPECT_FALSE(checked(sheet, "&Inform sender when their mail is rejected"));

        auto* view = test::child<QTreeView>(sheet, "SuppressTree");
        // Row 1 under the root is sales.example.test, and its row 0 is its one entry,
        // *@spam.example.
        const QModelIndex sales = view->model()->index(1, 0, view->model()->index(0, 0));
        view->setCurrentIndex(view->model()->index(0, 0, sales));
        press(sheet, "&Remove");
        // The text is typed before All Domains is chosen. Its arrival under All Domains shows that
        // the box keeps its text across a target switch.
        test::retype(sheet, "SuppressEntry", QStringLiteral("*@junk.example"));
        test::choose(sheet, "SuppressTarget", "All Domains");
        press(sheet, "A&dd");
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    EXPECT_EQ(key("sales.example.test", "Suppress0", fileid::kDomains), "<absent>");
    EXPECT_EQ(key("sales.example.test", "InformSuppressedAddresses", fileid::kDomains), "<absent>");
    EXPECT_EQ(key("sales.example.test", "IP", fileid::kDomains), "10.0.0.2");
    EXPECT_EQ(key("All Domains", "Suppress0", fileid::kDomains), "*@junk.example");
    // Changes on the suppression page leave the screening file untouched.
    EXPECT_EQ(file(fileid::kIPScreen), kScreens);
}

}  // namespace
}  // namespace tv
