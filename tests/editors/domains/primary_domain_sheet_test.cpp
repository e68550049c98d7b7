// "Primary Domain Configuration" opened through its opener over a small site: the pages it
// shows, what OK writes for a changed page (that page's keys and nothing else), the delivery
// choice over its two flags, the refused values, the pruning section and the POP check.
#include "editors/domains/primary_domain_sheet.h"

#include "common/scramble.h"
#include "editors/security/outbound_auth.h"
#include "shell/my_property_sheet.h"
#include "shell/page_dialog.h"
#include "store/file_ids.h"
#include "store/file_key_store.h"
#include "support/editor_context.h"
#include "support/modal.h"
#include "support/qt_application.h"
#include "support/scripted_prompter.h"
#include "support/sheet_clicks.h"

#include <QLabel>
#include <QRadioButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>

namespace tv {
namespace {

// The stored main file, in CR LF lines. The domain name has an upper-case first letter, mail is
// spooled to a gateway, and only a few port and timeout keys exist, so any key a page writes
// beyond these shows up as new.
constexpr const char* kMain =
    "[Domain]\r\nDomainName=Example.test\r\nMachineName=mail\r\nDomainIP=192.0.2.10\r\n"
    "HeloDomainName=mail.example.test\r\nSpoolAllMail=Yes\r\nGatewayName=smtp.isp.test\r\n"
    "\r\n[Ports]\r\nSMTPIn=25\r\nTVConfig=8500\r\n\r\n[Timeouts]\r\nConnect=30\r\n";
// The domains file holds a secondary domain, which the in-use check finds, and the primary
// domain's own section, where the pruning keys live under the lower-case name.
constexpr const char* kDomains =
    "[sales.example.test]\r\nIP=192.0.2.11\r\n\r\n[example.test]\r\nMaxInactive=0\r\n"
    "MaxMessageAge=90\r\n";

using Keys = std::map<std::string, std::string>;  // "Section/Key" -> value

// Every key of an INI text, read line by line.
Keys keysOf(const std::string& text) {
    // Lines are split on CR LF, with the last one running to the end of the text. A header line
    // names the section up to its first ']'. Any other line with '=' becomes a key split at the
    // first '=', so a value may itself hold '='. Lines with neither, such as blank ones, are
    // skipped; a key before any header gets an empty section; a repeated key keeps its last value.
    Keys keys;
    std::string section;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        // On the last line this step lands past the end of the text, which simply ends the loop.
        at = end + 2;
        if (line.starts_with('[')) {
            section = line.substr(1, line.find(']') - 1);
        } else if (const std::size_t eq = line.find('='); eq != std::string::npos) {
            keys[section + "/" + line.substr(0, eq)] = line.substr(eq + 1);
        }
    }
    return keys;
}

// The keys whose values differ between two texts, with their new values.
Keys changedKeys(const std::string& before, const std::string& after) {
    // Reports keys of the new text that are new or hold another value; a key dropped from the new
    // text is not reported. For example, kMain's Timeouts/Connect=30 rewritten as 45 gives
    // Timeouts/Connect -> 45, and a key written for the first time, such as Timeouts/Protocol,
    // appears with its value.
    const Keys old = keysOf(before);
    Keys changed;
    for (const auto& [key, value] : keysOf(after)) {
        const auto found = old.find(key);
        if (found == old.end() || found->second != value) changed[key] = value;
    }
    return changed;
}

// Each test starts from the two files above in the store. The editor context reads and writes
// through that store and shows every message through the scripted prompter.
class PrimaryDomainSheetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        store.writeFile(fileid::kMain, kMain);
        store.writeFile(fileid::kDomains, kDomains);
    }
    // Runs the primary domain opener and calls act once the sheet is showing, then returns the
    // opener's result. The tests expect true whenever something was stored, even by a cancelled
    // sheet, and false when nothing was.
    bool open(const std::function<void(MyPropertySheet&)>& act) {
        return test::whileOpen<MyPropertySheet>([&] { return openPrimaryDomain(*context); }, act);
    }
    std::string file(int id) {
        // Read in binary mode so the CR LF pairs survive for exact comparison with kMain and
        // kDomains.
        std::ifstream in(store.path(id), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string key(const char* section, const char* name) {
        // Reads from the main file, giving <absent> for a key that is not there.
        return store.getString(section, name, "<absent>", 0, fileid::kMain);
    }

    test::ScriptedPrompter prompter;
    test::FileKeyStore store;
    // Declared after the prompter and the store so that both exist before the context is built
    // with references to them.
    test::TestEditorContext context{store, prompter};
};

// Checks the eleven tab titles in order, the delivery radio set from SpoolAllMail=Yes, and the
// 127-character limit on the domain name. Cancel then leaves the main file byte for byte the same,
// and the opener reports no change.
TEST_F(PrimaryDomainSheetTest, ShowsItsPagesInOrderAndTheStoredDeliveryChoice) {
    EXPECT_FALSE(open([](MyPropertySheet& sheet) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Primary Domain Configuration"));
        EXPECT_EQ(test::tabTitles(sheet),
                  (QStringList{"Domain/ISP", "Ports", "DNS", "Timers", "Sessions", "Pre-processing",
                               "Archival", "Unknown Mail", "Dequeue", "Pruning", "POP Check"}));
        EXPECT_TRUE(test::child<QRadioButton>(sheet, "Delivery:SpoolAllMail")->isChecked());
        EXPECT_EQ(test::child<QLineEdit>(sheet, "DomainName")->maxLength(), 127);
        test::click(sheet, QDialogButtonBox::Cancel);
    }));
    EXPECT_EQ(file(fileid::kMain), kMain);
}

// A changed page writes every value it shows and nothing of the other pages.
TEST_F(PrimaryDomainSheetTest, OkWritesExactlyTheKeysOfTheChangedPage) {
    EXPECT_TRUE(open([](MyPropertySheet& sheet) {
        test::openTab(sheet, QStringLiteral("Timers"));
        auto* latency = test::child<QSlider>(sheet, "Latency");
        // 125 is the value the page shows with no Latency key stored; moving the slider must
        // rewrite its caption at once.
        EXPECT_EQ(latency->value(), 125);
        latency->setValue(200);
        bool captioned = false;
        for (QLabel* label : sheet.findChildren<QLabel*>())
            captioned = captioned || label->text() == QStringLiteral("Latency - 200 Milliseconds");
        EXPECT_TRUE(captioned);
        test::retype(sheet, "Connect", QStringLiteral("45"));
        // Sessions is only visited, not changed, so none of its keys may be written.
        test::openTab(sheet, QStringLiteral("Sessions"));
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    // Connect and Latency are the two edited values. The other keys are the Timers page's
    // remaining fields, written with their shown defaults because kMain lacks them, including one
    // under Special and one under Domain.
    EXPECT_EQ(changedKeys(kMain, file(fileid::kMain)), (Keys{{"Timeouts/Connect", "45"},
                                                             {"Timeouts/Protocol", "30"},
                                                             {"Timeouts/DNS", "10"},
                                                             {"Timeouts/ARecord", "10"},
                                                             {"Timeouts/TCP", "10"},
                                                             {"Timeouts/IMAP", "30"},
                                                             {"Special/IMAPNoopTimeout", "No"},
                                                             {"Domain/MaxMessageHops", "20"},
                                                             {"Timeouts/Latency", "200"}}));
    // The domains file is untouched because no pruning value changed.
    EXPECT_EQ(file(fileid::kDomains), kDomains);
}

// Choosing Direct sets both spool flags to No and empties the gateway host. The domain name is
// written back in its stored letters, and nothing is asked.
TEST_F(PrimaryDomainSheetTest, DirectDeliveryClearsBothSpoolFlagsAndTheHost) {
    EXPECT_TRUE(open([](MyPropertySheet& sheet) {
        test::child<QRadioButton>(sheet, "Delivery:Direct")->click();
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    EXPECT_EQ(key("Domain", "SpoolAllMail"), "No");
    EXPECT_EQ(key("Domain", "SpoolUndeliverableMail"), "No");
    EXPECT_EQ(key("Domain", "GatewayName"), "");
    EXPECT_EQ(key("Domain", "DomainName"), "Example.test");
    EXPECT_TRUE(prompter.shown.empty());
}

// After the tick the DNS check runs, which per the rules happens only without the system's own
// server, and 192.0.2 lacks a fourth part. OK then shows the message and keeps the sheet open on
// the DNS tab at index 2; Cancel leaves the main file unchanged.
TEST_F(PrimaryDomainSheetTest, ARefusedValueKeepsThePageInFrontAndWritesNothing) {
    EXPECT_FALSE(open([this](MyPropertySheet& sheet) {
        test::openTab(sheet, QStringLiteral("DNS"));
        test::tick(test::child<QCheckBox>(sheet, "UseInternalDNSServer"));
        test::retype(sheet, "DNSServer", QStringLiteral("192.0.2"));
        test::click(sheet, QDialogButtonBox::Ok);
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(sheet.currentIndex(), 2);
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text,
                  "DNS server values must be IP addresses of the form aaa.bbb.ccc.ddd.\r\n\r\n"
                  "Click 'Ok' to continue.");
        test::click(sheet, QDialogButtonBox::Cancel);
    }));
    EXPECT_EQ(file(fileid::kMain), kMain);
}

// SALES.example.test matches the [sales.example.test] section of the domains file despite the
// letter case, so the in-use refusal comes alone and the rename question is never shown.
TEST_F(PrimaryDomainSheetTest, ARenameToASecondaryDomainIsRefusedBeforeTheQuestion) {
    EXPECT_FALSE(open([this](MyPropertySheet& sheet) {
        test::retype(sheet, "DomainName", QStringLiteral("SALES.example.test"));
        test::click(sheet, QDialogButtonBox::Ok);
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text,
                  "That domain name is already in use.  It might be a secondary domain, a "
                  "gateway, or a LAN domain.");
        EXPECT_TRUE(sheet.isVisible());
        test::click(sheet, QDialogButtonBox::Cancel);
    }));
    EXPECT_EQ(file(fileid::kMain), kMain);
}

// The question comes once; the rename then goes to the domain cascade, which this site (no
// account database loaded) cannot run, so the old name is stored again and the user told.
TEST_F(PrimaryDomainSheetTest, AnAgreedRenameIsAskedOnceAndGivenBackWhenTheCascadeFails) {
    // One yes for the rename question. The second message is an error, after which the stored name
    // is still Example.test, yet the opener still reports a change.
    prompter.answers = {true};
    EXPECT_TRUE(open([](MyPropertySheet& sheet) {
        test::retype(sheet, "DomainName", QStringLiteral("renamed.test"));
        test::openTab(sheet, QStringLiteral("Ports"));
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].caption, kCaptionQuestion);
    EXPECT_EQ(prompter.shown[1].caption, kCaptionError);
    EXPECT_EQ(key("Domain", "DomainName"), "Example.test");
}

// TVConfig is shown but disabled. Apply stores the LDAP port and points the LDAP command line at
// it. The defaults button then resets both fields on screen, the disabled one too, but Cancel
// keeps the applied values and TVConfig's stored 8500.
TEST_F(PrimaryDomainSheetTest, PortsPointTheLdapServerAtTheLdapPortAndReturnToDefaults) {
    EXPECT_TRUE(open([](MyPropertySheet& sheet) {
        test::openTab(sheet, QStringLiteral("Ports"));
        EXPECT_FALSE(test::child<QLineEdit>(sheet, "TVConfig")->isEnabled());
        EXPECT_EQ(test::child<QLineEdit>(sheet, "TVConfig")->text(), "8500");
        test::retype(sheet, "LDAP", QStringLiteral("1389"));
        test::click(sheet, QDialogButtonBox::Apply);
        test::clickButton(sheet, QStringLiteral("&Return port settings to defaults"));
        EXPECT_EQ(test::child<QLineEdit>(sheet, "LDAP")->text(), "389");
        EXPECT_EQ(test::child<QLineEdit>(sheet, "TVConfig")->text(), "3002");
        test::click(sheet, QDialogButtonBox::Cancel);
    }));
    EXPECT_EQ(key("Ports", "LDAP"), "1389");
    EXPECT_EQ(key("LDAP", "CommandLine"), "-h ldap://:1389");
    EXPECT_EQ(key("Ports", "TVConfig"), "8500");
}

// Pruning values go to the [example.test] section of the domains file, under the lower-case name,
// although the main file stores Example.test. Existing keys change in place, and keys not yet
// there are appended to that section, with MaxDeletedIMAPMessageAge written at 0. The main file
// stays as it was.
TEST_F(PrimaryDomainSheetTest, PruningIsStoredInThePrimaryDomainsSection) {
    EXPECT_TRUE(open([](MyPropertySheet& sheet) {
        test::openTab(sheet, QStringLiteral("Pruning"));
        EXPECT_EQ(test::child<QLineEdit>(sheet, "MaxMessageAge")->text(), "90");
        EXPECT_EQ(test::child<QLineEdit>(sheet, "MaxMessageAge")->maxLength(), 3);
        test::retype(sheet, "MaxInactive", QStringLiteral("365"));
        test::tick(test::child<QCheckBox>(sheet, "RecurseIMAP"));
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    EXPECT_EQ(file(fileid::kDomains),
              "[sales.example.test]\r\nIP=192.0.2.11\r\n\r\n[example.test]\r\nMaxInactive=365\r\n"
              "MaxMessageAge=90\r\nMaxDeletedIMAPMessageAge=0\r\nRecurseIMAP=Yes\r\n");
    EXPECT_EQ(file(fileid::kMain), kMain);
}

// With no Prepost keys stored, LocalWait shows -1, and -1 is accepted and stored as typed.
TEST_F(PrimaryDomainSheetTest, PreProcessingWaitsTakeMinusOne) {
    EXPECT_TRUE(open([](MyPropertySheet& sheet) {
        test::openTab(sheet, QStringLiteral("Pre-processing"));
        EXPECT_EQ(test::child<QLineEdit>(sheet, "LocalWait")->text(), "-1");
        test::retype(sheet, "RemoteWait", QStringLiteral("30"));
        test::retype(sheet, "LocalWait", QStringLiteral("-1"));
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    EXPECT_EQ(key("Prepost", "LocalWait"), "-1");
    EXPECT_EQ(key("Prepost", "RemoteWait"), "30");
}

// The password field is masked and stays disabled until POPBeforeSend is ticked. With a host and
// user but no password, the check is stored as off. The host is kept, and the user name is stored
// only scrambled, so its plain text appears nowhere in the main file.
TEST_F(PrimaryDomainSheetTest, AnIncompletePopCheckIsStoredOffWithItsLogonScrambled) {
    EXPECT_TRUE(open([](MyPropertySheet& sheet) {
        test::openTab(sheet, QStringLiteral("POP Check"));
        auto* password = test::child<QLineEdit>(sheet, "Password");
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        EXPECT_FALSE(password->isEnabled());
        test::tick(test::child<QCheckBox>(sheet, "POPBeforeSend"));
        EXPECT_TRUE(password->isEnabled());
        test::retype(sheet, "HostName", QStringLiteral("pop.isp.test"));
        test::retype(sheet, "UserName", QStringLiteral("pop-user"));
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    EXPECT_EQ(key("POPBeforeSMTP", "POPBeforeSend"), "No");
    EXPECT_EQ(key("POPBeforeSMTP", "HostName"), "pop.isp.test");
    EXPECT_EQ(unscramble(key("POPBeforeSMTP", "UserName")), "pop-user");
    EXPECT_EQ(file(fileid::kMain).find("pop-user"), std::string::npos);
}

// The dialog stores at once: the sheet counts as having changed the configuration even when it
// is cancelled, and the Dequeue page's ATRN check sees the logon in use.
TEST_F(PrimaryDomainSheetTest, TheDequeueAuthButtonOpensItsDialogAndAtrnThenPasses) {
    // Leaving the Dequeue page runs its check: ATRN without a logon shows the refusal once and the
    // page stays in front. The WhileModal handler is set up before the button is clicked so that
    // it drives the Dequeue AUTH dialog as soon as that opens, and it is scoped to that click.
    // After the logon is stored, leaving for Pruning succeeds at index 9 with no new message.
    // Cancel then drops the Dequeue page's own keys, while the AUTH keys stay, with the secret
    // scrambled.
    EXPECT_TRUE(open([this](MyPropertySheet& sheet) {
        test::openTab(sheet, QStringLiteral("Dequeue"));
        test::tick(test::child<QCheckBox>(sheet, "EnableDequeue"));
        test::retype(sheet, "Host", QStringLiteral("isp.test"));
        test::retype(sheet, "DequeueString", QStringLiteral("ATRN example.test"));
        test::openTab(sheet, QStringLiteral("Pruning"));
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text,
                  "ATRN requires an authenticated logon.\r\n\r\nClick OK to continue");
        {
            test::WhileModal<PageDialog> auth([](PageDialog& dialog) {
                EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Dequeue AUTH"));
                test::tick(test::child<QCheckBox>(dialog, "UseDequeueAUTH"));
                test::retype(dialog, "DequeueAUTHLogon", QStringLiteral("atrn-user"));
                test::retype(dialog, "DequeueAUTHSharedSecret", QStringLiteral("atrn-secret"));
                dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            });
            test::clickButton(
                sheet,
                QStringLiteral(
                    "I must authenticate before sending the dequeue signal (required for ATRN)"));
        }
        test::openTab(sheet, QStringLiteral("Pruning"));
        EXPECT_EQ(sheet.currentIndex(), 9);
        EXPECT_EQ(prompter.shown.size(), 1u);
        test::click(sheet, QDialogButtonBox::Cancel);
    }));
    EXPECT_EQ(key("AUTH", "UseDequeueAUTH"), "Yes");
    EXPECT_EQ(unscramble(key("AUTH", "DequeueAUTHSharedSecret")), "atrn-secret");
    EXPECT_EQ(key("Dequeue", "EnableDequeue"), "<absent>");
}

}  // namespace
}  // namespace tv
