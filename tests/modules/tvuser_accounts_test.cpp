// The account database of the user database library through its C interface: adding,
// reading, changing and deleting accounts, lookups, enumeration, and what the library keeps
// beside the record (restrictions, pruning flag, web rights, queue list).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account_site.h"
#include "platform/profile.h"

namespace tv::test {
namespace {

using Accounts = AccountSite;

// Addresses of the sample site in the order the tests expect addresses() to give them. Tests
// compare against it to show that a refused, failed or undone change left the accounts as they
// were. The capital T of the first address is expected back as stored.
const std::vector<std::string> kSiteAccounts = {
    "Tervane@example.test",   "jsmith@example.test",    "pjones@example.test",
    "ann@sales.example.test", "bob@sales.example.test", "carol@support.example.test"};

// Copies the address of a handle through TV_GetEmail into a buffer as wide as UserInfo::Email. The
// tests expect an empty string back for a handle that names no account, as after a reload.
std::string emailOf(const TvUserApi& api, int handle) {
    char email[sizeof(UserInfo::Email)];
    api.TV_GetEmail(handle, email, sizeof email);
    return email;
}

TEST_F(Accounts, AddReadChangeAndDeleteAnAccount) {
    // A first lookup by name builds that index; the changes below must keep it.
    ASSERT_EQ(api().TV_GetByFullName("Mary Lee"), -1);
    // The sample site holds six accounts, so one more gives the count of 7 checked next.
    UserInfo added = newAccount("mlee", "sales.example.test", "Mary Lee");
    ASSERT_EQ(api().TV_AddUser(&added, 0), 0);
    EXPECT_EQ(api().TV_UserCount(), 7);

    // Found in lower case although added after the name index was first built, so adding an
    // account must have updated that index.
    const int byOldName = api().TV_GetByFullName("mary lee");
    EXPECT_EQ(emailOf(api(), byOldName), "mlee@sales.example.test");
    api().TV_GetFree(byOldName);
    // Found in any letter case; the record comes back byte for byte.
    const int h = api().TV_GetByEmail("MLee@Sales.Example.Test");
    // Lookups give -1 when nothing is found, so any handle at or above zero names an account.
    ASSERT_GE(h, 0);
    UserInfo read{};
    ASSERT_EQ(api().TV_GetUserInfo(h, &read), 1);
    // The whole struct is compared, reserved bytes included, so the library keeps bytes it does
    // not use.
    EXPECT_EQ(std::memcmp(&read, &added, sizeof read), 0);

    // A new full name and a new address: the old keys find nothing, the new ones the account.
    UserInfo changed = read;
    setText(changed.FullName, "Mary Stone");
    setText(changed.Mailbox, "mstone");
    setText(changed.Email, "mstone@sales.example.test");
    // Writers such as TV_AddUser and TV_SetUserInfo return 0 on success, while TV_GetUserInfo
    // returns 1.
    ASSERT_EQ(api().TV_SetUserInfo(h, &changed), 0);
    EXPECT_EQ(emailOf(api(), h), "mstone@sales.example.test");
    EXPECT_EQ(api().TV_GetByEmail("mlee@sales.example.test"), -1);
    EXPECT_EQ(api().TV_GetByFullName("Mary Lee"), -1);
    const int byName = api().TV_GetByFullName("MARY STONE");
    EXPECT_EQ(emailOf(api(), byName), "mstone@sales.example.test");
    api().TV_GetFree(byName);

    // The change reached the file: a fresh read of the database has it.
    ASSERT_EQ(api().TV_ReloadUsers(), 1);
    // h was taken before the reload; after it, the handle reads as no account, yet it can still be
    // freed.
    EXPECT_EQ(emailOf(api(), h), "") << "handles name nothing after a reload";
    api().TV_GetFree(h);
    const UserInfo reread = recordOf("mstone@sales.example.test");
    EXPECT_EQ(std::memcmp(&reread, &changed, sizeof reread), 0);

    // Deleting gives 1 the first time and 0 once the address names nothing.
    EXPECT_EQ(api().TV_DeleteUser("mstone@sales.example.test", TVUSER_PART_ALL), 1);
    EXPECT_EQ(api().TV_GetByEmail("mstone@sales.example.test"), -1);
    EXPECT_EQ(api().TV_DeleteUser("mstone@sales.example.test", TVUSER_PART_ALL), 0);
    ASSERT_EQ(api().TV_ReloadUsers(), 1);
    // After the round trip the site is exactly the sample again, in order.
    EXPECT_EQ(addresses(), kSiteAccounts);
}

TEST_F(Accounts, RefusedChangesLeaveTheWorkDirectoryAlone) {
    // Snapshot of every file in the work directory; each refused call below must leave it byte for
    // byte as it was.
    const auto before = snapshotDir(work_);
    // The mailbox differs from the sample's jsmith only in letter case, and that is enough to
    // count as the same address.
    UserInfo taken = newAccount("JSmith", "example.test", "Another John");
    EXPECT_EQ(api().TV_AddUser(&taken, 0), TVUSER_MSG_ADDRESS_IN_USE);
    // nowhere.test is not one of the site's domains.
    UserInfo unknownDomain = newAccount("zed", "nowhere.test", "Zed");
    EXPECT_EQ(api().TV_AddUser(&unknownDomain, 0), TVUSER_MSG_DOMAIN_UNKNOWN);

    const int bob = api().TV_GetByEmail("bob@sales.example.test");
    UserInfo onto = recordOf("bob@sales.example.test");
    // Moving bob onto ann's address is refused like an add of a taken address.
    setText(onto.Email, "ann@sales.example.test");
    EXPECT_EQ(api().TV_SetUserInfo(bob, &onto), TVUSER_MSG_ADDRESS_IN_USE);
    api().TV_GetFree(bob);
    // An unknown address is not an error, only a result of 0.
    EXPECT_EQ(api().TV_DeleteUser("nobody@example.test", TVUSER_PART_ALL), 0);
    EXPECT_EQ(api().TV_DeleteUser("bob@sales.example.test", TVUSER_PART_WEB), 0)
        << "the account goes only with its identity part";
    // Equal snapshots show that no refused call rewrote any file, not even with the same content.
    EXPECT_EQ(snapshotDir(work_), before);
    EXPECT_EQ(addresses(), kSiteAccounts);
}

// The database file can't be replaced (a directory took its name): every change fails, and
// neither memory nor the web rights file keep any part of it.
TEST_F(Accounts, AFailedWriteTakesTheChangeBack) {
    ASSERT_EQ(api().TV_UserCount(), 6);
    // A directory now takes the file's name, so a rewrite of the database cannot succeed, while
    // the accounts read before stay in memory.
    fs::remove(file("UserList.dat"));
    fs::create_directory(file("UserList.dat"));
    // Snapshot taken after the directory is made, so the comparison at the end covers only the
    // changes tried below.
    const auto before = snapshotDir(work_);

    UserInfo added = newAccount("mlee", "example.test", "Mary Lee");
    added.WebConfigBits = TV_WEB_QUILLWEB;  // differs from the default: would need its own rights
    EXPECT_EQ(api().TV_AddUser(&added, 0), TVUSER_MSG_DATABASE_NOT_WRITTEN);
    // The refused account must not linger in memory either.
    EXPECT_EQ(api().TV_GetByEmail("mlee@example.test"), -1);

    const int h = api().TV_GetByEmail("jsmith@example.test");
    UserInfo moved = recordOf("jsmith@example.test");
    setText(moved.Email, "john@example.test");
    moved.WebConfigBits = TV_WEB_QUILLWEB;
    EXPECT_EQ(api().TV_SetUserInfo(h, &moved), TVUSER_MSG_DATABASE_NOT_WRITTEN);
    // The handle still names the old address; the rename was taken back in memory too.
    EXPECT_EQ(emailOf(api(), h), "jsmith@example.test");
    EXPECT_EQ(api().TV_GetByEmail("john@example.test"), -1);
    api().TV_GetFree(h);

    // A deletion whose write fails reports 0, as if nothing were found.
    EXPECT_EQ(api().TV_DeleteUser("pjones@example.test", TVUSER_PART_ALL), 0);
    // The snapshot covers the web rights file as well, so the rights the QuillWeb bit would need
    // were not written either.
    EXPECT_EQ(snapshotDir(work_), before);
    EXPECT_EQ(addresses(), kSiteAccounts);
}

// The batch forms take each record or address as the one-at-a-time forms would, in one write.
TEST_F(Accounts, BatchAddAndDelete) {
    // Five records with five outcomes: two stored and three refused, each for its own reason.
    std::vector<UserInfo> records = {
        newAccount("mlee", "example.test", "Mary Lee"),
        newAccount("JSmith", "example.test", "Another John"),  // taken
        newAccount("zed", "nowhere.test", "Zed"),              // unknown domain
        newAccount("MLEE", "example.test", "Mary Lee again"),  // named twice in the batch
        newAccount("kim", "sales.example.test", "Kim Park"),
    };
    // Every slot starts at -7, so the check below proves that each one was filled.
    std::vector<int> codes(records.size(), -7);
    // The return value counts the records stored: mlee and kim.
    EXPECT_EQ(api().TV_AddUsers(records.data(), static_cast<int>(records.size()), codes.data()), 2);
    // The fourth record is refused as in use because the first one, taken earlier in the same
    // batch, already holds its address.
    EXPECT_EQ(codes, (std::vector<int>{0, TVUSER_MSG_ADDRESS_IN_USE, TVUSER_MSG_DOMAIN_UNKNOWN,
                                       TVUSER_MSG_ADDRESS_IN_USE, 0}));
    ASSERT_EQ(api().TV_ReloadUsers(), 1);
    std::vector<std::string> expected = kSiteAccounts;
    // New accounts land at the end of the file in batch order.
    expected.insert(expected.end(), {"mlee@example.test", "kim@sales.example.test"});
    EXPECT_EQ(addresses(), expected);

    // kim appears twice, once in capitals; nobody is unknown.
    const std::vector<const char*> gone = {"KIM@sales.example.test", "nobody@example.test",
                                           "pjones@example.test", "kim@sales.example.test"};
    EXPECT_EQ(api().TV_DeleteUsers(gone.data(), static_cast<int>(gone.size()), TVUSER_PART_WEB), 0)
        << "accounts go only with their identity part";
    // Two accounts go: pjones and kim. The second naming of kim finds nothing more to delete.
    EXPECT_EQ(api().TV_DeleteUsers(gone.data(), static_cast<int>(gone.size()), TVUSER_PART_ALL), 2);
    ASSERT_EQ(api().TV_ReloadUsers(), 1);
    std::erase(expected, "kim@sales.example.test");
    std::erase(expected, "pjones@example.test");
    EXPECT_EQ(addresses(), expected);
}

// A batch whose write fails stores or deletes none of it, and says so for each record.
TEST_F(Accounts, AFailedBatchWriteChangesNothing) {
    // With the file turned into a directory, nothing in the batch can be written.
    ASSERT_EQ(api().TV_UserCount(), 6);
    fs::remove(file("UserList.dat"));
    fs::create_directory(file("UserList.dat"));
    const auto before = snapshotDir(work_);
    std::vector<UserInfo> records = {newAccount("mlee", "example.test", "Mary Lee"),
                                     newAccount("jsmith", "example.test", "Taken")};
    records[0].WebConfigBits = TV_WEB_QUILLWEB;  // would need rights of its own
    std::vector<int> codes(records.size());
    // A failed write gives -1 rather than a count of stored records.
    EXPECT_EQ(api().TV_AddUsers(records.data(), 2, codes.data()), -1);
    // The acceptable record reports the failed write, while the refused one keeps its own reason.
    EXPECT_EQ(codes,
              (std::vector<int>{TVUSER_MSG_DATABASE_NOT_WRITTEN, TVUSER_MSG_ADDRESS_IN_USE}));
    const std::vector<const char*> gone = {"pjones@example.test", "jsmith@example.test"};
    // A deletion batch whose write fails also returns -1.
    EXPECT_EQ(api().TV_DeleteUsers(gone.data(), 2, TVUSER_PART_ALL), -1);
    EXPECT_EQ(snapshotDir(work_), before);
    EXPECT_EQ(addresses(), kSiteAccounts);
}

// A reload reads the file again whenever it is not the one the library last read or wrote, even
// when rewritten in place at the same size.
TEST_F(Accounts, ReloadSeesAFileChangedBehindTheLibrary) {
    ASSERT_EQ(recordOf("jsmith@example.test").FullName, std::string("John Smith"));
    std::string text = readFile(file("UserList.dat"));
    // "|John Smith|" and "|Jane Smith|" are both 12 bytes, so the file keeps its size after the
    // change.
    const std::size_t at = text.find("|John Smith|");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 12, "|Jane Smith|");
    {
        // Opening with in as well as binary stops std::ofstream from truncating the file, so the
        // bytes are overwritten in place at the same size.
        std::ofstream out(file("UserList.dat"), std::ios::binary | std::ios::in);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    // The reload must notice the change although the size stayed the same.
    ASSERT_EQ(api().TV_ReloadUsers(), 1);
    EXPECT_EQ(recordOf("jsmith@example.test").FullName, std::string("Jane Smith"));

    // Unchanged since: still there, and handles end as after any reload.
    const int h = api().TV_GetByEmail("jsmith@example.test");
    // A reload of an unchanged file still ends the handles taken before it.
    ASSERT_EQ(api().TV_ReloadUsers(), 1);
    EXPECT_EQ(emailOf(api(), h), "");
    api().TV_GetFree(h);
    EXPECT_EQ(recordOf("jsmith@example.test").FullName, std::string("Jane Smith"));
}

TEST_F(Accounts, EnumerationKeepsItsPlace) {
    EXPECT_EQ(addresses(), kSiteAccounts);

    // Two enumerations at once, each at its own place; a deleted account is not met, one
    // added meanwhile is met at the end, and a renamed one is met once.
    int first = -1;
    int second = -1;
    // Each TV_FindFirst gives its own nonzero search and puts the first account's handle into its
    // argument.
    const int a = api().TV_FindFirst(&first);
    const int b = api().TV_FindFirst(&second);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    // Only search a moves on; b still stands on the first account, as the next check shows.
    ASSERT_EQ(api().TV_FindNext(a, &first), 1);
    EXPECT_EQ(emailOf(api(), first), "jsmith@example.test");
    EXPECT_EQ(emailOf(api(), second), "Tervane@example.test");

    // pjones, the account after a's place, is deleted; a must skip it, and the renamed ann must
    // come next under her new address.
    ASSERT_EQ(api().TV_DeleteUser("pjones@example.test", TVUSER_PART_ALL), 1);
    UserInfo added = newAccount("zoe", "example.test", "Zoe Park");
    ASSERT_EQ(api().TV_AddUser(&added, 0), 0);
    const int ann = api().TV_GetByEmail("ann@sales.example.test");
    UserInfo renamed = recordOf("ann@sales.example.test");
    setText(renamed.Email, "anne@sales.example.test");
    ASSERT_EQ(api().TV_SetUserInfo(ann, &renamed), 0);
    api().TV_GetFree(ann);

    std::vector<std::string> rest;
    while (api().TV_FindNext(a, &first)) rest.push_back(emailOf(api(), first));
    // anne is met once under her new address, and zoe, added during the walk, comes last.
    EXPECT_EQ(rest, (std::vector<std::string>{"anne@sales.example.test", "bob@sales.example.test",
                                              "carol@support.example.test", "zoe@example.test"}));
    EXPECT_EQ(api().TV_FindNext(a, &first), 0) << "an ended enumeration stays ended";
    // b was not moved by a's walk nor by the changes, and goes on from the first account.
    ASSERT_EQ(api().TV_FindNext(b, &second), 1);
    EXPECT_EQ(emailOf(api(), second), "jsmith@example.test");
    api().TV_FindClose(a);
    api().TV_FindClose(b);
    // Searching with a closed search gives 0 rather than a handle.
    EXPECT_EQ(api().TV_FindNext(a, &first), 0) << "a closed search delivers nothing";

    emptyDatabase();
    int none = 7;
    // With no accounts, TV_FindFirst returns 0 and sets the handle to -1 in place of the 7 put
    // there.
    EXPECT_EQ(api().TV_FindFirst(&none), 0);
    EXPECT_EQ(none, -1);
    EXPECT_EQ(api().TV_UserCount(), 0);
}

TEST_F(Accounts, LookupsByMailboxMailDirectoryAndFullName) {
    // A second account with mailbox bob, in another domain, makes the mailbox lookup ambiguous.
    UserInfo sameMailbox = newAccount("bob", "support.example.test", "Bob Stone");
    ASSERT_EQ(api().TV_AddUser(&sameMailbox, 0), 0);

    struct Case {
        int handle;
        const char* expected;  // nullptr: no account
    };
    // Each handle is taken when the table is built. A mailbox with no domain finds the account
    // that comes first in file order; a domain in any letter case narrows the lookup. The first
    // mail directory matches in lower case, so it is the dropped final backslash that makes the
    // second one find nothing. bob stone finds the sample's sales account, which comes before the
    // one just added.
    const Case cases[] = {
        {api().TV_GetByMailbox("BOB", nullptr), "bob@sales.example.test"},  // first in order
        {api().TV_GetByMailbox("bob", "Support.Example.Test"), "bob@support.example.test"},
        {api().TV_GetByMailbox("bob", "example.test"), nullptr},
        {api().TV_GetByMailDir("c:\\tervane\\users\\example.test\\pjones\\"),
         "pjones@example.test"},
        {api().TV_GetByMailDir("C:\\TERVANE\\USERS\\example.test\\pjones"), nullptr},
        {api().TV_GetByFullName("bob stone"), "bob@sales.example.test"},
        {api().TV_GetByFullName(""), nullptr},
        {api().TV_GetByEmail(nullptr), nullptr},
    };
    for (const Case& c : cases) {
        if (c.expected) {
            EXPECT_EQ(emailOf(api(), c.handle), c.expected);
        } else {
            EXPECT_EQ(c.handle, -1);
        }
        // Handles of failed lookups, which are -1, are freed as well.
        api().TV_GetFree(c.handle);
    }

    // A record may stand for its address.
    const UserInfo carol = recordOf("carol@support.example.test");
    // A pointer to the record is passed where an address is wanted; the lookup takes the text it
    // finds there.
    const int h = api().TV_GetByEmail(reinterpret_cast<const char*>(&carol));
    EXPECT_EQ(emailOf(api(), h), "carol@support.example.test");
    char text[sizeof(UserInfo::MailDir)];
    const std::string dir = "C:\\TERVANE\\USERS\\support.example.test\\carol\\";
    // The reader returns the length of the whole text, here that of the path in dir.
    EXPECT_EQ(api().TV_GetMailDir(h, text, sizeof text), static_cast<int>(dir.size()));
    EXPECT_EQ(text, dir);
    // With room for 8 bytes the reader copies 7 characters and a NUL, yet still returns the full
    // length of 15.
    EXPECT_EQ(api().TV_GetPassword(h, text, 8), 15) << "the whole length, the text cut";
    EXPECT_STREQ(text, "\\\\SUPPO");
    api().TV_GetFree(h);
}

TEST_F(Accounts, FieldReadersOfTheSampleSite) {
    const int h = api().TV_GetByEmail("pjones@example.test");
    char text[sizeof(UserInfo::MailDir)];
    api().TV_GetFullName(h, text, sizeof text);
    EXPECT_STREQ(text, "Pat Jones");
    api().TV_GetMailbox(h, text, sizeof text);
    EXPECT_STREQ(text, "pjones");
    api().TV_GetDomain(h, text, sizeof text);
    EXPECT_STREQ(text, "example.test");
    // The password comes back in plain text, although the file holds it scrambled.
    api().TV_GetPassword(h, text, sizeof text);
    EXPECT_STREQ(text, "Pa55word");
    EXPECT_EQ(api().TV_GetHideFromEveryone(h), 1);
    api().TV_GetFree(h);

    const int other = api().TV_GetByEmail("jsmith@example.test");
    EXPECT_EQ(api().TV_GetHideFromEveryone(other), 0);
    api().TV_GetFree(other);
    // An invalid handle reads as not hidden.
    EXPECT_EQ(api().TV_GetHideFromEveryone(-1), 0);
    // An unknown handle returns 0 and leaves an empty string in the buffer.
    EXPECT_EQ(api().TV_GetFullName(12345, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
}

TEST_F(Accounts, NewRecordsTakeTheTemplateDefaults) {
    // [Templates] of the sample site leaves the flags at their defaults.
    UserInfo r;
    // Filling every byte with 0xAB shows any byte that TV_InitUserInfo leaves unset.
    std::memset(&r, 0xAB, sizeof r);
    api().TV_InitUserInfo(&r);
    EXPECT_EQ(r.AllowAccess, 1);
    EXPECT_EQ(r.AllowChangeViaEmail, 1);
    EXPECT_EQ(r.KeepForwardedMail, 1);
    EXPECT_EQ(r.AutoDecode, 0);
    EXPECT_EQ(r.HideFromEveryone, 0);
    EXPECT_EQ(r.MaxDiskSpace, 0u);
    // By the expectations in this test, string positions 0 to 3 hold bits 0 to 3, position 4 holds
    // none, and position p after it holds bit p-1. The Y at positions 0, 1, 5, 7, 14 and 16 thus
    // give bits 0, 1, 4, 6, 13 and 15, which make 0xA053.
    EXPECT_EQ(r.WebConfigBits, 0xA053u) << "YYNNNYNYNNNNNNYNY";
    EXPECT_EQ(r.Email[0], 0);
    // Reserved bytes are cleared too, not only the named fields.
    EXPECT_EQ(r.Reserved7061[258], 0);
    EXPECT_EQ(r.AutoRespExclusions[0], 0);

    const fs::path settings = file("Tervane.ini");
    ASSERT_TRUE(profile::writeString(settings, "Templates", "AllowAccess", "No"));
    ASSERT_TRUE(profile::writeString(settings, "Templates", "HideFromEveryone", "yes"));
    // Leading zeros are read as decimal: 0250 gives 250.
    ASSERT_TRUE(profile::writeString(settings, "Templates", "MaxMessageCount", "0250"));
    // 001500 KB at 1000 bytes each gives 1,500,000.
    ASSERT_TRUE(profile::writeString(settings, "Templates", "MaxDiskSpace", "001500"));
    // The _Default_ section of the web rights file supplies the rights of a new record. In ynnny
    // only position 0 gives a bit.
    ASSERT_TRUE(profile::writeString(file("WebAcces.dat"), "_Default_", "Access", "ynnny"));
    api().TV_InitUserInfo(&r);
    EXPECT_EQ(r.AllowAccess, 0);
    EXPECT_EQ(r.HideFromEveryone, 1);
    EXPECT_EQ(r.MaxMessageCount, 250u);
    EXPECT_EQ(r.MaxDiskSpace, 1500000u) << "KB of 1000 bytes";
    EXPECT_EQ(r.WebConfigBits, TV_WEB_QUILLWEB) << "position 4 holds no bit";
}

TEST_F(Accounts, RestrictionsOfAnAccountAndOfOneStillToBeAdded) {
    char action[257];
    char exceptions[TVUSER_EXCEPTIONS_MAX];
    UserInfo bob = recordOf("bob@sales.example.test");
    // 1 means the account is restricted. The buffers receive the action text and the exception
    // list.
    EXPECT_EQ(
        api().TV_RestrictInboundMail(&bob, action, sizeof action, exceptions, sizeof exceptions),
        1);
    EXPECT_STREQ(action, "Refused");
    // The list holds NUL-ended entries and closes with an empty one: 14+1 bytes, then 20+1 bytes,
    // then one closing NUL, 37 bytes in all.
    EXPECT_EQ(std::string(exceptions, 37),
              std::string("*@example.test\0*@sales.example.test\0\0", 37));
    EXPECT_EQ(
        api().TV_RestrictOutboundMail(&bob, action, sizeof action, exceptions, sizeof exceptions),
        1);
    EXPECT_STREQ(action, "Returned to sender");
    EXPECT_EQ(exceptions[0], 0);

    // Only whole entries reach a small buffer, and the list stays closed.
    char small[20];
    // In 20 bytes the first entry takes 15 and the closing NUL one more. The second entry would
    // need 21 bytes, so it is left out whole.
    api().TV_RestrictInboundMail(&bob, action, sizeof action, small, sizeof small);
    EXPECT_EQ(std::string(small, 16), std::string("*@example.test\0\0", 16));

    // A flag of 0 with an empty action and list clears the restriction; the reload checks that the
    // change reached the disk.
    ASSERT_EQ(api().TV_SetInboundMailRestrictions(&bob, 0, "", ""), 1);
    ASSERT_EQ(api().TV_ReloadUsers(), 1);
    EXPECT_EQ(
        api().TV_RestrictInboundMail(&bob, action, sizeof action, exceptions, sizeof exceptions),
        0);
    // The action still comes back filled when nothing is restricted.
    EXPECT_STREQ(action, "Refused") << "the default action";

    // A new account: restrictions given before it is added wait for it...
    UserInfo added = newAccount("local", "example.test", "Local Only");
    // Set on a record that is not in the database yet; the list ends with an explicit NUL beside
    // the literal's own, so it closes.
    ASSERT_EQ(api().TV_SetInboundMailRestrictions(&added, 1, "Sent to postmaster", "a@b.test\0"),
              1);
    EXPECT_EQ(
        api().TV_RestrictInboundMail(&added, action, sizeof action, exceptions, sizeof exceptions),
        1);
    ASSERT_EQ(api().TV_AddUser(&added, 0), 0);
    // After the reload the restriction is still there, so adding the account stored what was
    // waiting.
    ASSERT_EQ(api().TV_ReloadUsers(), 1);
    EXPECT_EQ(
        api().TV_RestrictInboundMail(&added, action, sizeof action, exceptions, sizeof exceptions),
        1);
    EXPECT_STREQ(action, "Sent to postmaster");
    EXPECT_STREQ(exceptions, "a@b.test");

    // ...unless another new account is started first.
    UserInfo dropped = newAccount("later", "example.test", "Later");
    ASSERT_EQ(api().TV_SetOutboundMailRestrictions(&dropped, 1, "Refused", ""), 1);
    dropped = newAccount("later", "example.test", "Later");
    ASSERT_EQ(api().TV_AddUser(&dropped, 0), 0);
    // The restriction set on the first record named later does not reach the account added.
    EXPECT_EQ(api().TV_RestrictOutboundMail(&dropped, action, sizeof action, exceptions,
                                            sizeof exceptions),
              0);

    // An exception list that never closes within its bound is refused.
    std::string endless(TVUSER_EXCEPTIONS_MAX + 10, 'x');
    // Without an empty entry within TVUSER_EXCEPTIONS_MAX bytes the list has no end, and the
    // setter refuses it with 0.
    EXPECT_EQ(api().TV_SetInboundMailRestrictions(&bob, 1, "Refused", endless.c_str()), 0);
}

// A new address takes along what the library keeps beside the record; a deleted account takes it
// away, so that the address used again starts afresh.
TEST_F(Accounts, RestrictionsAndPruningFlagFollowARenameAndGoWithADeletion) {
    char action[257];
    char exceptions[TVUSER_EXCEPTIONS_MAX];
    const auto inbound = [&](const UserInfo& record) {
        return api().TV_RestrictInboundMail(&record, action, sizeof action, exceptions,
                                            sizeof exceptions);
    };
    const auto outbound = [&](const UserInfo& record) {
        return api().TV_RestrictOutboundMail(&record, action, sizeof action, exceptions,
                                             sizeof exceptions);
    };
    const int bob = api().TV_GetByEmail("bob@sales.example.test");
    // The pruning flag is cleared first, so that the rename must carry a value other than the
    // default.
    ASSERT_EQ(api().TV_SetUseDefaultPruning(bob, 0), 1);
    UserInfo moved = recordOf("bob@sales.example.test");
    // Address, mailbox and domain all change, moving the account to another domain.
    setText(moved.Email, "robert@example.test");
    setText(moved.Mailbox, "robert");
    setText(moved.Domain, "example.test");
    ASSERT_EQ(api().TV_SetUserInfo(bob, &moved), 0);
    api().TV_GetFree(bob);
    // The reload makes every check below read what was written, not what is held in memory.
    ASSERT_EQ(api().TV_ReloadUsers(), 1);

    EXPECT_EQ(inbound(moved), 1);
    EXPECT_STREQ(action, "Refused");
    EXPECT_EQ(std::string(exceptions, 37),
              std::string("*@example.test\0*@sales.example.test\0\0", 37));
    EXPECT_EQ(outbound(moved), 1);
    EXPECT_STREQ(action, "Returned to sender");
    const int robert = api().TV_GetByEmail("robert@example.test");
    EXPECT_EQ(api().TV_GetUseDefaultPruning(robert), 0);
    api().TV_GetFree(robert);
    UserInfo old = newAccount("bob", "sales.example.test", "Bob Again");
    // A record for the old address, never added, finds nothing left behind by the rename.
    EXPECT_EQ(inbound(old), 0) << "nothing is left at the old address";

    ASSERT_EQ(api().TV_DeleteUser("robert@example.test", TVUSER_PART_ALL), 1);
    UserInfo again = newAccount("robert", "example.test", "Robert New");
    ASSERT_EQ(api().TV_AddUser(&again, 0), 0);
    // The address used again starts with no restrictions and, below, with the default pruning flag
    // of 1.
    EXPECT_EQ(inbound(again), 0);
    EXPECT_EQ(outbound(again), 0);
    const int fresh = api().TV_GetByEmail("robert@example.test");
    EXPECT_EQ(api().TV_GetUseDefaultPruning(fresh), 1);
    api().TV_GetFree(fresh);
}

TEST_F(Accounts, UseDefaultPruningFlag) {
    const int carol = api().TV_GetByEmail("carol@support.example.test");
    // carol is the sample account whose flag is 0.
    EXPECT_EQ(api().TV_GetUseDefaultPruning(carol), 0);
    ASSERT_EQ(api().TV_SetUseDefaultPruning(carol, 1), 1);
    api().TV_GetFree(carol);
    // Handle -1 stands for an account not added yet, which gets 1.
    EXPECT_EQ(api().TV_GetUseDefaultPruning(-1), 1) << "a new account follows its domain";

    UserInfo added = newAccount("prune", "example.test", "Prune Me");
    ASSERT_EQ(api().TV_AddUser(&added, 0), 0);
    ASSERT_EQ(api().TV_ReloadUsers(), 1);
    const int again = api().TV_GetByEmail("carol@support.example.test");
    // The reload shows the set value was written to the file.
    EXPECT_EQ(api().TV_GetUseDefaultPruning(again), 1);
    api().TV_GetFree(again);
    const int fresh = api().TV_GetByEmail("prune@example.test");
    EXPECT_EQ(api().TV_GetUseDefaultPruning(fresh), 1);
    EXPECT_EQ(api().TV_SetUseDefaultPruning(fresh, 0), 1);
    EXPECT_EQ(api().TV_GetUseDefaultPruning(fresh), 0);
    api().TV_GetFree(fresh);
}

TEST_F(Accounts, WebRightsLiveInTheWebRightsFile) {
    const fs::path web = file("WebAcces.dat");
    const std::string untouched = readFile(web);

    // Rights equal to the default: nothing written. Others: the account's own string.
    UserInfo plain = newAccount("plain", "example.test", "Plain");
    ASSERT_EQ(api().TV_AddUser(&plain, 0), 0);
    // An account whose rights equal the default leaves the web rights file unchanged byte for
    // byte.
    EXPECT_EQ(readFile(web), untouched);
    UserInfo own = newAccount("own", "example.test", "Own Rights");
    // 0x10000 is bit 16, beyond the 17-character string, whose last position holds bit 15.
    own.WebConfigBits = TV_WEB_QUILLWEB | TV_WEB_UNSHOWN | TV_WEB_EDIT_IMAP_RULES | 0x10000u;
    ASSERT_EQ(api().TV_AddUser(&own, 0), 0);
    // The Y at position 0, 2 and 16 stand for the QuillWeb bit, the bit at position 2 and bit 15.
    EXPECT_EQ(profile::getString(web, "own@example.test", "Access"), "YNYNNNNNNNNNNNNNY");
    EXPECT_EQ(recordOf("own@example.test").WebConfigBits, own.WebConfigBits)
        << "bits beyond the string stay in the record";

    const int h = api().TV_GetByEmail("own@example.test");
    EXPECT_EQ(api().TV_GetWebConfigBit(h, TV_WEB_UNSHOWN), 1);
    EXPECT_EQ(api().TV_GetWebConfigBit(h, TV_WEB_HELMWEB), 0);
    ASSERT_EQ(api().TV_SetWebConfigBit(h, TV_WEB_HELMWEB, 1), 1);
    // Setting HelmWeb turns position 1 into Y, and the string is written again.
    EXPECT_EQ(profile::getString(web, "own@example.test", "Access"), "YYYNNNNNNNNNNNNNY");

    // "Apply the defaults to all accounts": the program deletes the own string, then sets the
    // bit it keeps; the account then has the default rights plus that bit.
    ASSERT_EQ(api().TV_DeleteKey("own@example.test", "Access", 15), 1);
    // With its own string gone the account reads the default rights, in which that bit is clear.
    EXPECT_EQ(api().TV_GetWebConfigBit(h, TV_WEB_UNSHOWN), 0);
    ASSERT_EQ(api().TV_SetWebConfigBit(h, TV_WEB_UNSHOWN, 1), 1);
    // The default 0xA053 plus bit 2 (0x4) gives 0xA057; bit 16 stays in the record.
    EXPECT_EQ(recordOf("own@example.test").WebConfigBits, 0xA057u | 0x10000u);

    // The rights move with the address and go with the account.
    UserInfo moved = recordOf("own@example.test");
    setText(moved.Email, "owner@example.test");
    setText(moved.Mailbox, "owner");
    ASSERT_EQ(api().TV_SetUserInfo(h, &moved), 0);
    // The section follows the new address: the old one is removed and the new one holds the full
    // string.
    EXPECT_FALSE(profile::sectionExists(web, "own@example.test"));
    EXPECT_EQ(profile::getString(web, "owner@example.test", "Access"), "YYYNNYNYNNNNNNYNY");
    api().TV_GetFree(h);
    ASSERT_EQ(api().TV_DeleteUser("owner@example.test", TVUSER_PART_ALL), 1);
    // Deleting the account takes its section away.
    EXPECT_FALSE(profile::sectionExists(web, "owner@example.test"));

    // A section left over from an account of the past does not pass to a new one.
    ASSERT_TRUE(profile::writeString(web, "ghost@example.test", "Access", "NNNNNNNNNNNNNNNNN"));
    UserInfo ghost = newAccount("ghost", "example.test", "Not A Ghost");
    ASSERT_EQ(api().TV_AddUser(&ghost, 0), 0);
    // The new account keeps the bits of its record, not the NNN string of the old section.
    EXPECT_EQ(recordOf("ghost@example.test").WebConfigBits, ghost.WebConfigBits);
}

TEST_F(Accounts, QueueListHoldsEachDirectoryOnce) {
    const fs::path settings = file("Tervane.ini");
    // Adding a directory returns 1.
    EXPECT_EQ(api().TV_AddToQueueList("C:\\TERVANE\\Gateways\\partner.test\\", 1, 0), 1);
    // The same directory in other letter case and without its final backslash also returns 1, but
    // adds no second key.
    EXPECT_EQ(api().TV_AddToQueueList("c:\\tervane\\gateways\\PARTNER.TEST", 1, 0), 1);
    EXPECT_EQ(api().TV_AddToQueueList("C:\\TERVANE\\Gateways\\other.test\\", 1, 0), 1);
    // An empty directory is refused with 0.
    EXPECT_EQ(api().TV_AddToQueueList("", 1, 0), 0);
    EXPECT_EQ(profile::keyNames(settings, "QueueList"),
              (std::vector<std::string>{"Queue0", "Queue1"}));
    // The value is the given number, a comma and the directory as first spelled.
    EXPECT_EQ(profile::getString(settings, "QueueList", "Queue0"),
              "1,C:\\TERVANE\\Gateways\\partner.test\\");

    EXPECT_EQ(api().TV_RemoveFromQueueList("C:\\TERVANE\\Gateways\\partner.test\\", 1), 1);
    // Removing a directory that is no longer listed still returns 1.
    EXPECT_EQ(api().TV_RemoveFromQueueList("C:\\TERVANE\\Gateways\\partner.test\\", 1), 1);
    // The remaining entry is numbered again from Queue0.
    EXPECT_EQ(profile::keyNames(settings, "QueueList"), (std::vector<std::string>{"Queue0"}));
    EXPECT_EQ(profile::getString(settings, "QueueList", "Queue0"),
              "1,C:\\TERVANE\\Gateways\\other.test\\");
}

TEST_F(Accounts, AnAddressIsInUseByAnAccountAnAliasOrAList) {
    writeFile(file("Alias.dat"),
              "# Alias Translation Table\r\nsales@example.test = ann@sales.example.test\r\n");
    // An address counts as in use when an account, an alias or a list file names it. Letter case
    // does not matter, and a path-like address finds no list file.
    const struct {
        const char* address;
        int inUse;
    } cases[] = {
        {"JSMITH@example.test", 1},
        {"sales@example.test", 1},  // alias
        {"ann@sales.example.test", 1},
        {"staff@example.test", 1},  // list file Staff@example.test.grp
        {"announce@sales.example.test", 1},
        {"nobody@example.test", 0},
        {"../Staff@example.test", 0},
        {"", 0},
    };
    // The address is streamed with each failure, so the failing case can be told apart.
    for (const auto& c : cases) EXPECT_EQ(api().TV_UserExists(c.address), c.inUse) << c.address;
}

}  // namespace
}  // namespace tv::test
