// What goes with an account stored under another address or deleted, over the sample site: its
// aliases and its member lines in the mailing lists follow it or go with it, the directive is
// queued, and a failure leaves every file as it was and queues nothing.
#include "editors/accounts/account_cascade.h"

#include "common/atomic_file.h"
#include "editors/accounts/account_deletion.h"
#include "editors/accounts/account_edit.h"
#include "editors/accounts/account_site.h"
#include "editors/rules/alias_file.h"
#include "store/file_ids.h"
#include "support/dir_snapshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tv {
namespace {

using Lines = std::vector<std::string>;

// The account that every test here renames or deletes, in the letter case it is stored under.
constexpr const char* kBob = "bob@sales.example.test";
// Its member lines as the list files hold them: the Staff line with its leading '^' and full name,
// and the Announce line in capitals with a trailing space. The rename cases expect those parts
// kept and only the address respelled.
const std::string kStaffMember = "^bob@sales.example.test Bob Stone\r\n";
const std::string kAnnounceMember = "BOB@SALES.EXAMPLE.TEST \r\n";
// bob's, pjones' and carol's MultiFetch entries, bob's first in other letter case.
const std::string kMultiFetch =
    "Bob@Sales.Example.Test, pop.x.test, bob, -pw, Yes, No, No\r\n"
    "pjones@example.test, pop.y.test, pj, -pw, Yes, Yes, No\r\n"
    "carol@support.example.test, pop.z.test, carol, -pw, No, No, No\r\n";

// Fixture over the sample site. Its SetUp adds aliases, MultiFetch entries and list memberships
// for the account, so each test can check that they follow the account or go with it.
class AccountCascadeTest : public test::AccountEditorSite {
  protected:
    void SetUp() override {
        AccountEditorSite::SetUp();
        // Two aliases point at the account, one in other letter case and with two spaces after
        // '='. A third points at another account and must survive every change here.
        ASSERT_EQ(writeAliasFile(keys_, Lines{"info@sales.example.test = bob@sales.example.test",
                                              "help@sales.example.test =  BOB@Sales.Example.Test",
                                              "sales@example.test = pjones@example.test"}),
                  "");
        ASSERT_EQ(replaceFileAtomically(keys_.path(fileid::kMultiFetch), kMultiFetch), "");
        // The list files are read before the member lines are appended, so staff_ and announce_
        // hold each list without the account, the form expected after a delete.
        staff_ = file("Staff@example.test.grp");
        announce_ = file("Announce@sales.example.test.grp");
        ASSERT_EQ(replaceFileAtomically(work_ / "Staff@example.test.grp", staff_ + kStaffMember),
                  "");
        ASSERT_EQ(replaceFileAtomically(work_ / "Announce@sales.example.test.grp",
                                        announce_ + kAnnounceMember),
                  "");
    }
    static std::string readWholeFileText(const std::filesystem::path& path) {
        std::string content;
        EXPECT_TRUE(readWholeFile(path, content)) << path;
        return content;
    }
    // Reads a file in the working directory. A file that cannot be read fails the test and yields
    // an empty string.
    std::string file(const char* name) {
        std::string content;
        EXPECT_TRUE(readWholeFile(work_ / name, content)) << name;
        return content;
    }
    // The database can no longer be written (a directory took its name); what it read stays.
    void breakUserList() {
        // Removing the file and making a directory of the same name keeps the data already loaded
        // while making any later write fail.
        std::filesystem::remove(work_ / "UserList.dat");
        std::filesystem::create_directory(work_ / "UserList.dat");
    }

    std::string staff_;  // the list files of the site, without bob's member lines
    std::string announce_;
};

// One rename: the new mailbox and domain, and what each list line must read afterwards.
struct RenameCase {
    const char* mailbox;
    const char* domain;
    const char* staffMember;  // bob's line in the Staff list afterwards
    const char* announceMember;
};

class AccountRenameTest : public AccountCascadeTest,
                          public ::testing::WithParamInterface<RenameCase> {};

TEST_P(AccountRenameTest, AliasesAndListMembershipsFollowTheNewAddress) {
    const RenameCase& c = GetParam();
    const std::string to = std::string(c.mailbox) + "@" + c.domain;
    UserInfo record = recordOf(kBob);
    // The edit is built before the fields change, so untouched() keeps the old values that the
    // directive uses.
    AccountEdit edit(record, false, libraries_.user(), keys_);
    setFieldText(record.Mailbox, c.mailbox);
    setFieldText(record.Domain, c.domain);
    // The address is composed from the changed parts before storing, and the stored Email is
    // checked below to equal mailbox@domain.
    edit.composeAddress();
    ASSERT_EQ(edit.storeRecord(pending_, cascade_), "");

    // The directive carries the old address, the old password, the old domain and the full name,
    // then the new address.
    EXPECT_EQ(pending_.lines(),
              Lines{"+CHANGE USER bob@sales.example.test|" + fieldText(edit.untouched().Password) +
                    "|sales.example.test|Bob Stone|" + to});
    EXPECT_EQ(fieldText(recordOf(to).Email), to);
    // Both aliases now point at the new address, each keeping its own spacing after '='. The
    // unrelated alias is untouched.
    EXPECT_EQ(readAliasFile(keys_),
              (Lines{"info@sales.example.test = " + to, "help@sales.example.test =  " + to,
                     "sales@example.test = pjones@example.test"}));
    EXPECT_EQ(file("Staff@example.test.grp"), staff_ + c.staffMember);
    EXPECT_EQ(file("Announce@sales.example.test.grp"), announce_ + c.announceMember);
    // Only the first MultiFetch line changes: the new address replaces the old one in its other
    // letter case. The rest of the file, everything after the first newline, is kept.
    EXPECT_EQ(readWholeFileText(keys_.path(fileid::kMultiFetch)),
              to + ", pop.x.test, bob, -pw, Yes, No, No\r\n" +
                  kMultiFetch.substr(kMultiFetch.find('\n') + 1));
}

INSTANTIATE_TEST_SUITE_P(
    Renames, AccountRenameTest,
    ::testing::Values(
        RenameCase{"robert", "sales.example.test", "^robert@sales.example.test Bob Stone\r\n",
                   "robert@sales.example.test \r\n"},
        // Letter case alone: the files spell the address as the account now does.
        RenameCase{"Bob", "sales.example.test", "^Bob@sales.example.test Bob Stone\r\n",
                   "Bob@sales.example.test \r\n"},
        // The Staff list has "!bob@example.test Bob Baker" already: nobody is listed twice.
        RenameCase{"bob", "example.test", "", "bob@example.test \r\n"}));

TEST_F(AccountCascadeTest, AFailedStoreOfARenamedAccountLeavesEveryFileAndQueuesNothing) {
    UserInfo record = recordOf(kBob);
    AccountEdit edit(record, false, libraries_.user(), keys_);
    setFieldText(record.Mailbox, "robert");
    edit.composeAddress();
    // The database is broken after the edit has read the record, and the snapshot is taken after
    // that, so only what storeRecord does is compared.
    breakUserList();
    const auto before = test::snapshotDir(work_);
    EXPECT_EQ(edit.storeRecord(pending_, cascade_), message(TVUSER_MSG_DATABASE_NOT_WRITTEN));
    EXPECT_TRUE(pending_.empty());
    EXPECT_EQ(test::snapshotDir(work_), before);
    // The account still exists under its old address.
    EXPECT_TRUE(exists(kBob));
}

TEST_F(AccountCascadeTest, ADeletedAccountLeavesItsAliasesAndListsBehind) {
    // The address is given in other letter case, and the directive names it as stored.
    ASSERT_EQ(deleteAccount(context_, "BOB@Sales.Example.Test"), "");
    EXPECT_EQ(pending_.lines(), Lines{"+DELETE USER bob@sales.example.test"});
    EXPECT_FALSE(exists(kBob));
    // Both aliases to the account go, and only the one to another account is left.
    EXPECT_EQ(readAliasFile(keys_), Lines{"sales@example.test = pjones@example.test"});
    EXPECT_EQ(file("Staff@example.test.grp"), staff_);
    EXPECT_EQ(file("Announce@sales.example.test.grp"), announce_);
}

// Several accounts go in one change: every trace of each of them, the others' untouched.
TEST_F(AccountCascadeTest, DeletedAccountsGoTogether) {
    // Two accounts go in one call, and the third account in MultiFetch must stay.
    const std::vector<std::string> gone = {"BOB@Sales.Example.Test", "pjones@example.test"};
    ASSERT_EQ(deleteAccounts(context_, gone), "");
    EXPECT_EQ(pending_.lines(),
              (Lines{"+DELETE USER bob@sales.example.test", "+DELETE USER pjones@example.test"}));
    EXPECT_FALSE(exists(kBob));
    EXPECT_FALSE(exists("pjones@example.test"));
    EXPECT_TRUE(exists("carol@support.example.test"));
    // The one remaining alias pointed at the second deleted account, so the alias file ends up
    // empty.
    EXPECT_EQ(readAliasFile(keys_), Lines{});
    EXPECT_EQ(file("Staff@example.test.grp"), staff_);
    EXPECT_EQ(readWholeFileText(keys_.path(fileid::kMultiFetch)),
              "carol@support.example.test, pop.z.test, carol, -pw, No, No, No\r\n");
}

// Three refusals: the system account, an unknown address, and a database that cannot be written.
TEST_F(AccountCascadeTest, AnAccountThatIsNotDeletedLeavesEveryFileAndQueuesNothing) {
    const struct {
        const char* address;
        bool breakDatabase;
        std::string error;
    } cases[] = {
        {"tERVANE@example.test", false, std::string(kSystemAccountRefusal)},
        {"nobody@example.test", false, message(TVUSER_MSG_NO_SUCH_ACCOUNT)},
        {kBob, true, "The account bob@sales.example.test could not be deleted."},
    };
    for (const auto& c : cases) {
        // Only the last case breaks the database, and the break stays for the rest of the loop, so
        // that case must remain last.
        if (c.breakDatabase) breakUserList();
        // The snapshot is taken for each case after any break, so each comparison covers the
        // deletion alone.
        const auto before = test::snapshotDir(work_);
        EXPECT_EQ(deleteAccount(context_, c.address), c.error) << c.address;
        EXPECT_EQ(test::snapshotDir(work_), before) << c.address;
        EXPECT_TRUE(pending_.empty()) << c.address;
    }
    // After all three refusals, the account still exists.
    EXPECT_TRUE(exists(kBob));
}

}  // namespace
}  // namespace tv
