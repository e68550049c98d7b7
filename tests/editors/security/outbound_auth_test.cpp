// "ISP AUTH", "Dequeue AUTH" and the rule the POP check shares with them: the check box is kept
// only with every field filled in, the fields follow it, and logons and secrets are stored
// scrambled, never in clear.
#include "editors/security/outbound_auth.h"

#include "common/scramble.h"
#include "shell/page_dialog.h"
#include "store/file_ids.h"
#include "store/file_key_store.h"
#include "support/editor_context.h"
#include "support/modal.h"
#include "support/qt_application.h"
#include "support/scripted_prompter.h"
#include "support/sheet_clicks.h"

#include <QDialogButtonBox>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace tv {
namespace {

// Each case ticks the box by setting field 0 to "Yes" and types the listed fields after it.
// outboundAuthRules must return true without prompting. It keeps "Yes" only when no field is empty
// and leaves every field as typed. For example, a POP check with an empty secret comes back as
// "No" with its host and user still there.
TEST(OutboundAuthRules, AnIncompleteLogonUnchecksItsBox) {
    struct Case {
        // The binding table under test: field 0 is the check box, and the fields follow it in
        // table order.
        std::span<const Binding> (*table)();
        std::vector<const char*> fields;  // after the check box
        // Expected value of field 0 after the rules run: true means "Yes", false means "No".
        bool checkedAfter;
    };
    const Case cases[] = {
        {popCheckBindings, {"pop.isp.test", "user", "secret"}, true},
        {popCheckBindings, {"pop.isp.test", "user", ""}, false},
        {popCheckBindings, {"pop.isp.test", "", "secret"}, false},
        {popCheckBindings, {"", "user", "secret"}, false},
        {ispAuthBindings, {"user", "secret"}, true},
        {ispAuthBindings, {"", "secret"}, false},
        {ispAuthBindings, {"user", ""}, false},
        {dequeueAuthBindings, {"user", "secret"}, true},
        {dequeueAuthBindings, {"user", ""}, false},
    };
    for (const Case& c : cases) {
        BindingRecord record(c.table());
        record.setAt(0, "Yes");
        // The offset of one skips the check box, so fields[0] lands in field 1.
        for (std::size_t i = 0; i < c.fields.size(); ++i) record.setAt(i + 1, c.fields[i]);
        test::ScriptedPrompter prompter;
        // Unticking is not a refusal: the rules still return true, and the empty prompter below
        // shows that no message was raised.
        EXPECT_TRUE(outboundAuthRules(record, prompter));
        // The streamed label names the table when a case fails.
        EXPECT_EQ(record.at(0), c.checkedAfter ? "Yes" : "No") << record.table()[0].label;
        EXPECT_TRUE(prompter.shown.empty());
        // The rules change only the box and never clear or alter a field.
        for (std::size_t i = 0; i < c.fields.size(); ++i) EXPECT_EQ(record.at(i + 1), c.fields[i]);
    }
}

// Members are built in declaration order, so prompter and store exist before context takes them by
// reference. Each test gets a fresh store.
class OutboundAuthDialogTest : public ::testing::Test {
  protected:
    bool open(bool (*opener)(EditorContext&), const std::function<void(PageDialog&)>& act) {
        return test::whileOpen<PageDialog>([&] { return opener(*context); }, act);
    }
    // The "<absent>" default tells a missing key apart from one stored empty. The Dequeue test
    // relies on this to see that an empty secret is still written.
    std::string auth(const char* key) {
        return store.getString("AUTH", key, "<absent>", 0, fileid::kMain);
    }
    // The file is read in binary so its bytes, CRLFs included, are compared as they lie on disk. A
    // search for clear text then checks the file itself rather than the store's parsed view.
    std::string mainFile() {
        std::ifstream in(store.path(fileid::kMain), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Clicks the Ok button of the dialog's button box, which is the only way these tests commit
    // the page.
    static void pressOk(PageDialog& dialog) {
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    }

    test::ScriptedPrompter prompter;
    test::FileKeyStore store;
    test::TestEditorContext context{store, prompter};
};

TEST_F(OutboundAuthDialogTest, IspLogonIsStoredScrambledAndItsFieldsFollowTheCheck) {
    EXPECT_TRUE(open(openIspAuth, [](PageDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ISP AUTH"));
        auto* secret = test::child<QLineEdit>(dialog, "ISPAUTHSharedSecret");
        EXPECT_EQ(secret->echoMode(), QLineEdit::Password);
        // While the box is unticked, both fields are disabled. Ticking it at the next steps
        // enables them.
        EXPECT_FALSE(secret->isEnabled());
        EXPECT_FALSE(test::child<QLineEdit>(dialog, "ISPAUTHLogon")->isEnabled());
        test::tick(test::child<QCheckBox>(dialog, "UseISPAUTH"));
        EXPECT_TRUE(secret->isEnabled());
        test::retype(dialog, "ISPAUTHLogon", QStringLiteral("relay-user"));
        test::retype(dialog, "ISPAUTHSharedSecret", QStringLiteral("s3cret-phrase"));
        pressOk(dialog);
    }));
    EXPECT_EQ(auth("UseISPAUTH"), "Yes");
    // Unscrambling the stored values gives back exactly what was typed.
    EXPECT_EQ(unscramble(auth("ISPAUTHLogon")), "relay-user");
    EXPECT_EQ(unscramble(auth("ISPAUTHSharedSecret")), "s3cret-phrase");
    // Neither the secret nor the logon appears anywhere in the file's bytes in clear.
    EXPECT_EQ(mainFile().find("s3cret-phrase"), std::string::npos);
    EXPECT_EQ(mainFile().find("relay-user"), std::string::npos);
    EXPECT_TRUE(prompter.shown.empty());
}

// The box is ticked and a logon typed, but the secret is left empty, so the shared rule saves the
// box as "No". The logon is still stored scrambled, and the secret key is written as an empty
// value rather than left out.
TEST_F(OutboundAuthDialogTest, ADequeueLogonWithoutSecretIsStoredUnchecked) {
    EXPECT_TRUE(open(openDequeueAuth, [](PageDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Dequeue AUTH"));
        test::tick(test::child<QCheckBox>(dialog, "UseDequeueAUTH"));
        test::retype(dialog, "DequeueAUTHLogon", QStringLiteral("atrn-user"));
        pressOk(dialog);
    }));
    EXPECT_EQ(auth("UseDequeueAUTH"), "No");
    EXPECT_EQ(unscramble(auth("DequeueAUTHLogon")), "atrn-user");
    EXPECT_EQ(auth("DequeueAUTHSharedSecret"), "");
}

// A logon the server was given in clear, marked by its flag, is shown as it is and stored
// scrambled from then on; an unchanged OK writes nothing else.
TEST_F(OutboundAuthDialogTest, APlainDequeueLogonIsShownAndKeptScrambled) {
    // The secret is written already scrambled, so it must survive unchanged. The logon is in
    // clear, marked by EncryptDequeueLogon=Yes.
    const std::string secret = scramble("atrn-secret");
    store.writeFile(fileid::kMain,
                    "[AUTH]\r\nUseDequeueAUTH=Yes\r\nDequeueAUTHLogon=atrn-user\r\n"
                    "EncryptDequeueLogon=Yes\r\nDequeueAUTHSharedSecret=" +
                        secret + "\r\n");
    EXPECT_TRUE(open(openDequeueAuth, [](PageDialog& dialog) {
        EXPECT_EQ(test::child<QLineEdit>(dialog, "DequeueAUTHLogon")->text(), "atrn-user");
        EXPECT_EQ(test::child<QLineEdit>(dialog, "DequeueAUTHSharedSecret")->text(), "atrn-secret");
        pressOk(dialog);
    }));
    // After OK the logon is scrambled, the EncryptDequeueLogon key is gone, and the other keys
    // keep their bytes and order.
    EXPECT_EQ(mainFile(),
              "[AUTH]\r\nUseDequeueAUTH=Yes\r\nDequeueAUTHLogon=" + scramble("atrn-user") +
                  "\r\nDequeueAUTHSharedSecret=" + secret + "\r\n");
}

// The lowercase "yes" must come back as it was. OK on an untouched page rewrites nothing, so the
// file matches byte for byte.
TEST_F(OutboundAuthDialogTest, AnUnchangedOkLeavesTheFileAsItWas) {
    const std::string text = "[AUTH]\r\nUseISPAUTH=yes\r\nISPAUTHLogon=" + scramble("u") +
                             "\r\nISPAUTHSharedSecret=" + scramble("p") + "\r\n";
    store.writeFile(fileid::kMain, text);
    EXPECT_TRUE(open(openIspAuth, [](PageDialog& dialog) { pressOk(dialog); }));
    EXPECT_EQ(mainFile(), text);
}

}  // namespace
}  // namespace tv
