// Regenerating the Everyone lists from the accounts of a loaded user database.
#include "shell/everyone_list.h"

#include <gtest/gtest.h>

#include <cctype>

#include "modules/account_site.h"

namespace tv {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;

// pjones@example.test is hidden from Everyone in the sample site, Tervane@ is the system account.
const std::string kExampleMembers = "jsmith@example.test (John Smith)\r\n";

// Fixture over the sample account site, with a helper that hides one account from Everyone before
// a regeneration.
class EveryoneListTest : public test::AccountSite {
  protected:
    // Reads the account's record, sets HideFromEveryone and writes it back through a handle looked
    // up by address; the handle is freed afterwards. A failing ASSERT returns from this helper
    // only, not from the calling test.
    void hide(const std::string& address) {
        UserInfo r = recordOf(address);
        r.HideFromEveryone = 1;
        const int h = api().TV_GetByEmail(address.c_str());
        ASSERT_EQ(api().TV_SetUserInfo(h, &r), 0);
        api().TV_GetFree(h);
    }
};

TEST_F(EveryoneListTest, ANewListGetsTheDefaultHeaderAndTheDomainsVisibleAccounts) {
    // Precondition for the expected text: the sample site already hides pjones, so only jsmith
    // remains a member.
    ASSERT_EQ(recordOf("pjones@example.test").HideFromEveryone, 1);
    // An empty result means success; any other string is the error message.
    ASSERT_EQ(regenerateEveryoneLists(api(), work_, "example.test"), "");
    // With no list file yet, the default header is eight option lines, a blank line, then one
    // member line each, all ending in CR LF.
    EXPECT_EQ(readFile(file("Everyone@example.test.grp")),
              "; Subscribe = Y\r\n; Unsubscribe = N\r\n; AuthSubscribe = N\r\n"
              "; AuthUnsubscribe = N\r\n; Private = N\r\n; AllowExpn = N\r\n"
              "; CrackMessage = Y\r\n; ReplyAddress = Everyone@example.test\r\n\r\n" +
                  kExampleMembers);
}

TEST_F(EveryoneListTest, AnExistingListKeepsItsHeaderAndGetsFreshMembers) {
    // The existing file's name differs in case from both the domain argument and the default file
    // name, and its lines end in LF only.
    writeFile(file("everyone@EXAMPLE.test.grp"),
              "# kept\n; Private = Y\n\nold@example.test (Old Member)\ngone@example.test\n");
    ASSERT_EQ(regenerateEveryoneLists(api(), work_, "Example.Test"), "");
    // The lines before the first blank line survive as CR LF lines, while both old member lines
    // are replaced.
    EXPECT_EQ(readFile(file("everyone@EXAMPLE.test.grp")),
              "# kept\r\n; Private = Y\r\n\r\n" + kExampleMembers);
    // The existing file was found despite the differing case, so no second file is created under
    // the argument's spelling.
    EXPECT_FALSE(fs::exists(file("Everyone@Example.Test.grp")));
}

TEST_F(EveryoneListTest, AccountsHiddenFromEveryoneAreLeftOut) {
    hide("bob@sales.example.test");
    ASSERT_EQ(regenerateEveryoneLists(api(), work_, "sales.example.test"), "");
    const std::string text = readFile(file("Everyone@sales.example.test.grp"));
    // Ann follows directly after the header's blank line; bob, hidden above, must not appear
    // anywhere.
    EXPECT_NE(text.find("\r\n\r\nann@sales.example.test (Ann Lee)\r\n"), std::string::npos);
    EXPECT_EQ(text.find("bob@"), std::string::npos);
}

TEST_F(EveryoneListTest, AllDomainsRewritesOnlyTheListsThatExist) {
    // A stale member line that must be replaced.
    writeFile(file("Everyone@sales.example.test.grp"), "; Private = N\r\n\r\nstale\r\n");
    writeFile(file("Everyone@example.test.grp"), "; Private = Y\r\n\r\n");
    // The sales and example lists exist; support.example.test has none and must stay without one.
    ASSERT_EQ(regenerateEveryoneLists(api(), work_, kAllDomains), "");
    EXPECT_EQ(readFile(file("Everyone@sales.example.test.grp")),
              "; Private = N\r\n\r\nann@sales.example.test (Ann Lee)\r\n"
              "bob@sales.example.test (Bob Stone)\r\n");
    EXPECT_EQ(readFile(file("Everyone@example.test.grp")),
              "; Private = Y\r\n\r\n" + kExampleMembers);
    EXPECT_FALSE(fs::exists(file("Everyone@support.example.test.grp")));
}

TEST_F(EveryoneListTest, ADomainThatCannotNameAFileIsRefusedWithoutWriting) {
    const auto before = test::snapshotDir(work_);
    // A parent-directory step, a forward slash, a backslash and the empty name each must be
    // refused with a message.
    for (const char* domain : {"../example.test", "a/b", "a\\b", ""}) {
        EXPECT_NE(regenerateEveryoneLists(api(), work_, domain), "") << domain;
    }
    // An unchanged snapshot proves that no refused call wrote or removed anything.
    EXPECT_EQ(test::snapshotDir(work_), before);
}

// `what` both explains the case and, stripped to letters and digits, names the generated test.
struct HeaderCase {
    const char* what;
    std::string existing;
    std::string header;
};

class EveryoneHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(EveryoneHeader, KeepsTheLinesBeforeTheFirstBlankLine) {
    // The header comes back with CR LF line ends whatever the input used, as the LF case shows.
    EXPECT_EQ(everyoneHeader(GetParam().existing), GetParam().header) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Everyone, EveryoneHeader,
    ::testing::Values(
        HeaderCase{"CR LF", "; A = Y\r\n; B = N\r\n\r\nx@y (X)\r\n", "; A = Y\r\n; B = N\r\n"},
        HeaderCase{"LF", "; A = Y\n\nx@y (X)\n", "; A = Y\r\n"},
        HeaderCase{"any header line is kept", "free text\r\n\r\nx@y\r\n", "free text\r\n"},
        HeaderCase{"starts blank", "\r\nx@y (X)\r\n", ""},
        // Without a blank line the members must not become header lines.
        HeaderCase{"no blank line", "# c\r\n; A = Y\r\nx@y (X)\r\n; B = N\r\n",
                   "# c\r\n; A = Y\r\n"},
        HeaderCase{"blank line beyond the first 10000 bytes",
                   "; A = Y\r\n" + std::string(10000, 'm') + "\r\n\r\n", "; A = Y\r\n"}),
    [](const auto& testCase) {
        // gtest accepts only letters, digits and underscores in parameter names, so all else is
        // dropped: "CR LF" becomes "CRLF".
        std::string name;
        // The cast to unsigned char keeps std::isalnum defined for negative char values.
        for (char c : std::string(testCase.param.what))
            if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        return name;
    });

}  // namespace
}  // namespace tv
