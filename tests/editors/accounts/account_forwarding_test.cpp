// The account editor's "Forwarding" page: the check that forwarded mail leaves the account, and
// the page driven through its widgets (the enabling check box, a refusal, OK storing).
#include "editors/accounts/account_forwarding.h"

#include "editors/accounts/account_sheet.h"
#include "editors/rules/alias_directory.h"
#include "support/forward_port_cases.h"

#include <QCheckBox>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::child;
using test::click;
using test::openTab;
using test::retype;

// Uses the same sheet fixture as the account editor tests, with edit, prompter_ and recordOf.
class AccountForwardingTest : public test::AccountSheetTest {};

// Each case sets the forwarding flag, address and host on jsmith's record. away is what
// forwardsAway must return: true when the mail would leave the account.
TEST_F(AccountForwardingTest, ForwardingWithoutAHostMustResolveAwayFromTheAccount) {
    // Alias lines as the resolver reads them: an alias of jsmith, an alias that leads to nothing,
    // and a domain wildcard onto example.test.
    const std::vector<std::string> lines = {
        "boss@example.test = jsmith@example.test",
        "nobody@example.test = ",
        "*@old.test = *@example.test",
    };
    const AliasResolver aliases(lines, false);
    // Gives forwardsAway the library's accounts and lists to resolve addresses against.
    LibraryAliasDirectory directory(libraries_.user(), libraries_.list());
    const struct {
        bool forwarding;
        const char* address;
        const char* host;
        bool away;
    } cases[] = {
        {true, "pat@partner.test", "", true},
        {true, "boss@example.test", "", false},  // an alias of the account itself
        {true, "BOSS@example.test", "", false},
        {true, "JSmith@old.test", "", false},  // a wildcard back to the account
        {true, "ann@old.test", "", true},
        {true, "nobody@example.test", "", false},  // resolves to nothing
        {true, "", "", false},
        {true, "boss@example.test", "relay.test", true},  // the host takes the mail
        {false, "boss@example.test", "", true},           // not forwarding at all
    };
    for (const auto& c : cases) {
        // A fresh record for each case, so no earlier case's fields carry over.
        UserInfo record = recordOf("jsmith@example.test");
        record.IsForwarding = c.forwarding ? 1 : 0;
        setFieldText(record.ForwardingAddress, c.address);
        setFieldText(record.ForwardHost, c.host);
        EXPECT_EQ(forwardsAway(record, aliases, directory), c.away) << c.address << " " << c.host;
    }
}

TEST_F(AccountForwardingTest, TheCheckBoxEnablesThePageAndAnAliasBackIsRefused) {
    // The controls that the IsForwarding box enables and disables.
    const char* const followers[] = {"ForwardingAddress", "KeepForwardedMail", "ForwardHost",
                                     "ForwardEnvelope", "ForwardPort"};
    // Appending to the site's alias file makes boss an alias of jsmith before the sheet opens.
    std::ofstream(work_ / "Alias.dat", std::ios::app)
        << "boss@example.test = jsmith@example.test\r\n";
    UserInfo record = recordOf("jsmith@example.test");
    // The opened flag, so the stored value can be checked as toggled.
    const bool kept = record.KeepForwardedMail != 0;
    const bool stored = edit(record, false, [&](MyPropertySheet& sheet) {
        openTab(sheet, "Forwarding");
        auto* forwarding = child<QCheckBox>(sheet, "IsForwarding");
        ASSERT_NE(forwarding, nullptr);
        EXPECT_FALSE(forwarding->isChecked());
        for (const char* name : followers)
            EXPECT_FALSE(child<QWidget>(sheet, name)->isEnabled()) << name;
        test::tick(forwarding);
        for (const char* name : followers)
            EXPECT_TRUE(child<QWidget>(sheet, name)->isEnabled()) << name;
        retype(sheet, "ForwardingAddress", "boss@example.test");
        click(sheet, QDialogButtonBox::Ok);
        // boss resolves back to this account, so OK is refused with the forwards-to-self message
        // and the sheet stays open.
        EXPECT_TRUE(sheet.isVisible());
        retype(sheet, "ForwardingAddress", "john@partner.test");
        QTest::keyClicks(child<QLineEdit>(sheet, "ForwardPort"), "25x87654321");
        // The port field drops the letter and stops at eight digits: 25 followed by 876543 gives
        // 25876543.
        EXPECT_EQ(child<QLineEdit>(sheet, "ForwardPort")->text(), "25876543");
        retype(sheet, "ForwardPort", "2525");
        test::tick(child<QCheckBox>(sheet, "KeepForwardedMail"));
        click(sheet, QDialogButtonBox::Ok);
        EXPECT_FALSE(sheet.isVisible());
    });
    EXPECT_TRUE(stored);
    // Over the whole edit only the refusal was shown; the second OK stored without a message.
    ASSERT_EQ(prompter_.shown.size(), 1u);
    EXPECT_EQ(prompter_.shown[0].text, message(TVUSER_MSG_FORWARDS_TO_SELF));
    const UserInfo now = recordOf("jsmith@example.test");
    EXPECT_EQ(now.IsForwarding, 1);
    EXPECT_EQ(now.KeepForwardedMail != 0, !kept);
    EXPECT_EQ(fieldText(now.ForwardingAddress), "john@partner.test");
    EXPECT_EQ(fieldText(now.ForwardPort), "2525");
}

// Every port the page takes (eight digits, leading zeros included) the library keeps, and the
// page refuses what the library would, with the library's message.
TEST_F(AccountForwardingTest, TypedPortsAreKeptOrRefusedAsTheLibraryChecksThem) {
    for (const test::ForwardPortCase& c : test::kForwardPortCases) {
        SCOPED_TRACE(std::string(c.typed));
        prompter_.shown.clear();
        // The same address is opened every time, since port cases never rename the account.
        UserInfo record = recordOf("jsmith@example.test");
        const bool stored = edit(record, false, [&](MyPropertySheet& sheet) {
            openTab(sheet, "Forwarding");
            auto* forwarding = child<QCheckBox>(sheet, "IsForwarding");
            // An accepted case leaves the account forwarding for the next.
            if (!forwarding->isChecked()) test::tick(forwarding);
            retype(sheet, "ForwardingAddress", "john@partner.test");
            retype(sheet, "ForwardHost", "mx.partner.test");
            // typed is passed by its data and size rather than as a terminated string.
            retype(sheet, "ForwardPort", QString::fromLatin1(c.typed.data(), c.typed.size()));
            click(sheet, QDialogButtonBox::Ok);
            EXPECT_EQ(sheet.isVisible(), !c.accepted);
        });
        EXPECT_EQ(stored, c.accepted);
        if (c.accepted) {
            // The stored port is exactly the typed text, with leading zeros included.
            EXPECT_EQ(fieldText(recordOf("jsmith@example.test").ForwardPort), c.typed);
            EXPECT_TRUE(prompter_.shown.empty());
        } else {
            ASSERT_EQ(prompter_.shown.size(), 1u);
            EXPECT_EQ(prompter_.shown[0].text, message(TVUSER_MSG_FORWARD_PORT_INVALID));
        }
    }
}

}  // namespace
}  // namespace tv
