// The account editor's "Options" page driven through its check boxes: each click changes its
// own flag of the record and no other byte.
#include "editors/accounts/account_sheet.h"

#include <QCheckBox>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace tv {
namespace {

using test::child;
using test::click;
using test::openTab;

// Nothing is added to the shared site; each case reads the account again from the library.
class AccountOptionsTest : public test::AccountSheetTest {};

TEST_F(AccountOptionsTest, EachBoxTogglesItsOwnFlagAndNothingElse) {
    // Each flag is found by its byte offset in UserInfo and read as a single char, so a flag is
    // nonzero exactly when that byte is.
    const struct {
        const char* name;
        std::size_t offset;
    } boxes[] = {
        {"HideFromEveryone", offsetof(UserInfo, HideFromEveryone)},
        {"EncryptMail", offsetof(UserInfo, EncryptMail)},
        {"CanModifyGAB", offsetof(UserInfo, CanModifyGAB)},
        {"AllowChangeViaEmail", offsetof(UserInfo, AllowChangeViaEmail)},
    };
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.name);
        UserInfo record = recordOf("pjones@example.test");
        const UserInfo opened = record;
        const bool stored = edit(record, false, [&](MyPropertySheet& sheet) {
            openTab(sheet, "Options");
            auto* check = child<QCheckBox>(sheet, box.name);
            ASSERT_NE(check, nullptr);
            // The box starts ticked exactly when the flag's byte is nonzero.
            EXPECT_EQ(check->isChecked(), reinterpret_cast<const char*>(&opened)[box.offset] != 0);
            test::tick(check);
            click(sheet, QDialogButtonBox::Ok);
            EXPECT_FALSE(sheet.isVisible());
        });
        EXPECT_TRUE(stored);
        UserInfo expected = opened;
        char& flag = reinterpret_cast<char*>(&expected)[box.offset];
        // One click flips the flag: any nonzero byte becomes 0, and 0 becomes 1.
        flag = flag != 0 ? 0 : 1;
        // Comparing the whole record proves that only that one byte changed.
        EXPECT_EQ(std::memcmp(&record, &expected, sizeof record), 0);
        const UserInfo now = recordOf("pjones@example.test");
        EXPECT_EQ(reinterpret_cast<const char*>(&now)[box.offset], flag);
    }
    // Across all four edits, no message was shown.
    EXPECT_TRUE(prompter_.shown.empty());
}

}  // namespace
}  // namespace tv
