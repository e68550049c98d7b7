// The account editor's "Quotas" page driven through its controls, and the source that adds the
// library's use-domain-pruning flag to the record's fields.
#include "editors/accounts/account_sheet.h"
#include "store/account_source.h"
#include "store/domain_pruning_source.h"

#include <QCheckBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cstring>

namespace tv {
namespace {

using test::child;
using test::click;
using test::openTab;
using test::retype;

constexpr const char* kAccount = "pjones@example.test";

class AccountQuotasTest : public test::AccountSheetTest {
  protected:
    // Looks up the account by address, reads its flag, and frees the handle before returning.
    int pruningFlag(const char* address) {
        const int account = api().TV_GetByEmail(address);
        EXPECT_GE(account, 0) << address;
        const int flag = api().TV_GetUseDefaultPruning(account);
        api().TV_GetFree(account);
        return flag;
    }
    void setPruningFlag(const char* address, int flag) {
        const int account = api().TV_GetByEmail(address);
        ASSERT_GE(account, 0) << address;
        // A result of 1 counts as success for this setter.
        ASSERT_EQ(api().TV_SetUseDefaultPruning(account, flag), 1);
        api().TV_GetFree(account);
    }
};

TEST_F(AccountQuotasTest, TypedLimitsAreStoredAndNoOtherByteChanges) {
    UserInfo record = recordOf(kAccount);
    const UserInfo opened = record;
    const bool stored = edit(record, false, [&](MyPropertySheet& sheet) {
        openTab(sheet, "Quotas");
        // The tick flips ApplyQuotas, whatever its stored state was.
        test::tick(child<QCheckBox>(sheet, "ApplyQuotas"));
        retype(sheet, "MaxMessageCount", QStringLiteral("250"));
        retype(sheet, "MaxDiskSpace", QStringLiteral("5000"));
        click(sheet, QDialogButtonBox::Ok);
        EXPECT_FALSE(sheet.isVisible());
    });
    EXPECT_TRUE(stored);
    UserInfo expected = opened;
    expected.ApplyQuotas = opened.ApplyQuotas != 0 ? 0 : 1;
    expected.MaxMessageCount = 250;
    // The disk space is typed in thousands: 5000 is stored as 5,000,000.
    expected.MaxDiskSpace = 5000u * 1000u;
    // Comparing the whole record shows the page changed no other byte, padding included.
    EXPECT_EQ(std::memcmp(&record, &expected, sizeof record), 0);
    const UserInfo now = recordOf(kAccount);
    EXPECT_EQ(now.MaxMessageCount, 250u);
    EXPECT_EQ(now.MaxDiskSpace, 5000u * 1000u);
    // Saving the record leaves exactly one pending line.
    EXPECT_EQ(pending_.lines().size(), 1u);
    EXPECT_TRUE(prompter_.shown.empty());
}

// The pruning values are shown as stored, cannot be changed, and go back unchanged when the
// page is saved for another field.
TEST_F(AccountQuotasTest, PruningControlsShowTheStoredValuesDisabled) {
    UserInfo start = recordOf(kAccount);
    start.MaxInactive = 30;
    start.MaxMessageAge = 60;
    start.MaxDeletedIMAPMessageAge = 7;
    start.RecurseIMAP = 1;
    const int account = api().TV_GetByEmail(kAccount);
    ASSERT_GE(account, 0);
    // TV_SetUserInfo is checked against 0, while TV_GetUserInfo is checked against 1.
    ASSERT_EQ(api().TV_SetUserInfo(account, &start), 0);
    api().TV_GetFree(account);
    // Flag 0, so the check box below must show unticked.
    setPruningFlag(kAccount, 0);

    UserInfo record = recordOf(kAccount);
    edit(record, false, [&](MyPropertySheet& sheet) {
        openTab(sheet, "Quotas");
        const struct {
            const char* name;
            QString shown;
        } disabled[] = {
            {"MaxInactive", "30"}, {"MaxMessageAge", "60"}, {"MaxDeletedIMAPMessageAge", "7"}};
        for (const auto& field : disabled) {
            SCOPED_TRACE(field.name);
            auto* line = child<QLineEdit>(sheet, field.name);
            EXPECT_FALSE(line->isEnabled());
            EXPECT_EQ(line->text(), field.shown);
        }
        auto* defaults = child<QCheckBox>(sheet, "UseDefaultPruning");
        EXPECT_FALSE(defaults->isEnabled());
        EXPECT_FALSE(defaults->isChecked());
        auto* recurse = child<QCheckBox>(sheet, "RecurseIMAP");
        EXPECT_FALSE(recurse->isEnabled());
        EXPECT_TRUE(recurse->isChecked());
        EXPECT_TRUE(child<QLineEdit>(sheet, "MaxMessageCount")->isEnabled());
        // One editable field is changed so that OK stores the page, which lets the test check the
        // disabled values survive the store.
        retype(sheet, "MaxMessageCount", QStringLiteral("12"));
        click(sheet, QDialogButtonBox::Ok);
    });
    const UserInfo now = recordOf(kAccount);
    EXPECT_EQ(now.MaxMessageCount, 12u);
    EXPECT_EQ(now.MaxInactive, 30u);
    EXPECT_EQ(now.MaxMessageAge, 60u);
    EXPECT_EQ(now.MaxDeletedIMAPMessageAge, 7u);
    EXPECT_NE(now.RecurseIMAP, 0);
    // The flag the page could not change is still 0 in the library.
    EXPECT_EQ(pruningFlag(kAccount), 0);
}

// The flag waits for store(): the record's commit during the page's check leaves the library's
// copy alone.
TEST_F(AccountQuotasTest, PruningFlagReachesTheLibraryOnlyOnStore) {
    setPruningFlag(kAccount, 1);
    UserInfo record = recordOf(kAccount);
    AccountSource fields(record);
    DomainPruningSource source(fields, libraries_.user(), kAccount);
    EXPECT_EQ(source.read(kUseDefaultPruning), "Yes");
    source.write(kUseDefaultPruning, "No");
    source.write(AccountField::MaxMessageCount, "77");
    // An empty string means no error; commit fills the record (77) and the source reports "No",
    // but the library still holds 1.
    EXPECT_EQ(source.commit(), "");
    EXPECT_EQ(record.MaxMessageCount, 77u);
    EXPECT_EQ(source.read(kUseDefaultPruning), "No");
    EXPECT_EQ(pruningFlag(kAccount), 1);
    // Only store sends the new flag to the library.
    EXPECT_EQ(source.store(), "");
    EXPECT_EQ(pruningFlag(kAccount), 0);
}

TEST_F(AccountQuotasTest, AnAccountTheLibraryDoesNotHoldReadsDefaultsAndRefusesAChange) {
    // A zeroed record with an address the library has no account for.
    UserInfo record{};
    AccountSource fields(record);
    DomainPruningSource source(fields, libraries_.user(), "nobody@example.test");
    // An account that cannot be found reads as using the default pruning.
    EXPECT_EQ(source.read(kUseDefaultPruning), "Yes");
    EXPECT_EQ(source.store(), "");  // nothing changed, nothing to refuse
    source.write(kUseDefaultPruning, "No");
    // Once a change is pending, store returns the library's own no-such-account message.
    EXPECT_EQ(source.store(), message(TVUSER_MSG_NO_SUCH_ACCOUNT));
}

}  // namespace
}  // namespace tv
