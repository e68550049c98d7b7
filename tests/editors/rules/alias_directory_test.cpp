// The alias rules' view of the configuration over the real user and list database libraries,
// on a copy of the sample site.
#include "editors/rules/alias_directory.h"
#include "session/scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace tv {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh scratch home holding a copy of the sample site, with both libraries
// loaded from it before the test body runs.
class AliasDirectoryOverLibraries : public ::testing::Test {
  protected:
    void SetUp() override {
        const fs::path work = home_.path() / TVUSER_WORK_DIR_NAME;
        fs::create_directory(work);
        // Copies the top-level entries of the fixture site directory, flat, into the work
        // directory, so tests can change files without touching the fixtures.
        for (const auto& entry : fs::directory_iterator(fs::path(TV_FIXTURES_DIR) / "site"))
            fs::copy_file(entry.path(), work / entry.path().filename());
        // load() returns 0 on success; on failure the library's last error is printed and the test
        // stops here.
        ASSERT_EQ(users_.load(), 0) << users_.lastError();
        ASSERT_EQ(lists_.load(), 0) << lists_.lastError();
    }

    // Declared first so the scratch home exists before the libraries are built on its path.
    test::ScratchDir home_;
    TvUserLibrary users_{home_.path(), TV_BIN_DIR};
    TvListLibrary lists_{home_.path(), TV_BIN_DIR};
    // Built from the two libraries and declared after them, so it is constructed after them and
    // destroyed before them.
    LibraryAliasDirectory directory_{users_, lists_};
};

// Matching ignores case in both the local part and the domain, but the domain must match: the same
// name under another domain is a different address, and an account name is never reported as a
// list or the reverse.
TEST_F(AliasDirectoryOverLibraries, KnowsAccountsAndListsIgnoringCase) {
    EXPECT_TRUE(directory_.accountExists("jsmith@example.test"));
    EXPECT_TRUE(directory_.accountExists("JSmith@Example.TEST"));
    EXPECT_FALSE(directory_.accountExists("jsmith@sales.example.test"));
    EXPECT_FALSE(directory_.accountExists("Staff@example.test"));
    EXPECT_TRUE(directory_.listExists("staff@EXAMPLE.test"));
    EXPECT_TRUE(directory_.listExists("Announce@sales.example.test"));
    EXPECT_FALSE(directory_.listExists("Staff@sales.example.test"));
    EXPECT_FALSE(directory_.listExists("jsmith@example.test"));
}

TEST_F(AliasDirectoryOverLibraries, ListsEveryAccountWithItsFullName) {
    const std::vector<AccountName> accounts = directory_.accounts();
    // The count must equal the user library's own count, so accounts() leaves out no account.
    EXPECT_EQ(static_cast<int>(accounts.size()), users_.api().TV_UserCount());
    const auto jsmith = std::find_if(accounts.begin(), accounts.end(), [](const AccountName& a) {
        return a.address == "jsmith@example.test";
    });
    ASSERT_NE(jsmith, accounts.end());
    EXPECT_EQ(jsmith->fullName, "John Smith");
    // Enumerating twice gives the same accounts: the first search was closed.
    EXPECT_EQ(directory_.accounts().size(), accounts.size());
}

// Unloading both libraries turns every query into a plain "no" or an empty list rather than an
// error.
TEST_F(AliasDirectoryOverLibraries, UnloadedLibrariesKnowNothing) {
    users_.unload();
    lists_.unload();
    EXPECT_FALSE(directory_.accountExists("jsmith@example.test"));
    EXPECT_FALSE(directory_.listExists("Staff@example.test"));
    EXPECT_TRUE(directory_.accounts().empty());
    // There is nothing to check afterwards; the call only has to return.
    directory_.deleteFromAddressBook("info@example.test");
}

}  // namespace
}  // namespace tv
