// The account editor's "Restrictions" page through clicks and typing: what the library holds is
// shown, edits of either direction reach the library on OK, and an unchanged OK stores nothing.
#include "editors/accounts/account_sheet.h"

#include "store/mail_restriction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

using test::child;
using test::click;
using test::clickButton;
using test::listEntries;
using test::openTab;
using test::tick;

constexpr const char* kAccount = "pjones@example.test";

class AccountRestrictionsTest : public test::AccountSheetTest {
  protected:
    // Reads the restriction through the account's current stored record, looked up again on each
    // call.
    MailRestriction stored(MailDirection direction) {
        return readMailRestriction(api(), recordOf(kAccount), direction);
    }
    void store(MailDirection direction, const MailRestriction& restriction) {
        ASSERT_TRUE(storeMailRestriction(api(), recordOf(kAccount), direction, restriction));
    }
};

TEST_F(AccountRestrictionsTest, EditsOfBothDirectionsReachTheLibraryOnOk) {
    // Inbound starts restricted with two exceptions; outbound has nothing stored.
    store(MailDirection::Inbound, {true, "Sent to postmaster", {"boss@example.test", "*@x.test"}});
    UserInfo record = recordOf(kAccount);
    const bool stored = edit(record, false, [&](MyPropertySheet& sheet) {
        openTab(sheet, "Restrictions");
        EXPECT_TRUE(child<QCheckBox>(sheet, "InboundRestricted")->isChecked());
        EXPECT_EQ(child<QComboBox>(sheet, "InboundAction")->currentText(), "Sent to postmaster");
        EXPECT_EQ(listEntries(sheet, "InboundExceptions"),
                  (std::vector<std::string>{"boss@example.test", "*@x.test"}));
        EXPECT_FALSE(child<QCheckBox>(sheet, "OutboundRestricted")->isChecked());
        // An unrestricted direction with nothing stored shows "Refused".
        EXPECT_EQ(child<QComboBox>(sheet, "OutboundAction")->currentText(), "Refused");

        // Inbound: the first exception removed, one added.
        child<QListWidget>(sheet, "InboundExceptions")->setCurrentRow(0);
        clickButton(sheet, "&Remove");
        QTest::keyClicks(child<QLineEdit>(sheet, "InboundExceptionsNew"), "new@example.test");
        clickButton(sheet, "&Add");
        // Add clears the input once the text is in the list.
        EXPECT_TRUE(child<QLineEdit>(sheet, "InboundExceptionsNew")->text().isEmpty());
        // Outbound: restricted, two exceptions, mail returned; a blank entry is not added.
        tick(child<QCheckBox>(sheet, "OutboundRestricted"));
        auto* outboundNew = child<QLineEdit>(sheet, "OutboundExceptionsNew");
        QTest::keyClicks(outboundNew, "a@example.test");
        // The outbound button is found by its own accelerator, "A&dd", because the inbound one is
        // "&Add".
        clickButton(sheet, "A&dd");
        // After Add, focus goes back to the input, so the next address can be typed straight away.
        EXPECT_EQ(sheet.focusWidget(), outboundNew);
        QTest::keyClicks(outboundNew, "   ");
        // Only spaces: Add puts nothing in the list.
        clickButton(sheet, "A&dd");
        QTest::keyClicks(outboundNew, "b@example.test");
        clickButton(sheet, "A&dd");
        auto* action = child<QComboBox>(sheet, "OutboundAction");
        action->setFocus();
        // One step down from "Refused" selects "Returned to sender".
        QTest::keyClick(action, Qt::Key_Down);
        click(sheet, QDialogButtonBox::Ok);
        EXPECT_FALSE(sheet.isVisible());
    });
    // The kept exception stays first and the added one goes after it.
    const MailRestriction inbound{true, "Sent to postmaster", {"*@x.test", "new@example.test"}};
    const MailRestriction outbound{
        true, "Returned to sender", {"a@example.test", "b@example.test"}};
    EXPECT_TRUE(stored);
    EXPECT_EQ(this->stored(MailDirection::Inbound), inbound);
    EXPECT_EQ(this->stored(MailDirection::Outbound), outbound);
    EXPECT_TRUE(prompter_.shown.empty());
}

TEST_F(AccountRestrictionsTest, UnchangedOkStoresNothingAndAnUnknownActionIsKept) {
    // An action the combo does not list, stored directly through the library.
    store(MailDirection::Outbound, {true, "Held for review", {"a@example.test"}});
    const std::string before = userList();
    UserInfo record = recordOf(kAccount);
    const bool stored = edit(record, false, [&](MyPropertySheet& sheet) {
        openTab(sheet, "Restrictions");
        // The unlisted action is still shown as stored.
        EXPECT_EQ(child<QComboBox>(sheet, "OutboundAction")->currentText(), "Held for review");
        click(sheet, QDialogButtonBox::Ok);
        EXPECT_FALSE(sheet.isVisible());
    });
    // An OK with nothing changed returns false and leaves UserList.dat byte for byte the same.
    EXPECT_FALSE(stored);
    EXPECT_EQ(userList(), before);
    EXPECT_EQ(this->stored(MailDirection::Outbound),
              (MailRestriction{true, "Held for review", {"a@example.test"}}));
}

TEST_F(AccountRestrictionsTest, AListTheLibraryRefusesKeepsThePageOpenWithAProgramError) {
    const MailRestriction before{true, "Refused", {"first@example.test"}};
    store(MailDirection::Inbound, before);
    UserInfo record = recordOf(kAccount);
    edit(record, false, [&](MyPropertySheet& sheet) {
        openTab(sheet, "Restrictions");
        auto* input = child<QLineEdit>(sheet, "InboundExceptionsNew");
        // Twenty entries of 252 bytes and more take the list past its 5000 bytes.
        for (int i = 0; i < 20; ++i) {
            // Each entry ends in its own number, so no two are the same.
            QTest::keyClicks(input, QString(250, QChar('b')) + QString::number(i));
            clickButton(sheet, "&Add");
        }
        click(sheet, QDialogButtonBox::Ok);
        // The refused store keeps the sheet open, and the helper cancels it afterwards.
        EXPECT_TRUE(sheet.isVisible());
    });
    ASSERT_EQ(prompter_.shown.size(), 1u);
    EXPECT_EQ(prompter_.shown.front().caption, kCaptionError);
    EXPECT_EQ(prompter_.shown.front().text, "The account's mail restrictions could not be stored.");
    // The library still holds the restriction from before the edit.
    EXPECT_EQ(stored(MailDirection::Inbound), before);
}

// The Account page takes the new address into the record before this page is first shown: the
// page still shows and stores the restrictions of the account as stored, which go with it.
TEST_F(AccountRestrictionsTest, ARenamedAccountShowsItsOwnRestrictionsAndTakesTheEditAlong) {
    store(MailDirection::Inbound, {true, "Sent to postmaster", {"boss@example.test"}});
    UserInfo record = recordOf(kAccount);
    const bool stored = edit(record, false, [&](MyPropertySheet& sheet) {
        // The mailbox is renamed on the Account page before Restrictions is opened for the first
        // time.
        test::retype(sheet, "Mailbox", "patricia");
        openTab(sheet, "Restrictions");
        EXPECT_TRUE(child<QCheckBox>(sheet, "InboundRestricted")->isChecked());
        EXPECT_EQ(listEntries(sheet, "InboundExceptions"),
                  std::vector<std::string>{"boss@example.test"});
        tick(child<QCheckBox>(sheet, "OutboundRestricted"));
        click(sheet, QDialogButtonBox::Ok);
        EXPECT_FALSE(sheet.isVisible());
    });
    EXPECT_TRUE(stored);
    // The old address no longer exists once the rename is stored.
    ASSERT_FALSE(exists(kAccount));
    const UserInfo renamed = recordOf("patricia@example.test");
    EXPECT_EQ(readMailRestriction(api(), renamed, MailDirection::Inbound),
              (MailRestriction{true, "Sent to postmaster", {"boss@example.test"}}));
    EXPECT_EQ(readMailRestriction(api(), renamed, MailDirection::Outbound),
              (MailRestriction{true, "Refused", {}}));
}

}  // namespace
}  // namespace tv
