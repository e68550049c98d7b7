// Accounts exported in the form the account import reads: the line of each kind of field, the
// file's mode with and without passwords, and a generated site's accounts imported back into an
// empty copy of the site.
#include "editors/accounts/account_export.h"

#include "account_site.h"
#include "common/atomic_file.h"
#include "common/codepage.h"
#include "editors/accounts/account_edit.h"
#include "store/account_names.h"
#include "support/sim_process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tv {
namespace {

namespace fs = std::filesystem;

// Each case gives the fields, the line importLine must write and its refusal, and exactly one of
// the two is non-empty. An absent password gives a two-field line, while an empty one is refused.
TEST(ImportLine, WrittenOnlyWhenTheImportReadsTheSameFieldsBack) {
    struct Case {
        ImportFields fields;
        std::string line;
        std::string refusal;
    };
    // This is the shared ending of the refusals about commas, blanks and control characters. The
    // two refusals about an empty password or an empty mailbox have their own texts.
    const std::string behind = ", which the import cannot read back";
    const Case cases[] = {
        {{"Pat Smith", "psmith", std::nullopt}, "Pat Smith,psmith", ""},
        {{"Pat Smith", "psmith", "s3cret"}, "Pat Smith,psmith,s3cret", ""},
        {{"", "psmith", "s3cret"}, ",psmith,s3cret", ""},
        // The import has no quoting: quotes are text like any other.
        {{"Pat \"Pip\" O'Neil", "poneil", "a\"b"}, "Pat \"Pip\" O'Neil,poneil,a\"b", ""},
        {{"Jos\xE9 M\xFCller \x80", "jmuller", "p\xE4ss"},
         "Jos\xE9 M\xFCller \x80,jmuller,p\xE4ss",
         ""},
        {{"Smith, Pat", "psmith", std::nullopt}, "", "its full name holds a comma" + behind},
        {{"Pat", "psmith", "a,b"}, "", "its password holds a comma" + behind},
        {{" Pat", "psmith", std::nullopt},
         "",
         "its full name begins or ends with a blank" + behind},
        {{"Pat", "psmith", "pw "}, "", "its password begins or ends with a blank" + behind},
        {{"Pat\tSmith", "psmith", std::nullopt},
         "",
         "its full name holds a control character" + behind},
        {{"Pat", "ps\r\nx", std::nullopt}, "", "its mailbox holds a control character" + behind},
        {{"Pat", "psmith", ""},
         "",
         "it has no password, and the import would make one from its template"},
        {{"Pat", "", std::nullopt}, "", "it has no mailbox"},
    };
    for (const Case& c : cases) {
        const ImportLine line = importLine(c.fields);
        EXPECT_EQ(line.text, c.line) << c.fields.fullName;
        EXPECT_EQ(line.refusal, c.refusal) << c.fields.fullName;
        // A refused account writes no line, so there is nothing to read back.
        if (line.text.empty()) continue;
        // As the file holds it: UTF-8, read back by the import's own reader.
        std::istringstream file(cp1252ToUtf8(line.text) + "\r\n");
        // The import's own reader and parser must give back fields equal to the ones written. A
        // line is only worth writing if it makes this round trip.
        ImportLineReader reader(file);
        const auto read = reader.next();
        ASSERT_TRUE(read);
        EXPECT_EQ(importFields(read->text), c.fields) << c.line;
    }
}

mode_t modeOf(const fs::path& file) {
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
    // Only the permission bits are kept and the file-type bits are dropped, so results compare
    // directly with 0644 or 0600.
    return st.st_mode & 07777;
}

// Splits the file's text at each CRLF and drops the separators. A file of three CRLF-ended lines
// gives three entries, to compare with the export's written count.
std::vector<std::string> linesOf(const fs::path& file) {
    std::string text;
    EXPECT_TRUE(readWholeFile(file, text)) << file;
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

class AccountExport : public test::AccountEditorSite {
  protected:
    // The export target lives in the fixture's scratch home.
    fs::path file_ = home_.path() / "accounts.txt";
};

TEST_F(AccountExport, PasswordsOnlyOnRequestAndThenInAFileOnlyItsOwnerReads) {
    // A file of that name readable by everyone: the passwords must not inherit its mode.
    ASSERT_TRUE(replaceFileAtomically(file_, "old\r\n").empty());
    // The existing file is made readable by everyone first, so a 0600 result shows that the export
    // set the mode itself.
    fs::permissions(file_, static_cast<fs::perms>(0644));
    ASSERT_EQ(modeOf(file_), 0644u);

    // The third value asks for passwords; the second run below asks without them.
    AccountExportOutcome outcome = exportAccounts(api(), {file_, "", true});
    ASSERT_TRUE(outcome.error.empty()) << outcome.error;
    EXPECT_TRUE(outcome.leftOut.empty());
    EXPECT_EQ(modeOf(file_), 0600u);
    std::vector<std::string> lines = linesOf(file_);
    ASSERT_EQ(lines.size(), outcome.written);
    ASSERT_GT(lines.size(), 1u);
    // jsmith's line is its full name, mailbox and password as the database holds them, joined by
    // commas.
    const std::string jsmith = fieldText(recordOf("jsmith@example.test").FullName) + ",jsmith," +
                               fieldText(recordOf("jsmith@example.test").Password);
    EXPECT_NE(std::find(lines.begin(), lines.end(), jsmith), lines.end());
    // No line may belong to the system account, which is matched here by its full name.
    for (const std::string& line : lines)
        EXPECT_FALSE(line.starts_with("Tervane System,")) << "the server's own account";

    // Without passwords, each line has exactly one comma, between the full name and the mailbox.
    outcome = exportAccounts(api(), {file_, "", false});
    ASSERT_TRUE(outcome.error.empty()) << outcome.error;
    lines = linesOf(file_);
    EXPECT_EQ(lines.size(), outcome.written);
    for (const std::string& line : lines)
        EXPECT_EQ(std::count(line.begin(), line.end(), ','), 1) << line;
}

// An account the import would read back otherwise is named, and the others are written.
TEST_F(AccountExport, AnAccountTheImportCannotReadBackIsLeftOutAndNamed) {
    UserInfo comma = recordOf("jsmith@example.test");
    setFieldText(comma.Mailbox, "comma");
    setFieldText(comma.Email, "comma@example.test");
    setFieldText(comma.FullName, "Smith, Jo");
    ASSERT_EQ(api().TV_AddUser(&comma, 0), 0);

    // Only example.test is exported. The comma account is left out with its address and reason,
    // while the rest are still written.
    const AccountExportOutcome outcome = exportAccounts(api(), {file_, "example.test", false});
    ASSERT_TRUE(outcome.error.empty());
    ASSERT_EQ(outcome.leftOut.size(), 1u);
    EXPECT_EQ(outcome.leftOut[0].address, "comma@example.test");
    EXPECT_EQ(outcome.leftOut[0].why,
              "its full name holds a comma, which the import cannot read back");
    EXPECT_EQ(linesOf(file_).size(), outcome.written);
    EXPECT_GT(outcome.written, 0u);
}

// The accounts of each domain of a generated site, exported and imported into that domain of
// a copy of the site that holds no account but the server's own.
TEST(AccountExportRoundTrip, AGeneratedSiteImportedIntoAnEmptyCopyHasTheSameAccounts) {
    test::ScratchDir root;
    const fs::path site = root.path() / "site";
    // A helper process builds a site of 10000 accounts and no lists, and an exit code of 0 means
    // it finished.
    test::SimProcess maker({"--make-site", site.string(), "--accounts", "10000", "--lists", "0"});
    ASSERT_EQ(maker.wait(), 0);
    // Copies every file of the generated site into the named home's work directory and returns
    // that home, so both homes start from the same data.
    const auto home = [&](const char* name) {
        const fs::path work = root.path() / name / TVUSER_WORK_DIR_NAME;
        fs::create_directories(work);
        for (const auto& entry : fs::directory_iterator(site))
            fs::copy_file(entry.path(), work / entry.path().filename());
        return root.path() / name;
    };

    std::map<std::string, UserInfo> original;
    std::map<std::string, fs::path> files;  // by domain
    {
        // The original's libraries live only within this block and are released before the copy's
        // libraries are loaded.
        ProgramLibraries libraries(home("original"), TV_BIN_DIR);
        ASSERT_EQ(libraries.user().load(), 0);
        const TvUserApi& api = libraries.user().api();
        forEachAccount(api, [&](int account) {
            UserInfo record{};
            api.TV_GetUserInfo(account, &record);
            // emplace keeps the first entry for each domain, so each domain gets one export file
            // named after it.
            files.emplace(fieldText(record.Domain),
                          root.path() / (fieldText(record.Domain) + ".txt"));
            if (!isSystemAccount(record)) original.emplace(fieldText(record.Email), record);
            return true;
        });
        // All accounts except the system account are kept for comparison: 10000 made, 9999 kept.
        ASSERT_EQ(original.size(), 9999u);
        for (const auto& [domain, file] : files) {
            const AccountExportOutcome outcome = exportAccounts(api, {file, domain, true});
            ASSERT_TRUE(outcome.error.empty()) << outcome.error;
            // Every account of the generated site must be writable. The streamed reason is only
            // read when an account was left out.
            EXPECT_TRUE(outcome.leftOut.empty()) << outcome.leftOut[0].why;
        }
    }

    const fs::path copy = home("copy");
    ProgramLibraries libraries(copy, TV_BIN_DIR);
    ASSERT_EQ(libraries.user().load(), 0);
    const TvUserApi& api = libraries.user().api();
    std::vector<std::string> people;
    // The addresses are copied into people first, so the c_str pointers in names stay valid during
    // TV_DeleteUsers.
    for (const auto& [address, record] : original) people.push_back(address);
    std::vector<const char*> names;
    for (const std::string& address : people) names.push_back(address.c_str());
    // Every deleted account must be counted, leaving only the system account.
    ASSERT_EQ(api.TV_DeleteUsers(names.data(), static_cast<int>(names.size()), TVUSER_PART_ALL),
              static_cast<int>(names.size()));
    ASSERT_EQ(api.TV_UserCount(), 1);

    TvUserKeyStore keys(libraries.user());
    // This progress object ignores each report and never cancels, so each import runs to the end.
    struct Quiet : ImportProgress {
        void importing(std::string_view) override {}
        void finishing(std::string_view) override {}
        bool cancelled() override { return false; }
    } progress;
    for (const auto& [domain, file] : files) {
        const ImportOutcome outcome =
            importAccounts({file, copy / "TXIMPORT.LOG", domain}, libraries.user(), keys,
                           copy / TVUSER_WORK_DIR_NAME, progress);
        ASSERT_TRUE(outcome.result) << outcome.error;
        EXPECT_EQ(outcome.result->failed, 0) << domain;
    }
    // The copy again holds as many accounts as the original.
    ASSERT_EQ(api.TV_UserCount(), 10000);
    for (const auto& [address, was] : original) {
        const int account = api.TV_GetByEmail(address.c_str());
        ASSERT_NE(account, -1) << address;
        UserInfo now{};
        api.TV_GetUserInfo(account, &now);
        // The handle from TV_GetByEmail is released after its record is read.
        api.TV_GetFree(account);
        EXPECT_EQ(fieldText(now.Email), fieldText(was.Email));
        EXPECT_EQ(fieldText(now.Mailbox), fieldText(was.Mailbox));
        EXPECT_EQ(fieldText(now.Domain), fieldText(was.Domain));
        EXPECT_EQ(fieldText(now.FullName), fieldText(was.FullName));
        EXPECT_EQ(fieldText(now.Password), fieldText(was.Password));
        // MailDir is not among the exported fields, so the import must derive the same directory
        // the original had.
        EXPECT_EQ(fieldText(now.MailDir), fieldText(was.MailDir));
    }
}

}  // namespace
}  // namespace tv
