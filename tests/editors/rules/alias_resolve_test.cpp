// Resolving an address through the alias table, as the account editor's forwarding check does.
#include "editors/rules/alias_file.h"
#include "editors/rules/alias_rules.h"
#include "editors/rules/fake_alias_directory.h"
#include "store/file_ids.h"
#include "store/file_key_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

// Default room passed as maxLen for the resolved address; only the length cases below give their
// own smaller or larger room.
constexpr std::size_t kRoom = 256;

// One row of the table: the alias lines in file order, the address given, the address expected
// back, and the room it must fit in.
struct ResolveCase {
    const char* name;
    std::vector<std::string> lines;
    std::string address;
    std::string expected;
    // Left at kRoom except in the two "too long" rows (10) and the 255-cut row (600), where the
    // limit itself is under test.
    std::size_t maxLen = kRoom;
};

// 26 * 16 characters of mailbox: more than one side may hold.
const std::string kLongMailbox = [] {
    std::string mailbox;
    // Sixteen copies of the 26 letters make 416 characters. The last row needs that many: its
    // sixteen stars each take the 26-letter mailbox, and the side is then cut to its first 255.
    for (int i = 0; i < 16; ++i) mailbox += "abcdefghijklmnopqrstuvwxyz";
    return mailbox;
}();

TEST(AliasResolve, RewritesThroughTheLinesInFileOrder) {
    // Rows show the walk's rules. A plain result stops the walk, while a wildcard result carries
    // on from the line below the one that matched and never goes back up. Matching ignores case.
    // An address with two '@' is left alone, and an empty actual side empties the address. A
    // result longer than maxLen is not taken: a plain one still ends the walk, a wildcard one lets
    // it go on.
    const ResolveCase cases[] = {
        {"mailbox and domain carried over",
         {"*@old.test = *@new.test"},
         "sam@old.test",
         "sam@new.test"},
        {"stars on both sides", {"*@a.test = *.user@sub.*"}, "ann@a.test", "ann.user@sub.a.test"},
        {"plain alias ignoring case", {"Sales@X.test = bob@x.test"}, "sales@x.TEST", "bob@x.test"},
        {"no alias matches", {"sales@x.test = bob@x.test"}, "info@x.test", "info@x.test"},
        {"question mark matches one character",
         {"postmaster@???.*.test = admin@x.test"},
         "Postmaster@abc.mail.test",
         "admin@x.test"},
        {"question mark needs exactly one",
         {"postmaster@???.test = admin@x.test"},
         "postmaster@ab.test",
         "postmaster@ab.test"},
        {"a plain result ends the walk",
         {"a@x.test = b@x.test", "b@x.test = c@x.test"},
         "a@x.test",
         "b@x.test"},
        {"the first matching line wins",
         {"*@x.test = first@y.test", "a@x.test = second@y.test"},
         "a@x.test",
         "first@y.test"},
        {"a plain line above a matching wildcard line wins",
         {"a@x.test = first@y.test", "*@x.test = second@y.test"},
         "a@x.test",
         "first@y.test"},
        {"a wildcard result goes on down the file",
         {"*@old.test = *@mid.test", "*@mid.test = *@new.test", "sam@new.test = samuel@new.test"},
         "sam@old.test",
         "samuel@new.test"},
        {"lines above the one that matched are not revisited",
         {"*@mid.test = *@new.test", "*@old.test = *@mid.test"},
         "sam@old.test",
         "sam@mid.test"},
        {"a plain alias after a wildcard line still applies",
         {"*@old.test = *@mid.test", "x@y.test = z@y.test", "SAM@mid.test = sam@final.test"},
         "sam@old.test",
         "sam@final.test"},
        {"a plain line above the wildcard result is skipped",
         {"sam@mid.test = wrong@x.test", "*@old.test = *@mid.test"},
         "sam@old.test",
         "sam@mid.test"},
        {"more than one '@' stays as it is", {"*@* = x@y.test"}, "a@b@c.test", "a@b@c.test"},
        {"no '@' in the address", {"* = *@host.test"}, "sam", "sam@host.test"},
        {"the actual side is taken after the first '='",
         {" pad@x.test  =  real@x.test "},
         "pad@x.test",
         "real@x.test"},
        {"an empty actual side empties the address", {"gone@x.test ="}, "gone@x.test", ""},
        {"a plain result too long is not taken but ends the walk",
         {"a@x.test = longer@x.test", "a@x.test = b@x.test"},
         "a@x.test",
         "a@x.test",
         10},
        {"a wildcard result too long is skipped and the walk goes on",
         {"*@x.test = *.longer@x.test", "*@x.test = *@y.test"},
         "ab@x.test",
         "ab@y.test",
         10},
        {"each side is cut at 255 characters",
         {"*@x.test = ****************@*.test"},
         "abcdefghijklmnopqrstuvwxyz@x.test",
         kLongMailbox.substr(0, 255) + "@x.test.test",
         600},
    };
    // The directory holds no accounts or lists, so the preemption switched on below never fires
    // and every result comes from the lines alone.
    test::FakeAliasDirectory directory;
    for (const ResolveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const AliasResolver resolver(c.lines, true);
        EXPECT_EQ(resolver.resolve(c.address, c.maxLen, directory), c.expected);
    }
}

TEST(AliasResolve, ExistingAccountsAndListsPreemptAliasesWhileTheOptionIsSet) {
    test::FakeAliasDirectory directory;
    directory.accountList = {{"bob@x.test", "Bob Brown"}};
    directory.lists = {"staff@x.test"};
    // A plain alias for Bob above a wildcard for the whole domain, so preemption is the only thing
    // that can keep Bob or staff unchanged.
    const std::vector<std::string> lines = {"bob@x.test = carol@x.test", "*@x.test = *@y.test"};
    struct Case {
        bool preempt;
        const char* address;
        const char* expected;
    };
    // With preemption on, the account and the list come back as given. With it off, they fall
    // through to the lines. Ann, neither account nor list, is rewritten either way.
    const Case cases[] = {
        {true, "BOB@x.test", "BOB@x.test"},     {false, "bob@x.test", "carol@x.test"},
        {true, "staff@x.test", "staff@x.test"}, {false, "staff@x.test", "staff@y.test"},
        {true, "ann@x.test", "ann@y.test"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.address) + (c.preempt ? " preempting" : " not preempting"));
        EXPECT_EQ(AliasResolver(lines, c.preempt).resolve(c.address, kRoom, directory), c.expected);
    }
}

// Only the address given is checked for an owner; where the walk takes it afterwards is not.
TEST(AliasResolve, ResultsOnTheWayAreNotCheckedForOwners) {
    test::FakeAliasDirectory directory;
    // Sam is an account only at the middle address. Resolving from old.test still passes through
    // it to new.test, because only the starting address is looked up.
    directory.accountList = {{"sam@mid.test", "Sam"}};
    const AliasResolver resolver(
        std::vector<std::string>{"*@old.test = *@mid.test", "*@mid.test = *@new.test"}, true);
    EXPECT_EQ(resolver.resolve("sam@old.test", kRoom, directory), "sam@new.test");
}

TEST(AliasResolve, LoadsTheTableAndTheOptionFromTheStore) {
    test::FileKeyStore store;
    test::FakeAliasDirectory directory;
    directory.accountList = {{"bob@x.test", "Bob Brown"}};
    // The table holds a comment line and CRLF endings, and no option is stored yet, so preemption
    // is on and Bob stays himself.
    store.writeFile(fileid::kAliases, "# comment\r\nbob@x.test = carol@x.test\r\n");
    EXPECT_EQ(AliasResolver::load(store).resolve("bob@x.test", kRoom, directory), "bob@x.test");
    // Setting AddrMatchPreemptsAlias to No in the Special section turns preemption off on the next
    // load, and the alias to Carol then applies.
    store.writeFile(0, "[Special]\r\nAddrMatchPreemptsAlias=No\r\n");
    EXPECT_EQ(AliasResolver::load(store).resolve("bob@x.test", kRoom, directory), "carol@x.test");
}

}  // namespace
}  // namespace tv
