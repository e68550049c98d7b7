// The list editor through its sheet: a new list saved untouched, an unchanged OK, a renamed
// list, members added by hand and imported, and a system list whose membership is the server's.
#include "editors/lists/list_editor.h"

#include "common/atomic_file.h"
#include "common/codepage.h"
#include "common/csv.h"
#include "editors/lists/list_membership.h"
#include "list_site.h"
#include "shell/browse_for_directory.h"
#include "shell/line_list_file.h"
#include "shell/my_property_sheet.h"
#include "support/modal.h"
#include "support/qt_application.h"
#include "support/sheet_clicks.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tv {
namespace {

namespace fs = std::filesystem;

// Reads the whole file. A failed read is recorded as a test failure naming the file, but whatever
// content holds is still returned, so the caller's comparison fails as well instead of the test
// stopping.
std::string fileText(const fs::path& file) {
    std::string content;
    EXPECT_TRUE(readWholeFile(file, content)) << file;
    return content;
}

// Drives the real sheet through the modal hook: open() starts the editor, and the static helpers
// act on the sheet's child widgets, found by object name or by button text, the way a user would.
class ListEditorTest : public test::ListSite {
  protected:
    // Opens the list (a new one for "") and plays the user; OK unless the test ended the sheet.
    bool open(const std::string& list, const std::function<void(MyPropertySheet&)>& play) {
        // The editor takes the list to edit from the shared context's selection; with "" it is
        // left empty and openNewList is called instead.
        context_.selection = list;
        // WhileModal has to be set up before the open call below, because the sheet only exists
        // inside the modal loop that openNewList/openEditList run; the lambda plays the user
        // there.
        test::WhileModal<MyPropertySheet> inside([&](MyPropertySheet& sheet) {
            play(sheet);
            // When play already closed the sheet, for example with reject, nothing is clicked.
            // When OK's checks refuse and the sheet stays up, the second check records a failure
            // and rejects, so the modal loop always ends and the test cannot hang.
            if (sheet.isVisible()) test::click(sheet, QDialogButtonBox::Ok);
            if (sheet.isVisible()) {
                ADD_FAILURE() << "the sheet stayed open";
                sheet.reject();
            }
        });
        // The result is whatever the open call returns: the tests expect true after an accepted OK
        // and false after a reject.
        return list.empty() ? openNewList(context_) : openEditList(context_);
    }

    // Selects by visible text; a domain not in the box gives findText -1, and setCurrentIndex(-1)
    // leaves no current item rather than failing here.
    static void chooseDomain(MyPropertySheet& sheet, const char* domain) {
        auto* box = test::child<QComboBox>(sheet, "Domain");
        box->setCurrentIndex(box->findText(QString::fromLatin1(domain)));
    }
    // Fills the editable address combo and the name field, then presses "A&dd". The default empty
    // name leaves the name field blank, so the member is added without a real name.
    static void typeNewMember(MyPropertySheet& sheet, const char* address, const char* name = "") {
        auto* email = test::child<QComboBox>(sheet, "NewMemberEmail");
        email->setEditText(QString::fromLatin1(address));
        test::retype(sheet, "NewMemberName", QString::fromLatin1(name));
        test::clickButton(sheet, QStringLiteral("A&dd"));
    }
    // Counts the rows of the Members tree's model, which is one row per member on the page.
    static int rows(MyPropertySheet& sheet) {
        return test::child<QTreeView>(sheet, "Members")->model()->rowCount();
    }
};

// Only a name and a domain are set, yet the saved file must hold the header and every default
// property line, with CR LF line ends.
TEST_F(ListEditorTest, ANewListSavedUntouchedWritesEveryDefault) {
    EXPECT_TRUE(open("", [](MyPropertySheet& sheet) {
        test::retype(sheet, "Name", QStringLiteral("news"));
        chooseDomain(sheet, "example.test");
    }));
    const std::string text = fileText(fileOf("news@example.test"));
    // rfind with position 0 can only match at the start, so this checks that the file begins with
    // the header.
    EXPECT_EQ(text.rfind("# Mailing List Definition Table\r\n", 0), 0u);
    // The defaults are searched as one block, so both their values and their order are checked.
    const std::string defaults =
        "; Private = N\r\n; HideFromAddressBook = N\r\n; AllowExpn = Y\r\n; ListNameInSubject = "
        "Y\r\n; ThreadNumbersInSubject = N\r\n; UseMemberNames = Y\r\n; UseListName = N\r\n; "
        "UseStandardName = N\r\n; InsertCaption = Y\r\n; MaxMessageSize = 0\r\n; PrecedenceLevel "
        "= 80\r\n; ReplyAddress = \r\n; Subscribe = Y\r\n";
    EXPECT_NE(text.find(defaults), std::string::npos);
    EXPECT_NE(text.find("; Notifications-To = [trash]\r\n"), std::string::npos);
    EXPECT_NE(text.find("; DigestMbf = DIGEST\r\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("; AutoPrune = N\r\n; DefaultMode = Normal\r\n\r\n"));
    // No member was added, so no welcome directive may be queued.
    EXPECT_TRUE(pending_.empty());
}

// "Procnow" is a reserved name: OK must leave the sheet open and show exactly one message, and
// nothing may be written.
TEST_F(ListEditorTest, ANewListNeedsANameThatIsNotReserved) {
    EXPECT_FALSE(open("", [this](MyPropertySheet& sheet) {
        test::retype(sheet, "Name", QStringLiteral("Procnow"));
        chooseDomain(sheet, "example.test");
        test::click(sheet, QDialogButtonBox::Ok);
        EXPECT_TRUE(sheet.isVisible());
        ASSERT_EQ(prompter_.shown.size(), 1u);
        EXPECT_EQ(prompter_.shown[0].text,
                  "That name and/or mailbox is reserved for Tervane, please pick another "
                  "one\r\n\r\nClick 'Ok' to continue");
        // After the reject the sheet is hidden, so open() neither clicks OK again nor reports that
        // the sheet stayed open, and the open call returns false.
        sheet.reject();
    }));
    EXPECT_FALSE(fs::exists(fileOf("Procnow@example.test")));
}

// Visiting every page and pressing OK without editing must leave both lists' files byte for byte
// as they were and show no message.
TEST_F(ListEditorTest, AnUnchangedOkOnEveryPageKeepsTheFile) {
    for (const char* list : {"Staff@example.test", "Announce@sales.example.test"}) {
        const std::string before = fileText(fileOf(list));
        EXPECT_TRUE(open(list, [](MyPropertySheet& sheet) {
            for (const char* tab : {"Members", "Routing", "Subscriptions", "Support Files",
                                    "Notifications", "Security", "Public Folder", "Digest"})
                test::openTab(sheet, QString::fromLatin1(tab));
        }));
        EXPECT_EQ(fileText(fileOf(list)), before) << list;
    }
    EXPECT_TRUE(prompter_.shown.empty());
}

// The title and the caption text follow the typed name before OK. After OK the old file is gone,
// and the members and properties are found under the new address.
TEST_F(ListEditorTest, RenamingWritesTheNewFileAndRemovesTheOld) {
    const auto members = readListMembers(lists(), "Staff@example.test");
    EXPECT_TRUE(open("Staff@example.test", [](MyPropertySheet& sheet) {
        test::retype(sheet, "Name", QStringLiteral("Crew"));
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Mailing List Editor - Crew@example.test"));
        EXPECT_EQ(test::child<QLabel>(sheet, "InsertCaptionText")->text(),
                  QStringLiteral("Include \"Crew List Member\" in TO: field"));
    }));
    EXPECT_FALSE(fs::exists(fileOf("Staff@example.test")));
    EXPECT_EQ(readListMembers(lists(), "Crew@example.test"), members);
    // The value is read through the list library from the new file, which shows that the fixture's
    // property values moved along with the members.
    EXPECT_EQ(lists().TV_GetListLongKey("Crew@example.test", "MaxMembers"), 500);
}

TEST_F(ListEditorTest, MembersAddedByHandAreWelcomedAndWritten) {
    int before = 0;
    EXPECT_TRUE(open("Staff@example.test", [&](MyPropertySheet& sheet) {
        test::openTab(sheet, QStringLiteral("Members"));
        before = rows(sheet);
        typeNewMember(sheet, "carl@partner.example", "Carl Cole");
        typeNewMember(sheet, "carl@partner.example");  // twice: one row, no message
        // A wildcard address is accepted as a member, so it is the second new row.
        typeNewMember(sheet, "*@partner.example");
        // Adding carl twice still yields a single row, so the two new rows are carl and the
        // wildcard.
        EXPECT_EQ(rows(sheet), before + 2);
    }));
    EXPECT_TRUE(prompter_.shown.empty());
    // Each member added by hand queues exactly one WELCOME directive, in the order added; the
    // repeated carl queues none.
    EXPECT_EQ(pending_.lines(),
              (std::vector<std::string>{"+LIST WELCOME Staff@example.test carl@partner.example",
                                        "+LIST WELCOME Staff@example.test *@partner.example"}));
    // New members are appended at the end of the file; a member with no real name is still written
    // with a space after the address, as the wildcard line shows.
    const std::string text = fileText(fileOf("Staff@example.test"));
    // The list's default mode is digest; a wildcard member can only post.
    EXPECT_TRUE(text.ends_with("\r\n!carl@partner.example Carl Cole\r\n$*@partner.example \r\n"));
    EXPECT_EQ(readListMembers(lists(), "Staff@example.test").size(),
              static_cast<std::size_t>(before + 2));
}

// One good and one bad data line follow the baseline line; the answer queued below accepts the
// baseline question that the import asks first.
TEST_F(ListEditorTest, ImportedMembersAreNotWelcomed) {
    const fs::path csv =
        home_.write("people.csv",
                    "\"Email\",\"FullName\"\r\n\"dora@partner.example\",\"Dora\"\r\n"
                    "\"bad\",\"Bad\"\r\n");
    // The baseline question is the first message shown, so the import summary is the second.
    prompter_.answers.push_back(true);
    EXPECT_TRUE(open("Staff@example.test", [&](MyPropertySheet& sheet) {
        test::openTab(sheet, QStringLiteral("Members"));
        // Stands in for the path that the file chooser would return to the Import button.
        setNextDirectoryAnswer(csv.string());
        test::clickButton(sheet, QStringLiteral("I&mport"));
    }));
    ASSERT_EQ(prompter_.shown.size(), 2u);
    EXPECT_EQ(prompter_.shown[1].text, "Import complete - 1 accounts added, 1 failed attempts.");
    // Imported members queue no welcome, unlike members added by hand.
    EXPECT_TRUE(pending_.empty());
    EXPECT_TRUE(
        fileText(fileOf("Staff@example.test")).ends_with("\r\n!dora@partner.example Dora\r\n"));
    // The refused line is written, with its quotes, to TXIMPORT.LOG in the program home.
    EXPECT_NE(fileText(home_.path() / "TXIMPORT.LOG").find("\"bad\""), std::string::npos);
}

// The members as the page shows them, in the form its import reads.
TEST_F(ListEditorTest, ExportWritesTheMembersAsTheImportReadsThem) {
    const fs::path csv = home_.path() / "staff.csv";
    // The members as the list library reads them are the reference for the exported rows.
    const std::vector<ListMember> members = readListMembers(lists(), "Staff@example.test");
    ASSERT_FALSE(members.empty());
    EXPECT_TRUE(open("Staff@example.test", [&](MyPropertySheet& sheet) {
        test::openTab(sheet, QStringLiteral("Members"));
        setNextDirectoryAnswer(csv.string());
        test::clickButton(sheet, QStringLiteral("E&xport..."));
    }));
    // Exactly one message is shown, and it gives the member count and the path written.
    ASSERT_EQ(prompter_.shown.size(), 1u);
    EXPECT_EQ(prompter_.shown[0].text,
              std::to_string(members.size()) + " members were written to " + csv.string() + ".");
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : readLineList(csv))  // UTF-8, the members' names included
        rows.push_back(csvFields(utf8ToCp1252(line).value_or("not UTF-8")));
    // One header row plus one row per member.
    ASSERT_EQ(rows.size(), members.size() + 1);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Email", "FullName", "Type"}));
    // Row order is not compared: each member's row, with modeText of its mode as the Type column,
    // may appear anywhere after the header.
    for (const ListMember& m : members)
        EXPECT_NE(std::find(rows.begin(), rows.end(),
                            std::vector<std::string>{m.address, m.realName,
                                                     std::string(modeText(m.mode))}),
                  rows.end())
            << m.address;
}

// A system list's name, domain and membership cannot be edited on the sheet, yet its one member is
// still shown.
TEST_F(ListEditorTest, ASystemListKeepsItsNameDomainAndMembers) {
    const std::string everyone = "Everyone@example.test";
    // replaceFileAtomically returns an empty string when the write succeeds.
    ASSERT_TRUE(
        replaceFileAtomically(fileOf(everyone), "; Private = N\r\n\r\nann@example.test (Ann)\r\n")
            .empty());
    EXPECT_TRUE(open(everyone, [](MyPropertySheet& sheet) {
        EXPECT_FALSE(test::child<QLineEdit>(sheet, "Name")->isEnabled());
        EXPECT_FALSE(test::child<QComboBox>(sheet, "Domain")->isEnabled());
        test::openTab(sheet, QStringLiteral("Members"));
        // Buttons are matched by their text, because the sheet holds many push buttons.
        for (QPushButton* button : sheet.findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("A&dd") ||
                button->text() == QStringLiteral("&Remove")) {
                EXPECT_FALSE(button->isEnabled());
            }
        // The member line with its name in parentheses shows as a single row.
        EXPECT_EQ(rows(sheet), 1);
    }));
}

}  // namespace
}  // namespace tv
