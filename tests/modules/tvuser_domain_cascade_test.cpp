// What the library does when a domain is renamed or removed: accounts move one by one inside
// the program's enumeration and are written when it ends, message directories follow, web
// rights move with the addresses, auto-response lists and exclusions follow the domain, and
// leftovers of the old domain are forgotten.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account_site.h"
#include "common/strings.h"
#include "platform/profile.h"

namespace tv::test {
namespace {

using DomainCascade = AccountSite;

// The program's renaming of a domain, step 1: every account of the old domain moves inside an
// enumeration. `during` runs after the first account moved.
template <class During>
int renameAccounts(const TvUserApi& api, const std::string& from, const std::string& to,
                   bool relocate, During during) {
    // Counts the accounts that were moved. `during` runs only when this count first reaches 1, so
    // it sees the state after exactly one change.
    int renamed = 0;
    int account = -1;
    // TV_FindFirst returns a search handle and gives the first account. A result of 0 means the
    // loop never runs. After that, each TV_FindNext result decides whether another account was
    // delivered.
    const int search = api.TV_FindFirst(&account);
    for (bool more = search != 0; more; more = api.TV_FindNext(search, &account)) {
        UserInfo old{};
        EXPECT_EQ(api.TV_GetUserInfo(account, &old), 1);
        // The domain comparison ignores letter case, so a caller passing "SALES.example.test"
        // still matches accounts stored as "sales.example.test".
        if (!equalsNoCase(old.Domain, from)) continue;
        // The old record is read before the domain is set. TV_ChangeUser then gets the account's
        // previous address, together with the new one built from the same mailbox.
        EXPECT_EQ(api.TV_SetDomain(account, to.c_str()), 1);
        // TV_ChangeUser returns 0 on success. `relocate` decides whether the message directory
        // follows the new domain.
        EXPECT_EQ(api.TV_ChangeUser(&old, (std::string(old.Mailbox) + "@" + to).c_str(), relocate),
                  0);
        if (++renamed == 1) during();
    }
    // The search is closed only if it was opened. The following tests show that closing it is what
    // writes the pending changes to UserList.dat.
    if (search) api.TV_FindClose(search);
    return renamed;
}

// The fixture's sales.example.test domain holds two accounts, ann and bob. Both move, and the
// account named after the domain stays where it is.
TEST_F(DomainCascade, RenamingMovesExactlyTheAccountsOfTheDomain) {
    // An account elsewhere whose mailbox and directory name the old domain stays as it is.
    UserInfo lookalike = newAccount("sales.example.test", "example.test", "Look Alike");
    ASSERT_EQ(api().TV_AddUser(&lookalike, 0), 0);
    const int bob = api().TV_GetByEmail("bob@sales.example.test");
    // Setting a web bit for bob gives him his own WebAcces.dat section. The rename must carry that
    // section over to his new address.
    ASSERT_EQ(api().TV_SetWebConfigBit(bob, TV_WEB_UNSHOWN, 1), 1);
    api().TV_GetFree(bob);
    const fs::path web = file("WebAcces.dat");
    ASSERT_TRUE(
        profile::writeString(web, "ann@new.test", "Access", "NNNNNNNNNNNNNNNNN"));  // leftover
    // This snapshot is compared inside `during`. After one account has moved, the list file must
    // still be byte for byte the same.
    const std::string before = readFile(file("UserList.dat"));

    bool checked = false;
    // The source domain is given in other letter case on purpose, to show that matching ignores
    // case.
    const int renamed = renameAccounts(api(), "SALES.example.test", "new.test", true, [&] {
        EXPECT_EQ(readFile(file("UserList.dat")), before) << "written when the enumeration ends";
        checked = true;
    });
    // `checked` proves that the lambda ran, so the unchanged-file check was really made.
    EXPECT_TRUE(checked);
    EXPECT_EQ(renamed, 2);

    const std::vector<std::string> expected = {"Tervane@example.test",
                                               "jsmith@example.test",
                                               "pjones@example.test",
                                               "ann@new.test",
                                               "bob@new.test",
                                               "carol@support.example.test",
                                               "sales.example.test@example.test"};
    // Only ann and bob changed domain. The look-alike account keeps its address, and the list
    // keeps its order.
    EXPECT_EQ(addresses(), expected);
    // Reloading from disk and getting the same list shows that the rename reached the file, not
    // just memory.
    ASSERT_EQ(api().TV_ReloadUsers(), 1);
    EXPECT_EQ(addresses(), expected);

    const UserInfo ann = recordOf("ann@new.test");
    EXPECT_STREQ(ann.Mailbox, "ann");
    EXPECT_STREQ(ann.Domain, "new.test");
    // With relocation on, the domain part of the directory becomes new.test while the mailbox part
    // stays the same.
    EXPECT_STREQ(ann.MailDir, "C:\\TERVANE\\USERS\\new.test\\ann\\");
    EXPECT_EQ(ann.WebConfigBits, 0xA053u) << "the leftover section did not pass to ann";
    // The look-alike's directory names the old domain only as its mailbox folder, so relocation
    // leaves it alone.
    EXPECT_STREQ(recordOf("sales.example.test@example.test").MailDir,
                 "C:\\TERVANE\\USERS\\example.test\\sales.example.test\\");
    EXPECT_EQ(recordOf("bob@new.test").WebConfigBits, 0xA057u) << "bob's rights moved with him";
    // Bob's section under his old address is removed once his rights have moved.
    EXPECT_FALSE(profile::sectionExists(web, "bob@sales.example.test"));

    // Restrictions and the pruning flag are part of the account and move with it.
    UserInfo bobRecord = recordOf("bob@new.test");
    char action[257];
    char exceptions[TVUSER_EXCEPTIONS_MAX];
    // A result of 1 on bob's record after the move shows that his inbound restriction travelled
    // with the account.
    EXPECT_EQ(api().TV_RestrictInboundMail(&bobRecord, action, sizeof action, exceptions,
                                           sizeof exceptions),
              1);
}

TEST_F(DomainCascade, RenamingWithoutRelocationKeepsTheDirectories) {
    // With relocate false, carol's domain changes but her directory keeps naming
    // support.example.test.
    renameAccounts(api(), "support.example.test", "help.test", false, [] {});
    EXPECT_STREQ(recordOf("carol@help.test").MailDir,
                 "C:\\TERVANE\\USERS\\support.example.test\\carol\\");
}

TEST_F(DomainCascade, ChangingOneAccountOutsideAnEnumerationWritesAtOnce) {
    UserInfo old = recordOf("jsmith@example.test");
    // Outside an enumeration there is nothing to wait for, so the change is written to
    // UserList.dat at once.
    ASSERT_EQ(api().TV_ChangeUser(&old, "john@example.test", 1), 0);
    // The leading CRLF anchors the match to the start of a line, and the `|` separators check the
    // mailbox and domain fields.
    EXPECT_NE(readFile(file("UserList.dat")).find("\r\njohn@example.test|john|example.test|"),
              std::string::npos);
    EXPECT_STREQ(recordOf("john@example.test").MailDir, "C:\\TERVANE\\USERS\\example.test\\john\\");

    UserInfo pat = recordOf("pjones@example.test");
    // The clash is found even though the new address differs from ann's stored address in letter
    // case.
    EXPECT_EQ(api().TV_ChangeUser(&pat, "ANN@sales.example.test", 1), TVUSER_MSG_ADDRESS_IN_USE);
    // An address with no `@` and domain is rejected as invalid.
    EXPECT_EQ(api().TV_ChangeUser(&pat, "no-domain", 1), TVUSER_MSG_ADDRESS_INVALID);
    // A mailbox of 31 characters is rejected as invalid.
    EXPECT_EQ(api().TV_ChangeUser(&pat, (std::string(31, 'p') + "@example.test").c_str(), 1),
              TVUSER_MSG_ADDRESS_INVALID);
    // `old` still describes jsmith, who is now john, so the library no longer finds the account it
    // names.
    EXPECT_EQ(api().TV_ChangeUser(&old, "again@example.test", 1), TVUSER_MSG_NO_SUCH_ACCOUNT);

    // A directory that would outgrow its field stays where it is.
    const std::string deep = "C:\\" + std::string(60, 'D') + "\\example.test\\pjones\\";
    // The 60-character prefix makes the directory too long for MailDir once example.test is
    // swapped for the much longer domain below.
    setText(pat.MailDir, deep);
    const int h = api().TV_GetByEmail("pjones@example.test");
    // The long directory is stored first, because the rename works from the stored record.
    ASSERT_EQ(api().TV_SetUserInfo(h, &pat), 0);
    api().TV_GetFree(h);
    // The address change itself still succeeds; only the directory stays where it was.
    ASSERT_EQ(api().TV_ChangeUser(&pat, "pjones@a-much-longer-domain-name.example.test", 1), 0);
    EXPECT_EQ(recordOf("pjones@a-much-longer-domain-name.example.test").MailDir, deep);
}

TEST_F(DomainCascade, ChangesWaitingAreWrittenWhenTheEnumerationIsClosedEarly) {
    const int h = api().TV_GetByEmail("jsmith@example.test");
    // Giving jsmith a web bit creates the WebAcces.dat section whose move is checked after the
    // close.
    ASSERT_EQ(api().TV_SetWebConfigBit(h, TV_WEB_UNSHOWN, 1), 1);
    api().TV_GetFree(h);
    const std::string before = readFile(file("UserList.dat"));

    int account = -1;
    const int search = api().TV_FindFirst(&account);
    // A single TV_FindNext moves on from the first account to jsmith, which the assertion below
    // confirms.
    ASSERT_EQ(api().TV_FindNext(search, &account), 1);
    UserInfo old{};
    ASSERT_EQ(api().TV_GetUserInfo(account, &old), 1);
    ASSERT_STREQ(old.Email, "jsmith@example.test");
    // This change is made inside an open enumeration, so the list file must stay as it was.
    ASSERT_EQ(api().TV_ChangeUser(&old, "john@example.test", 1), 0);
    EXPECT_EQ(readFile(file("UserList.dat")), before);
    // In memory the record already answers to its new name, while its WebAcces.dat section still
    // sits under the old address.
    EXPECT_EQ(recordOf("john@example.test").WebConfigBits, 0xA057u)
        << "its rights, still under the old name";

    // The search is closed after a single step. The writes waiting from the change happen here all
    // the same.
    api().TV_FindClose(search);
    EXPECT_NE(readFile(file("UserList.dat")).find("\r\njohn@example.test|john|"),
              std::string::npos);
    // After the close, jsmith's web rights are found under john's address.
    EXPECT_EQ(profile::getString(file("WebAcces.dat"), "john@example.test", "Access"),
              "YYYNNYNYNNNNNNYNY");
}

TEST_F(DomainCascade, AutoResponseListsAndExclusionsFollowTheDomain) {
    UserInfo other = newAccount("dave", "example.test", "Dave Hill");
    // The domain is written in mixed case; the update below must still find it and replace it.
    setText(other.AutoRespRemoveFromList, "Leavers@SALES.example.test");
    // The domain here merely begins with sales.example.test, so it must not be changed. The extra
    // NUL ends the list.
    const char exclusions[] = "someone@sales.example.test.evil\0";
    std::memcpy(other.AutoRespExclusions, exclusions, sizeof exclusions);
    ASSERT_EQ(api().TV_AddUser(&other, 0), 0);
    UserInfo plain = newAccount("erin", "example.test", "Erin Page");
    setText(plain.AutoRespAddToList, "News@Sales.Example.Test");
    ASSERT_EQ(api().TV_AddUser(&plain, 0), 0);
    // Reloading makes every record match the file before the update is run.
    ASSERT_EQ(api().TV_ReloadUsers(), 1);  // every account as read from the file

    // Three accounts change: ann's add list, erin's add list and dave's remove list. The local
    // part of each address keeps its letter case.
    EXPECT_EQ(api().TV_UpdateAutoRespDomains("sales.example.test", "new.test"), 3);
    EXPECT_STREQ(recordOf("ann@sales.example.test").AutoRespAddToList, "Announce@new.test");
    EXPECT_STREQ(recordOf("erin@example.test").AutoRespAddToList, "News@new.test");
    const UserInfo dave = recordOf("dave@example.test");
    EXPECT_STREQ(dave.AutoRespRemoveFromList, "Leavers@new.test");
    // Dave's exclusion list stays byte for byte the same, because its domain only has the old one
    // as a prefix.
    EXPECT_EQ(std::memcmp(dave.AutoRespExclusions, exclusions, sizeof exclusions), 0);

    // Only one account changes here. Its exclusion list had an example.test entry, and the
    // wildcard entry on another domain is kept.
    EXPECT_EQ(api().TV_UpdateAutoRespDomains("example.test", "corp.test"), 1);
    const char moved[] = "*@spam.test\0boss@corp.test\0";
    EXPECT_EQ(
        std::memcmp(recordOf("ann@sales.example.test").AutoRespExclusions, moved, sizeof moved), 0);
    // A domain that no list names changes no account and returns 0.
    EXPECT_EQ(api().TV_UpdateAutoRespDomains("nowhere.test", "corp.test"), 0);
    // After a reload the updated lists are still there, so the update was written to the file.
    ASSERT_EQ(api().TV_ReloadUsers(), 1);
    EXPECT_STREQ(recordOf("ann@sales.example.test").AutoRespAddToList, "Announce@new.test");
}

TEST_F(DomainCascade, LeftoversOfADomainAreForgotten) {
    const fs::path web = file("WebAcces.dat");
    // This section's address belongs to no account, so it is a leftover of the domain.
    ASSERT_TRUE(
        profile::writeString(web, "gone@sales.example.test", "Access", "YYYYYYYYYYYYYYYYY"));
    ASSERT_TRUE(profile::writeString(web, "x@other.test", "Access", "YYYYYYYYYYYYYYYYY"));
    const int bob = api().TV_GetByEmail("bob@sales.example.test");
    // Bob is a live account, so his section must survive the cleanup.
    ASSERT_EQ(api().TV_SetWebConfigBit(bob, TV_WEB_UNSHOWN, 1), 1);
    api().TV_GetFree(bob);
    UserInfo waiting = newAccount("new", "sales.example.test", "Not Added");
    // The restriction is set on a record that was never added to the database.
    ASSERT_EQ(api().TV_SetInboundMailRestrictions(&waiting, 1, "Refused", ""), 1);

    // The domain is passed in upper case, and the call returns 2 for this setup.
    EXPECT_EQ(api().DeleteDomainFromDB("SALES.example.test"), 2);
    EXPECT_FALSE(profile::sectionExists(web, "gone@sales.example.test"));
    // Only the leftover section goes. Bob's section stays, and so does the section of the other
    // domain.
    EXPECT_TRUE(profile::sectionExists(web, "bob@sales.example.test"));
    EXPECT_TRUE(profile::sectionExists(web, "x@other.test"));
    char action[257];
    char exceptions[16];
    // A result of 0 shows that the restriction kept for the unadded address was dropped with the
    // domain.
    EXPECT_EQ(api().TV_RestrictInboundMail(&waiting, action, sizeof action, exceptions,
                                           sizeof exceptions),
              0);
    // The account count is still the fixture's six.
    EXPECT_EQ(api().TV_UserCount(), 6) << "accounts are not touched";
}

TEST_F(DomainCascade, RemovingADomainDeletesItsAccounts) {
    // Addresses are gathered while the enumeration runs and deleted only after TV_FindClose.
    std::vector<std::string> doomed;
    int account = -1;
    const int search = api().TV_FindFirst(&account);
    for (bool more = search != 0; more; more = api().TV_FindNext(search, &account)) {
        char domain[sizeof(UserInfo::Domain)];
        char email[sizeof(UserInfo::Email)];
        api().TV_GetDomain(account, domain, sizeof domain);
        api().TV_GetEmail(account, email, sizeof email);
        if (equalsNoCase(domain, "sales.example.test")) doomed.emplace_back(email);
    }
    api().TV_FindClose(search);
    for (const std::string& address : doomed)
        EXPECT_EQ(api().TV_DeleteUser(address.c_str(), 383), 1);
    // The reload shows that the deletions reached the file. Only accounts of other domains are
    // left.
    ASSERT_EQ(api().TV_ReloadUsers(), 1);
    EXPECT_EQ(addresses(),
              (std::vector<std::string>{"Tervane@example.test", "jsmith@example.test",
                                        "pjones@example.test", "carol@support.example.test"}));
}

}  // namespace
}  // namespace tv::test
