// "Secondary Domains": the checks of an entry as a table, and the dialog's main paths with
// clicks and typing over the sample site.
#include "editors/domains/domain_list_editor.h"

#include "editors/accounts/account_site.h"
#include "editors/rules/alias_file.h"
#include "platform/profile.h"
#include "shell/page_dialog.h"
#include "store/file_ids.h"
#include "store/settings.h"
#include "support/modal.h"
#include "support/qt_application.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tv {
namespace {

namespace fs = std::filesystem;

class DomainListTest : public test::AccountEditorSite {
  protected:
    void SetUp() override {
        AccountEditorSite::SetUp();
        // Adds lan.test as a LAN domain in the main file so that the checks can refuse it as in
        // use.
        ASSERT_TRUE(keys_.setString("LanDomain", "Domain0", "lan.test", fileid::kMain));
    }
    // Reads one key of a domain's section in the domains file, giving '<absent>' when it is
    // missing, so a removed section can be told from an empty value.
    std::string domainKey(const std::string& domain, const char* key) {
        return keys_.getString(domain, key, "<absent>", 0, fileid::kDomains);
    }
};

TEST_F(DomainListTest, EntriesAreCheckedInTheDialogsOrder) {
    const std::vector<TableRow> rows = {
        {"sales.example.test", "192.0.2.11", "No", "0", "90", "0", "No"},
        {"support.example.test", "192.0.2.12", "Yes", "365", "0", "30", "Yes"},
        {"pending.test", "192.0.2.13", "No", "0", "0", "0", "No"}};  // added, not yet saved
    struct Case {
        TableRow entry;
        // Index in rows of the row being replaced; empty when adding.
        std::optional<std::size_t> replaced;
        std::string refusal;  // empty: accepted
        // The row expected back when the entry is accepted.
        TableRow accepted = {};
    };
    const std::string inUse(kDomainInUse);
    // A name the site already uses is refused with kDomainInUse in any letters, whether it is the
    // primary, a gateway, a saved secondary or the LAN domain. A name found only in the dialog's
    // rows gets kDomainListed. Only the replaced row's own name is exempt: putting
    // support.example.test over row 0 is still in use, and putting pending.test over row 1 is
    // still listed.
    const Case cases[] = {
        {{"new.test", "", "No", "", "7", "", "Yes"},
         {},
         "",
         {"new.test", "192.0.2.10", "No", "0", "7", "0", "Yes"}},
        {{"new.test", "1.2.3", "No", "0", "0", "0", "No"}, {}, std::string(kInvalidIp)},
        {{"", "1.2.3", "No", "0", "0", "0", "No"}, {}, std::string(kInvalidIp)},
        {{"", "1.2.3.4", "No", "0", "0", "0", "No"}, {}, std::string(kEmptyDomainName)},
        {{"a@b.test", "1.2.3.4", "No", "0", "0", "0", "No"}, {}, std::string(kInvalidDomainName)},
        {{"a b.test", "1.2.3.4", "No", "0", "0", "0", "No"}, {}, std::string(kInvalidDomainName)},
        {{"../up", "1.2.3.4", "No", "0", "0", "0", "No"}, {}, std::string(kInvalidDomainName)},
        {{"a\\b", "1.2.3.4", "No", "0", "0", "0", "No"}, {}, std::string(kInvalidDomainName)},
        {{"Example.Test", "1.2.3.4", "No", "0", "0", "0", "No"}, {}, inUse},  // primary
        {{"PARTNER.test", "1.2.3.4", "No", "0", "0", "0", "No"}, {}, inUse},  // gateway
        {{"support.EXAMPLE.test", "1.2.3.4", "No", "0", "0", "0", "No"}, {}, inUse},
        {{"lan.test", "1.2.3.4", "No", "0", "0", "0", "No"}, {}, inUse},  // LAN domain
        {{"Pending.Test", "1.2.3.4", "No", "0", "0", "0", "No"}, {}, std::string(kDomainListed)},
        // Replacing a row under its own name in other letters checks no use.
        {{"Sales.Example.Test", "1.2.3.4", "Yes", "1", "2", "3", "Yes"},
         0,
         "",
         {"Sales.Example.Test", "1.2.3.4", "Yes", "1", "2", "3", "Yes"}},
        {{"support.example.test", "1.2.3.4", "No", "0", "0", "0", "No"}, 0, inUse},
        {{"pending.test", "1.2.3.4", "No", "0", "0", "0", "No"}, 1, std::string(kDomainListed)},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that a refusal is checked as the only message shown.
        prompter_.shown.clear();
        // The braces build the check's context from the store, the current rows and the replaced
        // index.
        const std::optional<TableRow> entry =
            checkDomainEntry(c.entry, {keys_, rows, c.replaced}, prompter_);
        if (c.refusal.empty()) {
            EXPECT_EQ(entry, c.accepted) << c.entry[0];
            EXPECT_TRUE(prompter_.shown.empty()) << c.entry[0];
        } else {
            EXPECT_FALSE(entry) << c.entry[0];
            ASSERT_EQ(prompter_.shown.size(), 1u) << c.entry[0];
            EXPECT_EQ(prompter_.shown[0].caption, kCaptionInformation);
            EXPECT_EQ(prompter_.shown[0].text, c.refusal) << c.entry[0];
        }
    }
}

// The dialog's controls, found by name or text.
struct Dialog {
    // A reference to the dialog shown to the WhileModal callback.
    PageDialog& dialog;
    QTreeView* list() { return dialog.findChild<QTreeView*>(QStringLiteral("DomainList")); }
    QLineEdit* field(const char* name) {
        return dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    // Matches the exact button text, including the '&' mnemonic. If no button matches, it records
    // a failure naming the text and returns null.
    QPushButton* button(const char* text) {
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            if (b->text() == QString::fromLatin1(text)) return b;
        ADD_FAILURE() << text;
        return nullptr;
    }
    // The label whose text begins "Secondary domain list", which carries the count, or an empty
    // string if there is none.
    QString title() {
        for (QLabel* label : dialog.findChildren<QLabel*>())
            if (label->text().startsWith(QStringLiteral("Secondary domain list")))
                return label->text();
        return {};
    }
    // Column 0 of every model row in display order, which the sorting test relies on.
    QStringList names() {
        QStringList shown;
        for (int i = 0; i < list()->model()->rowCount(); ++i)
            shown << list()->model()->index(i, 0).data().toString();
        return shown;
    }
    // Matches exact display text in column 0; -1 asks for every hit, and exactly one must be found
    // before it is made current.
    void select(const char* domain) {
        const QModelIndexList found =
            list()->model()->match(list()->model()->index(0, 0), Qt::DisplayRole,
                                   QString::fromLatin1(domain), -1, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << domain;
        list()->setCurrentIndex(found.front());
    }
    void ok() { dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click(); }
    void cancel() {
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    }
};

// The callback runs while the dialog is shown, before openDomainListEditor returns. The typed
// NEW.Test is listed as new.test, the count goes from 002 to 003, and the fields are emptied after
// Add. OK writes the section with the typed age and defaults for the rest, adds the listserv
// alias, and appends new.test to the domain choices.
TEST_F(DomainListTest, AddedDomainIsListedGetsItsAliasesAndIsWrittenOnOk) {
    // Shows that the callback ran; without it, the expectations inside could silently never run.
    bool opened = false;
    test::WhileModal<PageDialog> play([&](PageDialog& d) {
        Dialog dialog{d};
        opened = true;
        EXPECT_EQ(dialog.title(), QStringLiteral("Secondary domain list (002)"));
        QStringList names = dialog.names();
        names.sort();
        EXPECT_EQ(names, (QStringList{QStringLiteral("sales.example.test"),
                                      QStringLiteral("support.example.test")}));
        dialog.field("DomainName")->setText(QStringLiteral("NEW.Test"));
        dialog.field("MaxMessageAge")->setText(QStringLiteral("30"));
        dialog.button("&Add")->click();
        EXPECT_EQ(dialog.title(), QStringLiteral("Secondary domain list (003)"));
        EXPECT_TRUE(dialog.names().contains(QStringLiteral("new.test")));
        EXPECT_EQ(dialog.field("DomainName")->text(), QString()) << "the fields are emptied";
        dialog.ok();
    });
    // The return value tells whether files changed, as the later tests show.
    EXPECT_TRUE(openDomainListEditor(context_));
    ASSERT_TRUE(opened);
    EXPECT_EQ(domainKey("new.test", "IP"), "192.0.2.10");
    EXPECT_EQ(domainKey("new.test", "MaxMessageAge"), "30");
    EXPECT_EQ(domainKey("new.test", "MaxInactive"), "0");
    EXPECT_EQ(domainKey("new.test", "Bind"), "No");
    const auto aliases = readAliasFile(keys_);
    EXPECT_NE(std::find(aliases.begin(), aliases.end(), "listserv@new.test = Tervane@example.test"),
              aliases.end());
    EXPECT_EQ(choices_.choices(ChoiceList::Domains),
              (std::vector<std::string>{"example.test", "sales.example.test",
                                        "support.example.test", "new.test"}))
        << "the domain selectors offer it";
}

TEST_F(DomainListTest, RenamingAsksThenMovesTheDomainEvenIfTheDialogIsCancelled) {
    // The prompter hands out the queued answers in order; this one says yes to the rename.
    prompter_.answers = {true};
    test::WhileModal<PageDialog> play([&](PageDialog& d) {
        Dialog dialog{d};
        dialog.select("sales.example.test");
        EXPECT_EQ(dialog.field("IPAddress")->text(), QStringLiteral("192.0.2.11"));
        dialog.field("DomainName")->setText(QStringLiteral("Market.Test"));
        // Replace performs the rename at once, so the Cancel that follows cannot undo it. The
        // editor still reports changes, the account moves, and the section's MaxMessageAge of 90
        // is found under market.test.
        dialog.button("Re&place")->click();
        EXPECT_TRUE(dialog.names().contains(QStringLiteral("market.test")));
        dialog.cancel();
    });
    EXPECT_TRUE(openDomainListEditor(context_)) << "files changed";
    ASSERT_EQ(prompter_.shown.size(), 1u);
    EXPECT_EQ(prompter_.shown[0].text, kRenameQuestion);
    EXPECT_TRUE(exists("ann@market.test"));
    EXPECT_EQ(domainKey("market.test", "MaxMessageAge"), "90");
    EXPECT_EQ(domainKey("sales.example.test", "IP"), "<absent>");
}

// A replace whose name differs only in letters asks no question. The changed MaxInactive is still
// written, and the domain's accounts stay where they were.
TEST_F(DomainListTest, ReplacingUnderTheSameNameAsksNothing) {
    test::WhileModal<PageDialog> play([&](PageDialog& d) {
        Dialog dialog{d};
        dialog.select("support.example.test");
        dialog.field("DomainName")->setText(QStringLiteral("Support.Example.Test"));
        dialog.field("MaxInactive")->setText(QStringLiteral("12"));
        dialog.button("Re&place")->click();
        dialog.ok();
    });
    EXPECT_TRUE(openDomainListEditor(context_));
    EXPECT_TRUE(prompter_.shown.empty());
    EXPECT_EQ(domainKey("support.example.test", "MaxInactive"), "12");
    EXPECT_TRUE(exists("carol@support.example.test"));
}

TEST_F(DomainListTest, RemovingAsksAboutTheGroupWareFoldersWhenThereAreSome) {
    const fs::path tree = home_.path() / "public" / "sales.example.test.IMAP" / "Tasks.IMAP";
    fs::create_directories(tree);
    ASSERT_TRUE(Settings(keys_).set(Setting::DirectoriesPublicFolders,
                                    (home_.path() / "public").string() + "/"));
    // Yes to removing the domain, then no to deleting its group-ware folders. The second question
    // is asked only because sales.example.test has a tree under the public folder set just above.
    prompter_.answers = {true, false};
    test::WhileModal<PageDialog> play([&](PageDialog& d) {
        Dialog dialog{d};
        dialog.select("sales.example.test");
        dialog.button("&Remove")->click();
        EXPECT_EQ(dialog.names(), QStringList{QStringLiteral("support.example.test")});
        EXPECT_EQ(dialog.title(), QStringLiteral("Secondary domain list (001)"));
        dialog.ok();
    });
    EXPECT_TRUE(openDomainListEditor(context_));
    ASSERT_EQ(prompter_.shown.size(), 2u);
    EXPECT_EQ(prompter_.shown[0].text, domainRemovalQuestion("sales.example.test"));
    EXPECT_EQ(prompter_.shown[1].text, kGroupWareQuestion);
    EXPECT_FALSE(exists("ann@sales.example.test"));
    EXPECT_FALSE(fs::exists(work_ / "Announce@sales.example.test.grp"));
    // Answering no keeps the folders, while the account, the list file and the section are still
    // removed.
    EXPECT_TRUE(fs::exists(tree)) << "answered No";
    EXPECT_EQ(domainKey("sales.example.test", "IP"), "<absent>");
}

// The direction lives as long as the program, and each opening sorts by flipping it too.
TEST_F(DomainListTest, HeaderClicksFlipOneDirectionForEveryColumn) {
    // Two openings show that one direction is shared between dialogs. Each opening starts from
    // whatever order the dialog shows and expects the first click to reverse it.
    for (int opening = 0; opening < 2; ++opening) {
        test::WhileModal<PageDialog> play([&](PageDialog& d) {
            Dialog dialog{d};
            const QStringList opened = dialog.names();
            ASSERT_EQ(opened.size(), 2);
            const QStringList reversed = {opened[1], opened[0]};
            // Emitting sectionClicked directly stands for a click on the header.
            dialog.list()->header()->sectionClicked(0);
            EXPECT_EQ(dialog.names(), reversed);
            // The IP column sorts as the names do here: the one direction flips back.
            dialog.list()->header()->sectionClicked(1);
            EXPECT_EQ(dialog.names(), opened);
            dialog.cancel();
        });
        // Cancelling after nothing changed reports no change.
        EXPECT_FALSE(openDomainListEditor(context_));
    }
}

}  // namespace
}  // namespace tv
