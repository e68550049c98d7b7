// The account editor's "Web" page through clicks: each box is one right of the record, the
// right no box shows is kept, and "Apply defaults" sets the boxes from the default rights string.
#include "editors/accounts/account_sheet.h"

#include "store/file_ids.h"
#include "store/web_rights.h"

#include <QCheckBox>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace tv {
namespace {

using test::child;
using test::click;
using test::clickButton;
using test::openTab;
using test::tick;

constexpr const char* kAccount = "pjones@example.test";

class AccountWebTest : public test::AccountSheetTest {
  protected:
    QCheckBox* box(MyPropertySheet& sheet, AccountField right) {
        return child<QCheckBox>(sheet, std::string(FieldRef(right).name).c_str());
    }
    void setDefaultRights(const std::string& file) {
        ASSERT_TRUE(std::filesystem::remove(work_ / "WebAcces.dat"));
        if (!file.empty()) {
            EXPECT_EQ(replaceFileAtomically(work_ / "WebAcces.dat", file), "");
        }
    }
};

TEST_F(AccountWebTest, BoxesShowAndSetTheirBitsAndTheUnshownRightIsKept) {
    UserInfo record = recordOf(kAccount);
    record.WebConfigBits = TV_WEB_UNSHOWN | TV_WEB_QUILLWEB | TV_WEB_EDIT_IMAP_RULES;
    const bool stored = edit(record, false, [&](MyPropertySheet& sheet) {
        openTab(sheet, "Web");
        for (const WebRight& right : webRightTable()) {
            SCOPED_TRACE(FieldRef(right.field).name);
            const bool on = right.field == AccountField::WebQuillweb ||
                            right.field == AccountField::WebEditImapRules;
            EXPECT_EQ(box(sheet, right.field)->isChecked(), on);
        }
        tick(box(sheet, AccountField::WebQuillweb));
        tick(box(sheet, AccountField::WebEditRealName));
        click(sheet, QDialogButtonBox::Ok);
        EXPECT_FALSE(sheet.isVisible());
    });
    EXPECT_TRUE(stored);
    const std::uint32_t expected = TV_WEB_UNSHOWN | TV_WEB_EDIT_REAL_NAME | TV_WEB_EDIT_IMAP_RULES;
    EXPECT_EQ(record.WebConfigBits, expected);
    EXPECT_EQ(recordOf(kAccount).WebConfigBits, expected);
    EXPECT_TRUE(prompter_.shown.empty());
}

TEST_F(AccountWebTest, ApplyDefaultsSetsEachBoxFromItsLetter) {
    struct Case {
        const char* name;
        std::string file;  // the web rights file; empty: there is none
        std::uint32_t expected;
    };
    const std::uint32_t installed = TV_WEB_QUILLWEB | TV_WEB_HELMWEB | TV_WEB_EDIT_PASSWORD |
                                    TV_WEB_EDIT_FORWARDING | TV_WEB_EDIT_AUTORESPONDER |
                                    TV_WEB_EDIT_IMAP_RULES;
    const Case cases[] = {
        {"small letters", "[_Default_]\r\nAccess=yynnnynynnnnnnyny\r\n", installed},
        {"a short string turns the missing positions off", "[_Default_]\r\nAccess=NNNNNYY\r\n",
         TV_WEB_EDIT_PASSWORD | TV_WEB_EDIT_MAIL_DIR},
        {"positions 2 and 4 set no box", "[_Default_]\r\nAccess=NNYNYN\r\n", 0},
        {"no string: the installation default", "", installed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setDefaultRights(c.file);
        UserInfo record = recordOf(kAccount);
        // Every offered right on, so that a box the defaults leave off must change.
        record.WebConfigBits = 0xFFFBu | TV_WEB_UNSHOWN;
        edit(record, false, [&](MyPropertySheet& sheet) {
            openTab(sheet, "Web");
            clickButton(sheet, "&Apply defaults");
            click(sheet, QDialogButtonBox::Ok);
            EXPECT_FALSE(sheet.isVisible());
        });
        EXPECT_EQ(record.WebConfigBits, c.expected | TV_WEB_UNSHOWN);
        if (c.file.empty()) {
            std::string written;
            EXPECT_TRUE(readWholeFile(work_ / "WebAcces.dat", written));
            EXPECT_NE(written.find("YYNNNYNYNNNNNNYNY"), std::string::npos);
        }
    }
    EXPECT_TRUE(prompter_.shown.empty());
}

// The installation default stored by the button stays stored when the sheet is then cancelled:
// the editor says the configuration changed, so that the change is uploaded.
TEST_F(AccountWebTest, DefaultsStoredByTheButtonCountAsAChangeEvenAfterCancel) {
    setDefaultRights("");
    UserInfo record = recordOf(kAccount);
    const bool changed = edit(record, false, [&](MyPropertySheet& sheet) {
        openTab(sheet, "Web");
        clickButton(sheet, "&Apply defaults");
        click(sheet, QDialogButtonBox::Cancel);
        EXPECT_FALSE(sheet.isVisible());
    });
    EXPECT_TRUE(changed);
    std::string written;
    EXPECT_TRUE(readWholeFile(work_ / "WebAcces.dat", written));
    EXPECT_NE(written.find("YYNNNYNYNNNNNNYNY"), std::string::npos);
}

}  // namespace
}  // namespace tv
