// "New Account Defaults": the macro rules as a table, the defaults button and OK through the
// sheet.
#include "editors/accounts/account_defaults.h"

#include "shell/my_property_sheet.h"
#include "store/file_key_store.h"
#include "support/editor_context.h"
#include "support/modal.h"
#include "support/qt_application.h"
#include "support/scripted_prompter.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tv {
namespace {

// The refusal shown for the Mailbox template, which several cases share.
constexpr const char* kMailboxRefusal =
    "You can't use the $MAILBOX$ macro in the Mailbox template.\r\n\r\nClick 'Ok' to continue";

// Checks the template rules on a binding record alone. Each of Mailbox, POP Password and Mail
// Directory refuses its own macro but may use the others'.
TEST(AccountDefaultsRules, ATemplateMayNotUseTheMacroOfItsOwnField) {
    struct Case {
        const char* mailbox;
        const char* password;
        const char* mailDir;
        std::string refusal;  // empty: accepted
    };
    const Case cases[] = {
        {"$USERFIRSTINITIAL$$USERLASTNAME$", "$MAILBOX$1", "D:\\$DOMAIN$\\$MAILBOX$\\", ""},
        {"x$MAILBOX$", "pw", "D:\\", kMailboxRefusal},
        {"x$mailbox$", "pw", "D:\\", ""},  // only the exact spelling is a macro
        {"m", "pw", "D:\\$MAILDIR$",
         "You can't use the $MAILDIR$ macro in the Mail Directory template.\r\n\r\nClick 'Ok' to "
         "continue"},
        {"m", "$POPPASSWORD$", "D:\\",
         "You can't use the $POPPASSWORD$ macro in the POP Password template.\r\n\r\nClick 'Ok' "
         "to continue"},
        // The mailbox is checked first.
        {"$MAILBOX$", "$POPPASSWORD$", "$MAILDIR$", kMailboxRefusal},
    };
    for (const Case& c : cases) {
        // A fresh record for each case keeps earlier texts from carrying over.
        BindingRecord record(accountDefaultsBindings());
        record.setText("MailboxName", c.mailbox);
        record.setText("POPPassword", c.password);
        record.setText("RootMailPath", c.mailDir);
        test::ScriptedPrompter prompter;
        // The rules return true when they accept. A refusal shows one information message with the
        // exact text.
        EXPECT_EQ(accountDefaultsRules(record, prompter), c.refusal.empty()) << c.mailbox;
        if (c.refusal.empty()) {
            EXPECT_TRUE(prompter.shown.empty());
        } else {
            ASSERT_EQ(prompter.shown.size(), 1u);
            EXPECT_EQ(prompter.shown[0].caption, kCaptionInformation);
            EXPECT_EQ(prompter.shown[0].text, c.refusal);
        }
    }
}

class AccountDefaultsTest : public ::testing::Test {
  protected:
    // Opens the sheet through the context and runs whileOpen while the sheet is shown. In the
    // tests below it returns true where OK closed the sheet and false where the sheet stayed open.
    bool open(const std::function<void(MyPropertySheet&)>& whileOpen) {
        return test::whileOpen<MyPropertySheet>([&] { return openAccountDefaults(*context); },
                                                whileOpen);
    }
    // Finds a button by its full text, mnemonic '&' included. When no button matches, a failure
    // naming the text is recorded.
    static QPushButton* button(QWidget& sheet, const QString& text) {
        for (QPushButton* b : sheet.findChildren<QPushButton*>())
            if (b->text() == text) return b;
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }
    // Reads a key of the Templates section, where "<absent>" tells a missing key from an empty
    // value.
    std::string stored(const char* key) {
        return store.getString("Templates", key, "<absent>", 0, 0);
    }

    test::ScriptedPrompter prompter;
    test::FileKeyStore store;
    // Declared after store and prompter, so those are constructed first and exist when the context
    // is built over them.
    test::TestEditorContext context{store, prompter};
};

TEST_F(AccountDefaultsTest, InstallationDefaultsFillEveryControlAndOkStoresThem) {
    // The stored templates set only some keys, and set them apart from the installation defaults,
    // so the button's effect shows.
    store.writeFile(0,
                    "[Templates]\r\nMailboxName=$USERNAME$\r\nAllowAccess=No\r\n"
                    "EncryptMail=Yes\r\nMaxMessageCount=50\r\n");
    EXPECT_TRUE(open([](MyPropertySheet& sheet) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("New Account Defaults"));
        auto* mailbox = sheet.findChild<QLineEdit*>(QStringLiteral("MailboxName"));
        ASSERT_NE(mailbox, nullptr);
        EXPECT_EQ(mailbox->text(), QStringLiteral("$USERNAME$"));
        // The defaults button replaces every template value, including values that were never
        // stored.
        button(sheet, QStringLiteral("A&pply installation defaults to all template values"))
            ->click();
        EXPECT_EQ(mailbox->text(), QStringLiteral("$USERFIRSTINITIAL$$USERLASTNAME$"));
        EXPECT_TRUE(sheet.findChild<QCheckBox*>(QStringLiteral("AllowAccess"))->isChecked());
        EXPECT_FALSE(sheet.findChild<QCheckBox*>(QStringLiteral("EncryptMail"))->isChecked());
        sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    }));
    EXPECT_EQ(stored("MailboxName"), "$USERFIRSTINITIAL$$USERLASTNAME$");
    EXPECT_EQ(stored("AllowAccess"), "Yes");
    EXPECT_EQ(stored("EncryptMail"), "No");
    // The message count is stored as four digits.
    EXPECT_EQ(stored("MaxMessageCount"), "0000");
    // The mail directory template was absent from the file and comes from the installation
    // defaults.
    EXPECT_EQ(stored("RootMailPath"), "C:\\TERVANE\\USERS\\$DOMAIN$\\$MAILBOX$\\");
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(AccountDefaultsTest, ARefusedTemplateKeepsTheSheetOpenAndWritesNothing) {
    store.writeFile(0, "[Templates]\r\nMailboxName=m\r\n");
    // open returns false: OK is refused and the sheet stays up.
    EXPECT_FALSE(open([](MyPropertySheet& sheet) {
        auto* mailbox = sheet.findChild<QLineEdit*>(QStringLiteral("MailboxName"));
        mailbox->setText(QStringLiteral("$MAILBOX$"));
        sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        EXPECT_TRUE(sheet.isVisible());
    }));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, kMailboxRefusal);
    // The refused text is not written, and the stored value is still the one from the file.
    EXPECT_EQ(stored("MailboxName"), "m");
}

}  // namespace
}  // namespace tv
