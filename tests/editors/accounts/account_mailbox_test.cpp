// The account editor's "Mailbox" page: the storage format it selects, the extraction note, and
// the page driven through its widgets (typing, choosing a format, its two program buttons).
#include "editors/accounts/account_mailbox.h"

#include "editors/accounts/account_sheet.h"
#include "shell/external_programs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::child;
using test::click;
using test::clickButton;
using test::openTab;
using test::retype;

// Tests the account sheet's Mailbox page. offeredStorageFormat decides which storage format the
// combo selects, and extractionNote builds the attachment note from the mail directory.
// AccountMailboxTest then drives the page in a live sheet. Its SetUp writes two .mbf files into
// work_, so the format combo offers exactly those two. edit opens the sheet on a record and runs
// the callback while the sheet is modal, and the outcome is read back from the database, prompter_
// and pending_.
TEST(AccountMailboxRules, TheStoredFormatIsSelectedOnlyWhenTheWorkDirectoryOffersIt) {
    const std::vector<std::string> offered = {"Archive", "DIGEST", "RFC822"};
    // A stored name that the work directory offers, in any case, is selected as it was stored. An
    // empty name, an unknown name, a name with a path, or an empty offer list all fall back to
    // "RFC822".
    const struct {
        const char* stored;
        const std::vector<std::string>& offered;
        const char* selected;
    } cases[] = {
        {"Archive", offered, "Archive"},
        {"archive", offered, "archive"},  // the name as stored; the list ignores case
        {"", offered, "RFC822"},
        {"Missing", offered, "RFC822"},
        {"..\\Archive", offered, "RFC822"},
        {"Archive", {}, "RFC822"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(offeredStorageFormat(c.stored, c.offered), c.selected) << c.stored;
}

TEST(AccountMailboxRules, ExtractedAttachmentsGoToTheFilesFolderOfTheMessageDirectory) {
    // The note appends "Files\" to the directory as given; with no directory the path is just
    // "Files\".
    EXPECT_EQ(extractionNote("C:\\TERVANE\\USERS\\example.test\\jsmith\\"),
              "Extracted attachments will be placed here:\r\n\r\n"
              "C:\\TERVANE\\USERS\\example.test\\jsmith\\Files\\");
    EXPECT_EQ(extractionNote(""), "Extracted attachments will be placed here:\r\n\r\nFiles\\");
}

class AccountMailboxTest : public test::AccountSheetTest {
  protected:
    void SetUp() override {
        AccountSheetTest::SetUp();
        // The file extensions differ in case, yet both formats are offered.
        for (const char* name : {"RFC822.mbf", "Archive.MBF"})
            std::ofstream(work_ / name) << "#\r\n";
    }
};

TEST_F(AccountMailboxTest, TypedAndChosenValuesAreStoredOnOk) {
    UserInfo record = recordOf("jsmith@example.test");
    const bool decoded = record.AutoDecode != 0;
    const bool stored = edit(record, false, [&](MyPropertySheet& sheet) {
        openTab(sheet, "Mailbox");
        auto* format = child<QComboBox>(sheet, "MailFormat");
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format->count(), 2);
        EXPECT_EQ(format->currentText(), "RFC822");  // the record names none
        auto* note = child<QLabel>(sheet, "MailDirNote");
        // The label shows the note with "\n" where extractionNote returns "\r\n".
        EXPECT_EQ(note->text(),
                  "Extracted attachments will be placed here:\n\n"
                  "C:\\TERVANE\\USERS\\example.test\\jsmith\\Files\\");
        retype(sheet, "MailDir", "D:\\MAIL\\js\\");
        EXPECT_EQ(note->text(),
                  "Extracted attachments will be placed here:\n\nD:\\MAIL\\js\\Files\\");
        format->setFocus();
        // The letter A moves the combo to the entry starting with it, "Archive".
        QTest::keyClick(format, Qt::Key_A);
        EXPECT_EQ(format->currentText(), "Archive");
        test::tick(child<QCheckBox>(sheet, "AutoDecode"));
        click(sheet, QDialogButtonBox::Ok);
        EXPECT_FALSE(sheet.isVisible());
    });
    EXPECT_TRUE(stored);
    // The message prints the first prompt if one was shown unexpectedly.
    EXPECT_TRUE(prompter_.shown.empty()) << prompter_.shown[0].text;
    const UserInfo now = recordOf("jsmith@example.test");
    EXPECT_EQ(fieldText(now.MailDir), "D:\\MAIL\\js\\");
    EXPECT_EQ(fieldText(now.MailFormat), "Archive");
    EXPECT_EQ(now.AutoDecode != 0, !decoded);
    EXPECT_EQ(pending_.lines().size(), 1u);
}

TEST_F(AccountMailboxTest, ALibraryRefusalKeepsThePage) {
    UserInfo record = recordOf("jsmith@example.test");
    edit(record, false, [&](MyPropertySheet& sheet) {
        openTab(sheet, "Mailbox");
        // The library refuses an empty mail directory. Ok then shows the refusal and keeps the
        // sheet open, and nothing is stored.
        retype(sheet, "MailDir", "");
        click(sheet, QDialogButtonBox::Ok);
        EXPECT_TRUE(sheet.isVisible());
    });
    ASSERT_EQ(prompter_.shown.size(), 1u);
    EXPECT_EQ(prompter_.shown[0].text, message(TVUSER_MSG_MAIL_DIR_EMPTY));
    EXPECT_TRUE(pending_.empty());
}

// The statistics program is not installed beside the tests; the text editor is a script that
// notes what it was given.
TEST_F(AccountMailboxTest, ViewReportsAMissingProgramAndEditMbfOpensTheChosenFormat) {
    const std::filesystem::path script = home_.path() / "editor.sh";
    const std::filesystem::path noted = home_.path() / "opened.txt";
    // The script writes its first argument to a temporary file and then renames it, so the polling
    // below never reads a partly written file.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << noted.string()
                          << ".tmp' && mv '" << noted.string() << ".tmp' '" << noted.string()
                          << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // VISUAL names the text editor to run. It is removed again after the sheet closes.
    ASSERT_EQ(setenv("VISUAL", script.c_str(), 1), 0);
    UserInfo record = recordOf("jsmith@example.test");
    edit(record, false, [&](MyPropertySheet& sheet) {
        openTab(sheet, "Mailbox");
        // View reports kProgramNotRun as the single prompt, because the statistics program is not
        // installed.
        clickButton(sheet, "&View");
        auto* format = child<QComboBox>(sheet, "MailFormat");
        format->setCurrentIndex(format->findText("Archive"));
        clickButton(sheet, "&Edit MBF");
    });
    unsetenv("VISUAL");
    ASSERT_EQ(prompter_.shown.size(), 1u);
    EXPECT_EQ(prompter_.shown[0].text, kProgramNotRun);
    // The editor runs as a separate process, so this polls up to 500 times at 10 ms, about five
    // seconds, for its note.
    for (int waited = 0; waited < 500 && !std::filesystem::exists(noted); ++waited)
        QTest::qWait(10);
    std::string opened;
    ASSERT_TRUE(readWholeFile(noted, opened));
    // Edit MBF opens the chosen format's file under its name on disk, Archive.MBF.
    EXPECT_EQ(opened, (work_ / "Archive.MBF").string());
    EXPECT_TRUE(pending_.empty());
}

}  // namespace
}  // namespace tv
