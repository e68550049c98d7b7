// The public folder editor through the main window over a download from the simulated server:
// an unchanged OK, folders added, renamed and removed with their keys, refusals, the settings
// page, and the mailing list editor's "&New" that opens it.
#include "editors/folders/public_folder_editor.h"

#include "common/strings.h"
#include "editors/folders/folder_checks.h"
#include "editors/folders/public_folder_page.h"
#include "editors/lists/list_editor.h"
#include "platform/file_names.h"
#include "platform/profile.h"
#include "shell/command_table.h"
#include "shell/my_property_sheet.h"
#include "shell/tool_pane.h"
#include "support/dir_snapshot.h"
#include "support/main_window_site.h"
#include "support/modal.h"
#include "support/sheet_clicks.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace tv {
namespace {

namespace fs = std::filesystem;

// Selects the tree node of that full name.
void select(MyPropertySheet& sheet, const char* name) {
    // Walks every item of the tree, nested ones included, and selects the first whose UserRole
    // data equals the full name exactly. With no match it records a non-fatal failure and the test
    // goes on.
    auto* tree = test::child<QTreeWidget>(sheet, "Folders");
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == QString::fromLatin1(name)) {
            tree->setCurrentItem(*it);
            return;
        }
    ADD_FAILURE() << "no folder " << name;
}

// Both fields are retyped before each press, so every call sets one identifier's rights; a refusal
// shows up as a prompter message.
void setRights(MyPropertySheet& sheet, const char* identifier, const char* rights) {
    test::retype(sheet, "AccessIdentifier", QString::fromLatin1(identifier));
    test::retype(sheet, "AccessRights", QString::fromLatin1(rights));
    test::clickButton(sheet, QStringLiteral("Set ri&ghts"));
}

class PublicFolderEditorTest : public test::MainWindowSite {
  protected:
    void SetUp() override {
        // The window is opened with just the two commands these tests run, public folders and list
        // editing.
        open({{cmd::PublicFolders, openPublicFolders}, {cmd::EditList, openEditList}});
    }
    bool edit(std::function<void(MyPropertySheet&)> act) {
        // The handler is installed before the command runs so that it acts on the sheet once that
        // opens. The result is true only when the command succeeds and the handler has run.
        test::WhileModal<MyPropertySheet> inside(std::move(act));
        return window->runCommand(cmd::PublicFolders) && inside.done();
    }
    std::string key(const char* section, const char* name, const char* file = "PubFolders.dat") {
        // The profile cache is cleared before each read so that values the editor wrote since an
        // earlier read are seen; (none) marks a missing key.
        profile::clearCache();
        return profile::getString(work(file), section, name, "(none)");
    }
};

TEST_F(PublicFolderEditorTest, AnUnchangedOkOnEveryFolderAndPageKeepsEveryFile) {
    const auto before = test::snapshotDir(home / "TVCFGWRK");
    // Selecting each folder in turn and visiting Settings without editing, then pressing OK, must
    // leave every file in the working folder as it was and show no message.
    EXPECT_TRUE(edit([](MyPropertySheet& sheet) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Public Folders"));
        for (const char* folder : {"Announcements", "Support"}) select(sheet, folder);
        EXPECT_EQ(test::child<QLineEdit>(sheet, "Description")->text(),
                  QStringLiteral("Customer support archive"));
        EXPECT_EQ(test::listEntries(sheet, "Submission"),
                  std::vector<std::string>{"support-archive@example.test"});
        test::openTab(sheet, QStringLiteral("Settings"));
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    EXPECT_EQ(test::snapshotDir(home / "TVCFGWRK"), before);
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(PublicFolderEditorTest, FoldersAreAddedRenamedAndRemovedWithTheirKeys) {
    prompter.answers = {true};  // remove "Support"
    EXPECT_TRUE(edit([](MyPropertySheet& sheet) {
        select(sheet, "Announcements");
        EXPECT_EQ(test::child<QLineEdit>(sheet, "FolderName")->text(),
                  QStringLiteral("Announcements"));
        // Typing a nested name before Add makes Announcements/2026 a child of Announcements.
        test::retype(sheet, "FolderName", QStringLiteral("Announcements/2026"));
        test::clickButton(sheet, QStringLiteral("&Add"));
        test::retype(sheet, "Description", QStringLiteral("This year"));
        setRights(sheet, "anyone", "lr");
        setRights(sheet, "staff@example.test", "lrsw");
        setRights(sheet, "ANYONE", "lrs");  // the identifier listed gets these rights
        test::retype(sheet, "SubmissionNew", QStringLiteral("year@example.test"));
        test::clickButton(sheet, QStringLiteral("Add addre&ss"));

        select(sheet, "Announcements");
        test::retype(sheet, "FolderName", QStringLiteral("News"));
        test::clickButton(sheet, QStringLiteral("&Rename"));
        select(sheet, "Support");
        test::clickButton(sheet, QStringLiteral("Remo&ve"));
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    // The removal question is the last message shown, and it names the folder first.
    EXPECT_EQ(prompter.shown.back().text,
              "Support\r\n\r\nRemove this folder and every folder below it?");
    EXPECT_EQ(key("Announcements", "Description"), "(none)");
    EXPECT_EQ(key("Support", "Description"), "(none)");
    EXPECT_EQ(key("News", "Description"), "Company announcements");
    EXPECT_EQ(key("News", "Owner"), "admin@example.test");
    EXPECT_EQ(key("News/2026", "Description"), "This year");
    // The child keeps the directory it was given under its old parent's name; renaming changes
    // keys, not the path.
    EXPECT_EQ(key("News/2026", "Path"), "C:\\TERVANE\\PublicFolders\\Announcements\\2026\\");
    // Access entries are numbered in the order first set. ANYONE replaced the rights of the
    // existing anyone entry while keeping its spelling and place, so staff stays second.
    EXPECT_EQ(key("News/2026", "Access0"), "anyone lrs");
    EXPECT_EQ(key("News/2026", "Access1"), "staff@example.test lrsw");
    const char* main = "Tervane.ini";
    EXPECT_EQ(key("Submission Addresses", "announce@example.test", main), "News");
    EXPECT_EQ(key("Submission Addresses", "year@example.test", main), "News/2026");
    // Removing Support also removed its submission address.
    EXPECT_EQ(key("Submission Addresses", "support-archive@example.test", main), "(none)");
    EXPECT_TRUE(window->changesNotUploaded());
}

TEST_F(PublicFolderEditorTest, RefusedNamesRightsAndAddressesChangeNothing) {
    const auto before = test::snapshotDir(home / "TVCFGWRK");
    // Each attempt is refused with one message and changes nothing. The name support clashes with
    // Support despite the letter case, and the other four names are illegal. The three rights
    // strings and the identifier with a space are refused, and both addresses are refused, the
    // second because Announcements already uses it. The Settings default rights are refused only
    // at OK, which keeps the sheet open until reject closes it.
    EXPECT_TRUE(edit([](MyPropertySheet& sheet) {
        for (const char* name : {"support", "Support/../x", "a]b", "News, old", "/News"}) {
            test::retype(sheet, "FolderName", QString::fromLatin1(name));
            test::clickButton(sheet, QStringLiteral("&Add"));
        }
        select(sheet, "Support");
        for (const char* rights : {"lrz", "lrl", ""}) setRights(sheet, "anyone", rights);
        setRights(sheet, "two words", "lr");
        for (const char* address : {"not an address", "announce@example.test"}) {
            test::retype(sheet, "SubmissionNew", QString::fromLatin1(address));
            test::clickButton(sheet, QStringLiteral("Add addre&ss"));
        }
        test::openTab(sheet, QStringLiteral("Settings"));
        test::retype(sheet, "DefaultAccessRights", QStringLiteral("lrswiq"));
        test::click(sheet, QDialogButtonBox::Ok);
        EXPECT_TRUE(sheet.isVisible());
        sheet.reject();
    }));
    std::vector<std::string> texts;
    for (const auto& shown : prompter.shown) texts.push_back(shown.text);
    const std::string illegal(kIllegalFolderName), rights(kIllegalRights);
    // The expected messages follow the attempts in order, twelve in all, the last one from OK on
    // Settings.
    EXPECT_EQ(texts,
              (std::vector<std::string>{
                  std::string(kFolderExists), illegal, illegal, illegal, illegal, rights, rights,
                  rights, std::string(kIllegalIdentifier), std::string(kNotASubmissionAddress),
                  std::string(kSubmissionAddressInUse), rights}));
    EXPECT_EQ(test::snapshotDir(home / "TVCFGWRK"), before);
    // Nothing is marked for upload because nothing was stored.
    EXPECT_FALSE(window->changesNotUploaded());
}

// "&New" on the list editor's Public Folder page opens the public folder editor; the folder made
// there is offered at once.
TEST_F(PublicFolderEditorTest, TheListEditorsNewOpensTheEditorAndOffersTheNewFolder) {
    std::string listName;
    // Picks a list whose file name does not start with Everyone@; when several qualify, the last
    // one listed wins.
    for (const std::string& name : baseNamesMatching(home / "TVCFGWRK", "*.grp"))
        if (!startsWithNoCase(name, "Everyone@")) listName = name;
    ASSERT_TRUE(window->toolPane().select(listName, cmd::EditList));
    test::WhileModal<MyPropertySheet> list([](MyPropertySheet& sheet) {
        test::openTab(sheet, QStringLiteral("Public Folder"));
        auto* use = test::child<QCheckBox>(sheet, "UsePublicFolder");
        if (!use->isChecked()) test::tick(use);
        // The inner handler is set up before &New is pressed so that it drives the nested public
        // folder editor when that opens.
        test::WhileModal<MyPropertySheet> folders([](MyPropertySheet& inner) {
            test::retype(inner, "FolderName", QStringLiteral("Events"));
            test::clickButton(inner, QStringLiteral("&Add"));
            test::click(inner, QDialogButtonBox::Ok);
        });
        test::clickButton(sheet, QStringLiteral("&New"));
        EXPECT_TRUE(folders.done());
        // The combo box must already list Events once the nested editor closes.
        test::choose(sheet, "PublicFolderName", "Events");
        test::click(sheet, QDialogButtonBox::Ok);
    });
    ASSERT_TRUE(window->runCommand(cmd::EditList));
    ASSERT_TRUE(list.done());
    EXPECT_EQ(key("Events", "Path"), "C:\\TERVANE\\PublicFolders\\Events\\");
    std::string text;
    std::ifstream in(findNoCase(home / "TVCFGWRK", listName + ".grp"), std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
    // The list file is checked for the raw line, with spaces around '=' and a CR LF ending.
    EXPECT_NE(text.find("PublicFolderName = Events\r\n"), std::string::npos);
}

}  // namespace
}  // namespace tv
