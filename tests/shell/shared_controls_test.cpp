/*
 * Tests four shared shell controls without a server. These are whole-entry text selection in
 * MyComboBox, the list picker filled through a TvListApi of function pointers, group list names
 * and deletion over .grp files in a temporary directory, and the contents of WarningDialog.
 */
#include "shell/group_list.h"
#include "shell/list_picker.h"
#include "shell/my_combo_box.h"
#include "shell/warning_dialog.h"

#include "support/qt_application.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace tv {
namespace {

namespace fs = std::filesystem;

TEST(MyComboBoxTest, SelectTextMatchesWholeEntriesIgnoringCase) {
    MyComboBox combo;
    combo.addItems({QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("Beta two")});
    combo.setCurrentIndex(0);
    struct Case {
        const char* text;
        int index;
        int selected;
    };
    // The cases run in order on one combo. A miss such as "Bet" or "" returns -1 and keeps the
    // selection left by the case before it, index 2.
    const Case cases[] = {
        {"BETA", 1, 1}, {"beta two", 2, 2}, {"Bet", -1, 2}, {"", -1, 2}, {"alpha", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(combo.selectText(c.text), c.index);
        EXPECT_EQ(combo.currentIndex(), c.selected);
    }
}

// What the list library of ListPickerTest holds.
std::vector<std::string> heldLists;

// Fills as the list library does: a name only with room for the end mark after it.
int heldListNames(char* buffer, int size) {
    // One byte is kept for the end mark, and each name takes TVLIST_NAME_SIZE bytes. For a size of
    // 3*TVLIST_NAME_SIZE+1, room is 3.
    const std::size_t room = (static_cast<std::size_t>(size) - 1) / TVLIST_NAME_SIZE;
    std::size_t i = 0;
    for (; i < heldLists.size() && i < room; ++i)
        std::strncpy(buffer + i * TVLIST_NAME_SIZE, heldLists[i].c_str(), TVLIST_NAME_SIZE);
    // An empty name after the last copied one ends the list.
    buffer[i * TVLIST_NAME_SIZE] = '\0';
    return static_cast<int>(i);
}

// Names whose part before "@" is Everyone or MasterEveryone, in any case and on any domain, are
// left out, while everyone-else is kept. The Latin-1 byte in the last name comes back as é.
TEST(ListPickerTest, FillsFromTheListLibraryWithoutTheEveryoneLists) {
    heldLists = {"sales@example.test",          "Everyone@example.test",
                 "masterEVERYONE@example.test", "everyone-else@example.test",
                 "MasterEveryone@other.test",   std::string(TVLIST_NAME_SIZE - 1, 'w'),
                 "Caf\xe9@example.test"};
    TvListApi lists;
    // A default TvListApi has no functions set, which the picker treats as a library that is not
    // loaded.
    EXPECT_TRUE(listPickerEntries(lists).isEmpty());  // not loaded

    // A lambda with no captures converts to the plain function pointer that the API holds.
    lists.TV_ListGetCount = [] { return static_cast<int>(heldLists.size()); };
    lists.TV_ListGetNames = heldListNames;
    EXPECT_EQ(listPickerEntries(lists),
              (QStringList{QStringLiteral("sales@example.test"),
                           QStringLiteral("everyone-else@example.test"),
                           QString(TVLIST_NAME_SIZE - 1, QLatin1Char('w')),
                           QString::fromUtf8("Caf\u00e9@example.test")}));
    // A count of zero gives an empty picker again.
    heldLists.clear();
    EXPECT_TRUE(listPickerEntries(lists).isEmpty());
}

// The directory mixes .grp and .GRP files with notes.txt, old.grp.bak and a directory named
// folder.grp. Only the first two are expected to count as lists.
class GroupListTest : public ::testing::Test {
  protected:
    GroupListTest() {
        std::string pattern = ::testing::TempDir() + "grouplist.XXXXXX";
        // mkdtemp fills in the X's in place and returns that same buffer.
        dir = mkdtemp(pattern.data());
        for (const char* name : {"sales@example.test.grp", "Board.GRP", "notes.txt", "old.grp.bak"})
            std::ofstream(dir / name) << "member\r\n";
        fs::create_directory(dir / "folder.grp");
    }
    ~GroupListTest() override { fs::remove_all(dir); }

    fs::path dir;
};

TEST_F(GroupListTest, NamesEveryGrpFileCutAtItsLastDot) {
    // Names are cut at the last dot only, so the dots inside an address stay. A missing directory
    // gives no names rather than an error.
    EXPECT_EQ(groupListNames(dir), (std::vector<std::string>{"Board", "sales@example.test"}));
    EXPECT_TRUE(groupListNames(dir / "missing").empty());
}

TEST_F(GroupListTest, DeleteRemovesTheEntryAndTheFileMatchedIgnoringCase) {
    TGroupList list(dir);
    list.refill();
    ASSERT_EQ(list.count(), 2);
    // "BOARD" finds Board.GRP even though its case matches neither the entry text nor the file
    // name.
    list.deleteList("BOARD");
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("sales@example.test"));
    EXPECT_FALSE(fs::exists(dir / "Board.GRP"));
    EXPECT_TRUE(fs::exists(dir / "sales@example.test.grp"));
    // The result is false when no file matches the name.
    EXPECT_FALSE(deleteGroupFile(dir, "nothing"));
}

// A name is checked before it becomes a file name: nothing outside the directory is reached.
TEST_F(GroupListTest, NamesThatCouldLeaveTheDirectoryDeleteNothing) {
    const fs::path outside = dir.parent_path() / "outside.grp";
    std::ofstream(outside) << "kept";
    fs::create_directory(dir / "sub");
    std::ofstream(dir / "sub" / "inner.grp") << "kept";
    // A parent step, either kind of slash, an empty name and a line break are each refused, and
    // the files outside and in the subdirectory stay.
    for (const char* name : {"../outside", "sub/inner", "sub\\inner", "", "a\nb"})
        EXPECT_FALSE(deleteGroupFile(dir, name)) << name;
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_TRUE(fs::exists(dir / "sub" / "inner.grp"));
    // The fixture removes only its own directory, so the file beside it is removed here.
    fs::remove(outside);
}

TEST(WarningDialogTest, ShowsTheTextAndReportsTheCheckBox) {
    // The text arrives as Latin-1 bytes with a CRLF and is shown decoded, with the line break
    // kept.
    WarningDialog dialog(nullptr, "Changes made elsewhere\r\nare unknown. Caf\xe9");
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Program Information"));
    ASSERT_NE(dialog.findChild<QGroupBox*>(), nullptr);
    EXPECT_EQ(dialog.findChild<QGroupBox*>()->title(), QStringLiteral("Important Information!"));
    EXPECT_EQ(dialog.findChild<QLabel*>()->text(),
              QString::fromUtf8("Changes made elsewhere\r\nare unknown. Caf\u00e9"));
    QCheckBox* box = dialog.findChild<QCheckBox*>();
    EXPECT_EQ(box->text(), QStringLiteral("Don't ever show me this screen again!"));
    EXPECT_FALSE(dialog.dontShowAgain());
    // dontShowAgain follows the check box state as it is at the moment of the call.
    box->setChecked(true);
    EXPECT_TRUE(dialog.dontShowAgain());
}

}  // namespace
}  // namespace tv
