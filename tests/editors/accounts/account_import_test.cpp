// Accounts imported from a text file: the fields of a line, the lines of hostile files, and whole
// imports over the sample site with their log.
#include "editors/accounts/account_import.h"

#include "account_site.h"
#include "common/atomic_file.h"
#include "store/settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace tv {
namespace {

namespace fs = std::filesystem;

// Tests importing accounts from a text file at three levels: importFields splitting one line into
// its fields, ImportLineReader turning raw bytes into numbered lines, and importAccounts running
// whole files against the sample site. The AccountImport fixture sets the mailbox and password
// templates in SetUp, so lines without those fields get values built from the person's name. Its
// run writes the text to people.txt and imports it into example.test, and its log reads the import
// log back. Progress records each name that importAccounts reports and the closing text, and asks
// to cancel once cancelAfter names have been seen.
TEST(ImportFields, FieldsAreCutTrimmedAndOptional) {
    struct Case {
        std::string line;
        std::string fullName;
        std::optional<std::string> mailbox;
        std::optional<std::string> password;
    };
    // Fields are split at every comma, trimmed of spaces and tabs, and anything past the third is
    // dropped. A field left empty after trimming is absent. Lengths are capped: a 40-byte name
    // keeps 30 bytes, a 40-byte mailbox keeps 30, and a 40-byte password keeps 20. Quotes get no
    // special treatment, so "\"Smith, Pat\",ps" splits inside the quotes.
    const Case cases[] = {
        {"Pat Smith", "Pat Smith", {}, {}},
        {"  Pat Smith \t", "Pat Smith", {}, {}},
        {"Pat Smith,  psmith  ", "Pat Smith", "psmith", {}},
        {"Pat Smith, psmith , s3cret ", "Pat Smith", "psmith", "s3cret"},
        {"Pat Smith,psmith,s3cret,ignored,more", "Pat Smith", "psmith", "s3cret"},
        {"Pat Smith,,s3cret", "Pat Smith", {}, "s3cret"},  // an empty field counts as absent
        {"Pat Smith, ,", "Pat Smith", {}, {}},
        {std::string(40, 'n'), std::string(30, 'n'), {}, {}},
        {"a," + std::string(40, 'm') + "," + std::string(40, 'p'), "a", std::string(30, 'm'),
         std::string(20, 'p')},
        {"\"Smith, Pat\",ps", "\"Smith", "Pat\"", "ps"},  // no quoting
    };
    for (const Case& c : cases) {
        const ImportFields f = importFields(c.line);
        EXPECT_EQ(f.fullName, c.fullName) << c.line;
        EXPECT_EQ(f.mailbox, c.mailbox) << c.line;
        EXPECT_EQ(f.password, c.password) << c.line;
    }
}

// Calls next until it returns an empty optional, copying each line out, so the whole input is
// drained.
std::vector<ImportLineReader::Line> readLines(const std::string& bytes) {
    std::istringstream in(bytes);
    ImportLineReader reader(in);
    std::vector<ImportLineReader::Line> lines;
    while (auto line = reader.next()) lines.push_back(*line);
    return lines;
}

TEST(ImportLineReader, LineEndsEncodingsAndLongLines) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    // "\r\n", "\n" and a lone "\r" each end a line. In "a\r\r\nb\n\n" the first "\r" ends "a" and
    // the "\r\n" ends an empty line, and a final line end adds no further line. A line that is
    // valid UTF-8 is converted to single bytes ("\xC3\xA9" becomes "\xE9"); other lines keep their
    // bytes, and this is decided for each line separately. An incomplete byte-order mark stays as
    // text, and empty input gives no lines.
    const Case cases[] = {
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\r\nb\n\n", {"a", "", "b", ""}},
        {"\xEF\xBB\xBFJos\xC3\xA9", {"Jos\xE9"}},  // byte-order mark dropped, UTF-8 taken in
        {"Jos\xE9\nM\xC3\xBCller", {"Jos\xE9", "M\xFCller"}},  // each line on its own
        {"\xEF\xBB", {"\xEF\xBB"}},                            // not a byte-order mark
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> texts;
        for (const auto& line : readLines(c.bytes)) texts.push_back(line.text);
        EXPECT_EQ(texts, c.lines) << c.bytes;
    }

    // A 1 MiB line keeps only kMaxLineBytes and is flagged tooLong. The rest of it is skipped, so
    // the following line is still whole and is numbered 2, because numbering starts at 1.
    const auto lines = readLines(std::string(1 << 20, 'x') + "\nnext");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].tooLong);
    EXPECT_EQ(lines[0].text.size(), ImportLineReader::kMaxLineBytes);
    EXPECT_EQ(lines[1].number, 2u);
    EXPECT_FALSE(lines[1].tooLong);
    EXPECT_EQ(lines[1].text, "next");
}

class Progress : public ImportProgress {
  public:
    void importing(std::string_view fullName) override { names.emplace_back(fullName); }
    void finishing(std::string_view text) override { finished = text; }
    // With cancelAfter set to 2, this turns true as soon as the second name has been reported.
    bool cancelled() override { return cancelAfter && names.size() >= *cancelAfter; }

    std::vector<std::string> names;
    std::string finished;
    std::optional<std::size_t> cancelAfter;
};

class AccountImport : public test::AccountEditorSite {
  protected:
    // The templates turn "Pat Smith" into mailbox "PSmith" and password "pwSmith".
    void SetUp() override {
        AccountEditorSite::SetUp();
        ASSERT_TRUE(
            Settings(keys_).set(Setting::TemplatesMailboxName, "$USERFIRSTINITIAL$$USERLASTNAME$"));
        ASSERT_TRUE(Settings(keys_).set(Setting::TemplatesPOPPassword, "pw$USERLASTNAME$"));
    }

    ImportOutcome run(const std::string& fileText, const std::string& domain = "example.test") {
        // replaceFileAtomically returns an empty string when the write succeeds.
        EXPECT_TRUE(replaceFileAtomically(file_, fileText).empty());
        return importAccounts({file_, log_, domain}, libraries_.user(), keys_, work_, progress_);
    }

    std::string log() {
        std::string text;
        readWholeFile(log_, text);
        return text;
    }

    fs::path file_ = home_.path() / "people.txt";
    fs::path log_ = home_.path() / std::string(kImportLogName);
    Progress progress_;
};

TEST_F(AccountImport, LinesBecomeAccountsFromTheTemplatesAndTheLogSaysSo) {
    // The blank line is neither reported nor counted, so four names give 3 added plus 1 failed.
    // "Lee Park" keeps his own mailbox but takes the template password, while "Ann Ray" keeps her
    // own password.
    const ImportOutcome outcome =
        run("Pat Smith\r\n\r\nLee Park,  lpark  \r\nAnn Ray,aray, s3cret \r\n"
            "John Smith,jsmith\r\n");
    ASSERT_TRUE(outcome.result) << outcome.error;
    EXPECT_EQ(outcome.result->added, 3);
    EXPECT_EQ(outcome.result->failed, 1);  // jsmith@example.test exists
    EXPECT_EQ(progress_.names,
              (std::vector<std::string>{"Pat Smith", "Lee Park", "Ann Ray", "John Smith"}));
    EXPECT_EQ(progress_.finished, "Import complete, building UserList.dat");

    const UserInfo pat = recordOf("PSmith@example.test");
    EXPECT_EQ(fieldText(pat.FullName), "Pat Smith");
    EXPECT_EQ(fieldText(pat.Password), "pwSmith");
    EXPECT_EQ(fieldText(pat.MailDir), "C:\\TERVANE\\USERS\\example.test\\PSmith\\");
    const UserInfo lee = recordOf("lpark@example.test");
    EXPECT_EQ(fieldText(lee.Password), "pwPark");
    EXPECT_EQ(fieldText(lee.MailDir), "C:\\TERVANE\\USERS\\example.test\\lpark\\");
    EXPECT_EQ(fieldText(recordOf("aray@example.test").Password), "s3cret");
    // Imported accounts add no lines to the pending change list.
    EXPECT_TRUE(pending_.empty()) << "imported accounts travel in the account files";

    const std::string text = log();
    EXPECT_NE(text.find(" Text File Import Log - using " + file_.string() + "\r\n"),
              std::string::npos);
    // The password appears only as asterisks, and the file directory is the mail directory plus
    // "FILES\".
    EXPECT_NE(text.find("   Importing Account: lpark@example.test\r\n"
                        "   Import SUCCESSFUL.\r\n"
                        "   Tervane Account Information\r\n"
                        "   ---------------------------\r\n"
                        "   Real Name      : Lee Park\r\n"
                        "   Mailbox Name   : lpark\r\n"
                        "   POP Logon      : lpark\r\n"
                        "   POP Password   : ******\r\n"
                        "   Mail Directory : C:\\TERVANE\\USERS\\example.test\\lpark\\\r\n"
                        "   File Directory : C:\\TERVANE\\USERS\\example.test\\lpark\\FILES\\\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("   Importing Account: jsmith@example.test\r\n   Import FAILED, " +
                        message(TVUSER_MSG_ADDRESS_IN_USE) + "\r\n"),
              std::string::npos);
    EXPECT_EQ(text.find("s3cret"), std::string::npos) << "passwords are never logged";
    EXPECT_TRUE(text.ends_with("Import complete - 3 accounts added, 1 failed attempts.\r\n"));

    // The domain's Everyone list has the new accounts.
    std::string everyone;
    ASSERT_TRUE(readWholeFile(work_ / "Everyone@example.test.grp", everyone));
    EXPECT_NE(everyone.find("lpark@example.test (Lee Park)"), std::string::npos);

    // A second import appends to the log.
    ASSERT_TRUE(run("Mia Wong\r\n").result);
    // A second run appends, so the earlier log stays as the new log's prefix.
    EXPECT_TRUE(log().starts_with(text));
}

TEST_F(AccountImport, HostileLinesAreLoggedAndTheImportGoesOn) {
    // The first line holds a NUL byte and ends in a lone "\r". The second is a 1 MiB line. The
    // third has a control byte in the name, and the last has a tab in the name and a space in the
    // mailbox. Only "Zoe Lin" is valid, which gives 1 added and 4 failed.
    const std::string file = std::string("Bin\0ary,bin", 11) + "\r" + std::string(1 << 20, 'x') +
                             "\n" + "Ctl\x01Name\n" + "Zoe Lin,zlin\n" + "Tab\tInside, bad box\n";
    const ImportOutcome outcome = run(file);
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->added, 1);
    EXPECT_EQ(outcome.result->failed, 4);
    EXPECT_TRUE(exists("zlin@example.test"));
    const std::string text = log();
    EXPECT_NE(text.find("Import FAILED, the line holds binary data"), std::string::npos);
    // The log names the 4096-byte line limit.
    EXPECT_NE(text.find("Import FAILED, the line is longer than 4096 bytes"), std::string::npos);
    EXPECT_NE(text.find("Import FAILED, " + message(TVUSER_MSG_FULL_NAME_INVALID)),
              std::string::npos);
    EXPECT_NE(text.find("Import FAILED, " + message(TVUSER_MSG_MAILBOX_CHARACTERS)),
              std::string::npos);
}

// Cancel ends the import after the line being read; what was added stays and is logged.
TEST_F(AccountImport, CancelKeepsWhatWasAdded) {
    // "Ann One" and "Ben Two" are added; cancelled then returns true, so "Cal Three" is never
    // added.
    progress_.cancelAfter = 2;
    const ImportOutcome outcome = run("Ann One\nBen Two\nCal Three\n");
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->added, 2);
    EXPECT_TRUE(exists("AOne@example.test"));
    EXPECT_TRUE(exists("BTwo@example.test"));
    EXPECT_FALSE(exists("CThree@example.test"));
    EXPECT_TRUE(log().ends_with("Import complete - 2 accounts added, 0 failed attempts.\r\n"));
}

// The database cannot be written: every account fails with the library's reason, the file is as
// before, and the log says so for each line.
TEST_F(AccountImport, AFailedWriteAddsNoneAndSaysSo) {
    // Makes sure the site has accounts, so UserList.dat exists to be moved aside.
    ASSERT_GT(api().TV_UserCount(), 0);
    // A directory put in the database file's place makes every write fail, while the real file is
    // kept under another name.
    fs::rename(work_ / "UserList.dat", work_ / "kept");
    fs::create_directory(work_ / "UserList.dat");
    const ImportOutcome outcome = run("Ann One\nBen Two\n");
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->added, 0);
    EXPECT_EQ(outcome.result->failed, 2);
    EXPECT_FALSE(exists("AOne@example.test"));
    EXPECT_NE(log().find("Import FAILED, " + message(TVUSER_MSG_DATABASE_NOT_WRITTEN)),
              std::string::npos);
    // With nothing added, no Everyone group file is written for the domain.
    EXPECT_FALSE(fs::exists(work_ / "Everyone@example.test.grp"));
}

TEST_F(AccountImport, AFileOrLogThatCannotBeOpenedImportsNothing) {
    const std::size_t accounts = static_cast<std::size_t>(api().TV_UserCount());
    // A source file that does not exist yields no result and an error that names the file.
    ImportOutcome outcome = importAccounts({home_.path() / "missing.txt", log_, "example.test"},
                                           libraries_.user(), keys_, work_, progress_);
    EXPECT_FALSE(outcome.result);
    EXPECT_NE(outcome.error.find("missing.txt could not be read"), std::string::npos);

    ASSERT_TRUE(replaceFileAtomically(file_, "Ann One\n").empty());
    // A log path under the directory "no", which does not exist, cannot be opened. The import
    // stops before adding "Ann One", so the account count is unchanged.
    outcome = importAccounts({file_, home_.path() / "no" / "log", "example.test"},
                             libraries_.user(), keys_, work_, progress_);
    EXPECT_FALSE(outcome.result);
    EXPECT_NE(outcome.error.find("could not be opened for writing"), std::string::npos);
    EXPECT_EQ(static_cast<std::size_t>(api().TV_UserCount()), accounts);
}

}  // namespace
}  // namespace tv
