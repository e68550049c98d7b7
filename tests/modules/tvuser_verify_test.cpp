// The account checks of the user database library (TV_VerifyUserInfo, one part mask per page of
// the account editor), the dynamic password test, and the texts of the messages they return.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "account_site.h"
#include "support/forward_port_cases.h"
#include "support/mailbox_name_cases.h"

namespace tv::test {
namespace {

using Verify = AccountSite;

// One row of the table: what labels a failure, parts is the mask handed to TV_VerifyUserInfo,
// change edits a freshly built account, and code is the expected result, 0 meaning accepted.
struct Case {
    const char* what;
    unsigned parts;
    std::function<void(UserInfo&)> change;
    int code;
};

// N is deduced from the array reference, so the whole declared field is overwritten and a plain
// pointer would not compile.
template <std::size_t N>
void fill(char (&field)[N], char c) {
    std::memset(field, c, N);  // no NUL left: the text runs past its field
}

// Each row starts from a new account, applies one change and verifies only the parts in its mask,
// so a row's code comes from the one field it altered.
TEST_F(Verify, EachPartRefusesWhatIsWrongInIt) {
    // Worked sizes: a mailbox of 30 characters is accepted while one filling its whole field is
    // refused as too long; the directory row is 3 + 87 = 90 characters with no trailing backslash
    // and is refused; the list row is 63 + 13 = 76 characters; the disk rows put the bound between
    // 999999000 and 1000000000.
    const Case cases[] = {
        {"a new account as the editor builds it", TVUSER_PART_ALL, [](UserInfo&) {}, 0},
        // Account page (identity, with the mailbox part).
        {"empty mailbox", 3, [](UserInfo& r) { setText(r.Mailbox, ""); }, TVUSER_MSG_MAILBOX_EMPTY},
        {"blank mailbox", 3, [](UserInfo& r) { setText(r.Mailbox, "   "); },
         TVUSER_MSG_MAILBOX_EMPTY},
        {"30 characters", 3, [](UserInfo& r) { setText(r.Mailbox, std::string(30, 'm')); }, 0},
        {"unterminated mailbox", 3, [](UserInfo& r) { fill(r.Mailbox, 'm'); },
         TVUSER_MSG_MAILBOX_TOO_LONG},
        {"blank inside", 3, [](UserInfo& r) { setText(r.Mailbox, "m lee"); },
         TVUSER_MSG_MAILBOX_CHARACTERS},
        {"leading dot", 3, [](UserInfo& r) { setText(r.Mailbox, ".mlee"); },
         TVUSER_MSG_MAILBOX_CHARACTERS},
        {"two dots", 3, [](UserInfo& r) { setText(r.Mailbox, "m..lee"); },
         TVUSER_MSG_MAILBOX_CHARACTERS},
        {"macro left", 3, [](UserInfo& r) { setText(r.Mailbox, "$MAILBOX$"); },
         TVUSER_MSG_MAILBOX_CHARACTERS},
        {"path", 3, [](UserInfo& r) { setText(r.Mailbox, "m\\lee"); },
         TVUSER_MSG_MAILBOX_CHARACTERS},
        {"dots and signs", 3, [](UserInfo& r) { setText(r.Mailbox, "mary.o'lee+x_y-z"); }, 0},
        {"no domain", 3, [](UserInfo& r) { setText(r.Domain, ""); }, TVUSER_MSG_DOMAIN_EMPTY},
        {"unknown domain", 3, [](UserInfo& r) { setText(r.Domain, "nowhere.test"); },
         TVUSER_MSG_DOMAIN_UNKNOWN},
        {"secondary domain", 3, [](UserInfo& r) { setText(r.Domain, "SUPPORT.example.test"); }, 0},
        {"control in name", 3, [](UserInfo& r) { setText(r.FullName, "Mary\aLee"); },
         TVUSER_MSG_FULL_NAME_INVALID},
        {"unterminated name", 3, [](UserInfo& r) { fill(r.FullName, 'n'); },
         TVUSER_MSG_FULL_NAME_INVALID},
        {"control in password", 3, [](UserInfo& r) { setText(r.Password, "pa\tss"); },
         TVUSER_MSG_PASSWORD_INVALID},
        {"no password, POP access", 3, [](UserInfo& r) { setText(r.Password, ""); },
         TVUSER_MSG_PASSWORD_NEEDED},
        {"no password, no POP access", 3,
         [](UserInfo& r) {
             // The empty password passes only because POP access is off; the row above shows the
             // same empty password refused while AllowAccess keeps the value newAccount gave it.
             setText(r.Password, "");
             r.AllowAccess = 0;
         },
         0},
        {"no password, calendar only", 3,
         [](UserInfo& r) {
             // A calendar-only account needs no password either, even with POP access left as
             // newAccount set it.
             setText(r.Password, "");
             r.IsCalendarOnly = 1;
         },
         0},
        {"backslashes only", 3, [](UserInfo& r) { setText(r.Password, "\\\\"); },
         TVUSER_MSG_DYNAMIC_PASSWORD_INVALID},
        {"dynamic", 3, [](UserInfo& r) { setText(r.Password, "\\\\SALES\\mlee"); }, 0},
        // Mailbox page.
        {"no directory", 2, [](UserInfo& r) { setText(r.MailDir, " "); },
         TVUSER_MSG_MAIL_DIR_EMPTY},
        {"relative directory", 2, [](UserInfo& r) { setText(r.MailDir, "USERS\\mlee\\"); },
         TVUSER_MSG_MAIL_DIR_INVALID},
        {"bad character", 2, [](UserInfo& r) { setText(r.MailDir, "C:\\USERS\\m|lee\\"); },
         TVUSER_MSG_MAIL_DIR_INVALID},
        {"colon inside", 2, [](UserInfo& r) { setText(r.MailDir, "C:\\USERS\\m:lee\\"); },
         TVUSER_MSG_MAIL_DIR_INVALID},
        {"share", 2, [](UserInfo& r) { setText(r.MailDir, "\\\\server\\mail\\mlee\\"); }, 0},
        {"full, then a backslash", 2,
         [](UserInfo& r) { setText(r.MailDir, std::string("C:\\") + std::string(87, 'd')); },
         TVUSER_MSG_MAIL_DIR_INVALID},
        {"format with a path", 2, [](UserInfo& r) { setText(r.MailFormat, "..\\evil"); },
         TVUSER_MSG_MAIL_FORMAT_INVALID},
        {"format", 2, [](UserInfo& r) { setText(r.MailFormat, "RFC822"); }, 0},
        // Forwarding page.
        {"forwarding nowhere", 4, [](UserInfo& r) { r.IsForwarding = 1; },
         TVUSER_MSG_FORWARDING_EMPTY},
        {"forwarding to a host", 4,
         [](UserInfo& r) {
             // A forward host alone is enough to pass; the first forwarding row shows that with
             // neither host nor address the page is refused.
             r.IsForwarding = 1;
             setText(r.ForwardHost, "mx.partner.test");
         },
         0},
        {"address with a blank", 4,
         [](UserInfo& r) {
             // The list is comma separated, and the blank after the comma is accepted (the next
             // row passes that check), so the refusal comes from the blank inside the second
             // entry.
             r.IsForwarding = 1;
             setText(r.ForwardingAddress, "a@x.test, b c@x.test");
         },
         TVUSER_MSG_FORWARDING_ADDRESS_INVALID},
        {"back to the account", 4,
         [](UserInfo& r) {
             r.IsForwarding = 1;
             setText(r.ForwardingAddress, "a@x.test, MLEE@Example.Test");
         },
         TVUSER_MSG_FORWARDS_TO_SELF},
        {"to the account on another host", 4,
         [](UserInfo& r) {
             // The same address that was refused above passes once a forward host is set.
             r.IsForwarding = 1;
             setText(r.ForwardingAddress, "mlee@example.test");
             setText(r.ForwardHost, "backup.example.test");
         },
         0},
        {"host that is an address", 4,
         [](UserInfo& r) {
             // A host holding an @ is refused as a host.
             r.IsForwarding = 1;
             setText(r.ForwardHost, "a@b.test");
         },
         TVUSER_MSG_FORWARD_HOST_INVALID},
        {"envelope without @", 4,
         [](UserInfo& r) {
             r.IsForwarding = 1;
             setText(r.ForwardHost, "mx.test");
             setText(r.ForwardEnvelope, "nobody");
         },
         TVUSER_MSG_FORWARD_ENVELOPE_INVALID},
        {"port 0", 4,
         [](UserInfo& r) {
             // Forwarding is on and a host set in each port row so the port is the only field left
             // to fail: 0 and 70000 are refused, 2525 accepted.
             r.IsForwarding = 1;
             setText(r.ForwardHost, "mx.test");
             setText(r.ForwardPort, "0");
         },
         TVUSER_MSG_FORWARD_PORT_INVALID},
        {"port too big", 4,
         [](UserInfo& r) {
             r.IsForwarding = 1;
             setText(r.ForwardHost, "mx.test");
             setText(r.ForwardPort, "70000");
         },
         TVUSER_MSG_FORWARD_PORT_INVALID},
        {"port 2525", 4,
         [](UserInfo& r) {
             r.IsForwarding = 1;
             setText(r.ForwardHost, "mx.test");
             setText(r.ForwardPort, "2525");
         },
         0},
        {"settings kept while off", 4, [](UserInfo& r) { setText(r.ForwardPort, "x"); }, 0},
        // Quotas, MultiFetch.
        {"10000 messages", 8, [](UserInfo& r) { r.MaxMessageCount = 10000; },
         TVUSER_MSG_MESSAGE_COUNT_TOO_BIG},
        {"999999 KB", 8, [](UserInfo& r) { r.MaxDiskSpace = 999999000; }, 0},
        {"a million KB", 8, [](UserInfo& r) { r.MaxDiskSpace = 1000000000; },
         TVUSER_MSG_DISK_SPACE_TOO_BIG},
        {"10000 days", 8, [](UserInfo& r) { r.MaxDeletedIMAPMessageAge = 10000; },
         TVUSER_MSG_PRUNING_DAYS_TOO_BIG},
        {"MultiFetch count", 64, [](UserInfo& r) { r.MaxUIDLCount = 10000; },
         TVUSER_MSG_MULTIFETCH_LIMIT_TOO_BIG},
        // Auto Resp page.
        {"control in script", 256, [](UserInfo& r) { setText(r.AutoRespScript, "a\tb.rsp"); },
         TVUSER_MSG_AUTORESP_FILE_INVALID},
        {"list without domain", 256, [](UserInfo& r) { setText(r.AutoRespAddToList, "Announce"); },
         TVUSER_MSG_AUTORESP_LIST_INVALID},
        {"list of 76 characters", 256,
         [](UserInfo& r) {
             // 63 letters plus the 13 characters of "@example.test" make the 76 of the label.
             setText(r.AutoRespRemoveFromList, std::string(63, 'l') + "@example.test");
         },
         TVUSER_MSG_AUTORESP_LIST_INVALID},
        {"exclusion with a blank", 256,
         [](UserInfo& r) { std::memcpy(r.AutoRespExclusions, "a@b.test\0c d\0", 13); },
         TVUSER_MSG_AUTORESP_EXCLUSIONS_INVALID},
        {"exclusions never ended", 256, [](UserInfo& r) { fill(r.AutoRespExclusions, 'e'); },
         TVUSER_MSG_AUTORESP_EXCLUSIONS_INVALID},
        {"pass message, no program", 256, [](UserInfo& r) { r.AutoRespPassMessage = 1; },
         TVUSER_MSG_AUTORESP_PASS_WITHOUT_PROGRAM},
        // A part is checked only when asked for; web and option flags always pass.
        {"quotas not asked for", 3 | 4 | 64 | 256, [](UserInfo& r) { r.MaxMessageCount = 10000; },
         0},
        {"web rights", 16 | 32,
         [](UserInfo& r) {
             // All 32 bits of WebConfigBits are set.
             r.WebConfigBits = 0xFFFFFFFF;
             r.EncryptMail = 7;
         },
         0},
    };
    // The record is rebuilt on each pass so one row's change never carries into the next.
    for (const Case& c : cases) {
        UserInfo r = newAccount("mlee", "example.test", "Mary Lee");
        c.change(r);
        // c.what is streamed after the check so a failing row names its case.
        EXPECT_EQ(api().TV_VerifyUserInfo(&r, static_cast<int>(c.parts)), c.code) << c.what;
        // Every refusal must also have a text of its own rather than the "Unknown error" fallback.
        if (c.code) {
            EXPECT_NE(message(c.code), "Unknown error") << c.what;
        }
    }
}

// Port texts come from the shared kForwardPortCases table; forwarding is on with a host set so
// that only the typed port decides the result.
TEST_F(Verify, ForwardPortsAsTheForwardingPageTakesThem) {
    for (const ForwardPortCase& c : kForwardPortCases) {
        UserInfo r = newAccount("mlee", "example.test", "Mary Lee");
        r.IsForwarding = 1;
        setText(r.ForwardHost, "mx.test");
        setText(r.ForwardPort, std::string(c.typed));
        EXPECT_EQ(api().TV_VerifyUserInfo(&r, TVUSER_PART_FORWARDING),
                  c.accepted ? 0 : TVUSER_MSG_FORWARD_PORT_INVALID)
            << c.typed;
    }
}

// Every name taken is also stored, and found again once the database is read back from its file.
TEST_F(Verify, MailboxNamesAsTheAccountPageTakesThem) {
    // Each name is verified against the identity part alone and every accepted one is added, so
    // the second loop can look up exactly that set after the reload.
    for (const MailboxNameCase& c : kMailboxNameCases) {
        const std::string address = std::string(c.name) + "@example.test";
        UserInfo r = newAccount("mlee", "example.test", "Mary Lee");
        setText(r.Mailbox, std::string(c.name));
        EXPECT_EQ(api().TV_VerifyUserInfo(&r, TVUSER_PART_IDENTITY),
                  c.accepted ? 0 : TVUSER_MSG_MAILBOX_CHARACTERS)
            << c.name;
        if (c.accepted) {
            // A result of 0 means the account was stored; TV_AddUser runs the checks itself, as
            // AddingChecksEveryPart shows.
            EXPECT_EQ(api().TV_AddUser(&r, 0), 0) << c.name;
        }
    }
    // ASSERT stops the test if the reload does not return 1, so no lookup below runs without it.
    ASSERT_EQ(api().TV_ReloadUsers(), 1);
    for (const MailboxNameCase& c : kMailboxNameCases) {
        if (!c.accepted) continue;
        // TV_GetByEmail gives -1 for an address it does not find; each result is handed back to
        // TV_GetFree after the check.
        const int account = api().TV_GetByEmail((std::string(c.name) + "@example.test").c_str());
        EXPECT_NE(account, -1) << c.name;
        api().TV_GetFree(account);
    }
}

// Verifying the account parts rewrites them: blanks are trimmed from mailbox, domain and full
// name, Email is rebuilt as mailbox@domain over the stale value, and MailDir gains a trailing
// backslash.
TEST_F(Verify, TheAccountPageIsNormalised) {
    UserInfo r = newAccount("mlee", "example.test", "Mary Lee");
    setText(r.Mailbox, "  mlee ");
    setText(r.Domain, " sales.example.test");
    setText(r.FullName, " Mary Lee  ");
    setText(r.Email, "stale@example.test");
    setText(r.MailDir, "C:\\TERVANE\\USERS\\mlee");
    ASSERT_EQ(api().TV_VerifyUserInfo(&r, 3), 0);
    EXPECT_STREQ(r.Mailbox, "mlee");
    EXPECT_STREQ(r.Domain, "sales.example.test");
    EXPECT_STREQ(r.FullName, "Mary Lee");
    EXPECT_STREQ(r.Email, "mlee@sales.example.test");
    EXPECT_STREQ(r.MailDir, "C:\\TERVANE\\USERS\\mlee\\");

    // A record that needs nothing keeps every byte, those after a text's NUL too.
    r.Email[sizeof r.Email - 1] = 'z';
    // The copy is taken after normalisation and after the 'z' was planted past the NUL at the end
    // of Email.
    const UserInfo before = r;
    // A second check over every part must leave the whole struct byte for byte as it was, so
    // fields already normal are neither rewritten nor padded.
    ASSERT_EQ(api().TV_VerifyUserInfo(&r, TVUSER_PART_ALL), 0);
    EXPECT_EQ(std::memcmp(&r, &before, sizeof r), 0);
}

// TV_AddUser runs every part's check, MultiFetch included: the limit of 10000 gets the same code
// TV_VerifyUserInfo gives, and no account is stored.
TEST_F(Verify, AddingChecksEveryPart) {
    UserInfo r = newAccount("mlee", "example.test", "Mary Lee");
    r.MaxUIDLCount = 10000;
    EXPECT_EQ(api().TV_AddUser(&r, 0), TVUSER_MSG_MULTIFETCH_LIMIT_TOO_BIG);
    EXPECT_EQ(api().TV_GetByEmail("mlee@example.test"), -1);
}

// In the source "\\\\SALES" is two backslashes then SALES: a password is dynamic when two
// backslashes lead a domain of 1 to 15 characters without blanks, optionally followed by a
// backslash and a name, all within what a password holds.
TEST_F(Verify, DynamicPasswords) {
    const struct {
        const char* password;
        int dynamic;
    } cases[] = {
        {"\\\\SALES", 1},
        {"\\\\SALES\\mlee", 1},
        {"\\\\ABCDEFGHIJKLMNO", 1},   // 15 characters of domain
        {"\\\\ABCDEFGHIJKLMNOP", 0},  // 16
        {"\\\\", 0},
        {"\\\\\\mlee", 0},  // no domain before the next backslash
        {"\\\\SA LES", 0},
        {"\\SALES", 0},
        {"secret", 0},
        {"\\\\SALES\\a-very-long-name", 0},  // more than a password holds
    };
    for (const auto& c : cases)
        EXPECT_EQ(api().TV_IsDynamicPasswordStr(c.password), c.dynamic) << c.password;
    // A null pointer gives 0.
    EXPECT_EQ(api().TV_IsDynamicPasswordStr(nullptr), 0);
}

// Each listed code must have a text other than the fallback and no longer than 255 characters.
TEST_F(Verify, EveryMessageHasAText) {
    for (int number :
         {TVUSER_MSG_ADDRESS_IN_USE, TVUSER_MSG_FORWARDS_TO_SELF, TVUSER_MSG_ADDRESS_INVALID,
          TVUSER_MSG_DATABASE_NOT_WRITTEN, TVUSER_MSG_NO_SUCH_ACCOUNT, TVUSER_MSG_DATABASE_NOT_READ,
          TVUSER_MSG_MAILBOX_EMPTY, TVUSER_MSG_DOMAIN_EMPTY}) {
        const std::string text = message(number);
        EXPECT_NE(text, "Unknown error") << number;
        EXPECT_LE(text.size(), 255u) << number;
    }
}

}  // namespace
}  // namespace tv::test
