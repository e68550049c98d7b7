// The account editor's data side over the sample site: which record is the system account, the
// password note, the address check on the Account page, and what OK stores and queues.
#include "editors/accounts/account_edit.h"

#include "editors/accounts/account_site.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace tv {
namespace {

// The system account is found from the Email field. Its mailbox part must equal the name apart
// from letter case, so a longer, shorter or prefixed mailbox does not count, and an empty domain
// does not matter.
TEST(AccountEditRules, TheSystemAccountIsTheAddressStartingWithTervaneInAnyCase) {
    const struct {
        const char* email;
        bool system;
    } cases[] = {
        {"Tervane@example.test", true},
        {"tERVANE@sales.example.test", true},
        {"Tervane@", true},
        {"Tervane2@example.test", false},
        {"Tervan@example.test", false},
        {"xTervane@example.test", false},
    };
    for (const auto& c : cases) {
        UserInfo record{};
        setFieldText(record.Email, c.email);
        EXPECT_EQ(isSystemAccount(record), c.system) << c.email;
    }
}

// A password that starts with two backslashes names a Windows domain: the text up to the next
// backslash, which may be empty. One leading backslash, or two backslashes later in the text,
// gives the plain note.
TEST(AccountEditRules, APasswordOfTwoBackslashesNamesTheWindowsDomain) {
    const std::string plain = "The account is NOT currently using Dynamic NT Authentication.";
    const struct {
        const char* password;
        std::string note;
    } cases[] = {
        {"\\\\SALES", "Dynamically authenticating account on NT domain: 'SALES'"},
        {"\\\\SALES\\jsmith", "Dynamically authenticating account on NT domain: 'SALES'"},
        {"\\\\", "Dynamically authenticating account on NT domain: ''"},
        {"\\SALES", plain},
        {"secret\\\\", plain},
        {"", plain},
    };
    for (const auto& c : cases) EXPECT_EQ(dynamicAuthenticationNote(c.password), c.note);
}

class AccountEditTest : public test::AccountEditorSite {};

// A changed address must not belong to another account or a gateway. The address the account
// opened with stays available in any letter case.
TEST_F(AccountEditTest, ANewAddressMustBeFreeOfAccountsAndGateways) {
    const std::string inUse = message(kAddressInUseMessage);
    const struct {
        const char* mailbox;
        const char* domain;
        bool available;
    } cases[] = {
        {"jsmith", "example.test", true},                // the address it opened with
        {"JSmith", "EXAMPLE.test", true},                // the same in other letters
        {"jsmith2", "example.test", true},               // free
        {"jsmith", "sales.example.test", true},          // free in another domain
        {"pjones", "example.test", false},               // another account's
        {"partner.test", "example.test", false},         // a gateway's name
        {"x@partner.test", "example.test", false},       // the part after '@' names a gateway
        {"support.example.test", "example.test", true},  // a domain, not a gateway
    };
    for (const auto& c : cases) {
        // Each case reopens the same account and builds its edit before changing the parts.
        UserInfo record = recordOf("jsmith@example.test");
        AccountEdit edit(record, false, libraries_.user(), keys_);
        setFieldText(record.Mailbox, c.mailbox);
        setFieldText(record.Domain, c.domain);
        edit.composeAddress();
        test::ScriptedPrompter prompter;
        // A taken address is refused with one information message carrying the address-in-use
        // text.
        EXPECT_EQ(edit.addressAvailable(prompter), c.available) << c.mailbox << "@" << c.domain;
        if (c.available) {
            EXPECT_TRUE(prompter.shown.empty());
        } else {
            ASSERT_EQ(prompter.shown.size(), 1u);
            EXPECT_EQ(prompter.shown[0].caption, kCaptionInformation);
            EXPECT_EQ(prompter.shown[0].text, inUse);
        }
    }
}

// Mailbox, domain, name and password all change. The directive still carries the old password, the
// old domain and the old full name, with the new address last.
TEST_F(AccountEditTest, AChangedAccountIsStoredWithTheOldValuesInItsDirective) {
    UserInfo record = recordOf("jsmith@example.test");
    AccountEdit edit(record, false, libraries_.user(), keys_);
    setFieldText(record.Mailbox, "john");
    setFieldText(record.Domain, "sales.example.test");
    setFieldText(record.FullName, "John Smith Jr");
    setFieldText(record.Password, "newpass");
    edit.composeAddress();
    ASSERT_TRUE(edit.changed());
    EXPECT_EQ(edit.storeRecord(pending_, cascade_), "");
    ASSERT_EQ(pending_.lines().size(), 1u);
    EXPECT_EQ(pending_.lines()[0], "+CHANGE USER jsmith@example.test|" +
                                       fieldText(edit.untouched().Password) +
                                       "|example.test|John Smith|john@sales.example.test");
    // The record moved, so nothing is left under the old address.
    EXPECT_FALSE(exists("jsmith@example.test"));
    EXPECT_EQ(fieldText(recordOf("john@sales.example.test").FullName), "John Smith Jr");
}

// The database file is read before and after, to show that nothing was written when nothing
// changed.
TEST_F(AccountEditTest, AnUnchangedAccountIsNotStoredAgain) {
    std::string before;
    ASSERT_TRUE(readWholeFile(work_ / "UserList.dat", before));
    UserInfo record = recordOf("pjones@example.test");
    AccountEdit edit(record, false, libraries_.user(), keys_);
    EXPECT_FALSE(edit.changed());
    // Storing an unchanged record succeeds and queues nothing.
    EXPECT_EQ(edit.storeRecord(pending_, cascade_), "");
    EXPECT_TRUE(pending_.empty());
    std::string after;
    ASSERT_TRUE(readWholeFile(work_ / "UserList.dat", after));
    EXPECT_EQ(after, before);
}

// changed() compares the reserved bytes too, not only the named fields.
TEST_F(AccountEditTest, AChangeInAReservedByteAloneCountsAsAChange) {
    UserInfo record = recordOf("pjones@example.test");
    AccountEdit edit(record, false, libraries_.user(), keys_);
    // XOR with 1 flips the lowest bit, so the byte differs whatever its value was.
    record.Reserved7061[10] ^= 1;
    EXPECT_TRUE(edit.changed());
}

TEST_F(AccountEditTest, AnAccountGoneSinceOpeningIsReportedAndNothingIsQueued) {
    UserInfo record = recordOf("pjones@example.test");
    AccountEdit edit(record, false, libraries_.user(), keys_);
    setFieldText(record.FullName, "Pat Jones-Smith");
    // The account is deleted behind the edit's back through the library, which returns 1 here.
    ASSERT_EQ(api().TV_DeleteUser("pjones@example.test", TVUSER_PART_ALL), 1);
    // Storing then reports the account as missing and queues no directive.
    EXPECT_EQ(edit.storeRecord(pending_, cascade_), message(TVUSER_MSG_NO_SUCH_ACCOUNT));
    EXPECT_TRUE(pending_.empty());
}

TEST_F(AccountEditTest, ANewAccountIsAddedAndItsDomainRemembered) {
    UserInfo record{};
    // A new record starts from the library's initialized defaults, and true marks the edit as
    // creating an account.
    api().TV_InitUserInfo(&record);
    AccountEdit edit(record, true, libraries_.user(), keys_);
    setFieldText(record.Mailbox, "dave");
    setFieldText(record.Domain, "support.example.test");
    setFieldText(record.FullName, "Dave Gray");
    setFieldText(record.Password, "pw1234");
    setFieldText(record.MailDir, "C:\\TERVANE\\USERS\\support.example.test\\dave\\");
    edit.composeAddress();
    // The remembered domain is cleared before storing, so the check below sees it set by this
    // store. It is cleared again at the end so it does not reach other tests.
    lastUsedDomain().clear();
    EXPECT_EQ(edit.storeRecord(pending_, cascade_), "");
    EXPECT_EQ(pending_.lines(), std::vector<std::string>{"+ADD USER dave@support.example.test"});
    EXPECT_EQ(lastUsedDomain(), "support.example.test");
    EXPECT_EQ(fieldText(recordOf("dave@support.example.test").FullName), "Dave Gray");
    lastUsedDomain().clear();
}

// The address already belongs to an account, so the library refuses to add it.
TEST_F(AccountEditTest, ANewAccountTheLibraryRefusesQueuesNothing) {
    UserInfo record{};
    api().TV_InitUserInfo(&record);
    AccountEdit edit(record, true, libraries_.user(), keys_);
    setFieldText(record.Mailbox, "pjones");
    setFieldText(record.Domain, "example.test");
    setFieldText(record.Password, "pw1234");
    setFieldText(record.MailDir, "C:\\X\\");
    edit.composeAddress();
    const std::string error = edit.storeRecord(pending_, cascade_);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(pending_.empty());
    // The remembered domain is cleared so that whatever this store left does not reach other
    // tests.
    lastUsedDomain().clear();
}

}  // namespace
}  // namespace tv
