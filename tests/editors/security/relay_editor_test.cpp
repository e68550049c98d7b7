// "Relay Settings": the checks of new trusted hosts as a table, and each page through the sheet
// with clicks and typing.
#include "editors/security/relay_editor.h"

#include "common/atomic_file.h"
#include "editors/security/relay_trusts.h"
#include "store/file_ids.h"
#include "store/file_key_store.h"
#include "support/editor_context.h"
#include "support/modal.h"
#include "support/qt_application.h"
#include "support/scripted_prompter.h"
#include "support/sheet_clicks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace tv {
namespace {

// The refusal of the first check the text fails ("" when silent), "<accepted>" when it passes.
std::string firstRefusal(const std::vector<EntryRule>& checks, std::string_view text) {
    // The checks run in list order, and the first one that rejects decides the message. Reordering
    // the checks would change which refusal a caller sees.
    for (const EntryRule& check : checks)
        if (!check.accepts(text)) return check.refusal;
    return "<accepted>";
}

// For IP patterns, a text with the wrong number of dots is turned away silently: "192.168.0" has
// two and "1.2.3.4.5" has four. A text with three dots but a bad part gets kNotAnIpPattern, as
// with 256, letters or an empty part. Domains accept mixed case and hyphens inside a label, but
// refuse spaces, a leading hyphen and an empty label.
TEST(TrustedHostChecks, DomainsAndIpPatternsAreCheckedBeforeTheyAreListed) {
    struct Case {
        bool ip;
        const char* text;
        std::string refusal;  // "": turned away without a word
    };
    const std::string accepted = "<accepted>";
    const std::string domainRefusal(kNotADomainName);
    const std::string ipRefusal(kNotAnIpPattern);
    const Case cases[] = {
        {false, "partner.example", accepted},
        {false, "MAIL-1.Partner.example", accepted},
        {false, "bad domain.example", domainRefusal},
        {false, "-lead.example", domainRefusal},
        {false, "a..example", domainRefusal},
        {true, "192.168.0.*", accepted},
        {true, "10.1?.*.255", accepted},
        {true, "192.168.0", ""},
        {true, "1.2.3.4.5", ""},
        {true, "1.2.3.256", ipRefusal},
        {true, "a.b.c.d", ipRefusal},
        {true, "1..2.3", ipRefusal},
    };
    for (const Case& c : cases) {
        // Picks the IP or the domain checks by the case's flag. The streamed text names the
        // failing input.
        EXPECT_EQ(firstRefusal(c.ip ? trustedIpChecks() : trustedDomainChecks(), c.text), c.refusal)
            << c.text;
    }
}

class RelayEditorTest : public ::testing::Test {
  protected:
    // Runs whileOpen against the relay sheet opened on this fixture's context. The result is
    // whatever test::whileOpen reports, which the tests expect to be true after OK.
    bool open(const std::function<void(MyPropertySheet&)>& whileOpen) {
        return test::whileOpen<MyPropertySheet>([&] { return openRelayEditor(*context); },
                                                whileOpen);
    }
    // Reads from the main file, with "<absent>" marking a key that was never written.
    std::string stored(const char* section, const char* key) {
        return store.getString(section, key, "<absent>", 0, fileid::kMain);
    }
    // A failed read fails the test through the EXPECT and returns an empty string.
    std::string relayFile() {
        std::string content;
        EXPECT_TRUE(readWholeFile(store.path(fileid::kRelay), content));
        return content;
    }
    static void type(MyPropertySheet& sheet, const char* box, const char* text) {
        test::retype(sheet, box, QString::fromLatin1(text));
    }

    test::ScriptedPrompter prompter;
    test::FileKeyStore store;
    test::TestEditorContext context{store, prompter};
};

// The table starts with a hand comment and two %-marked IPs. The IP list shows them without the
// mark.
TEST_F(RelayEditorTest, TrustedHostsAreAddedCheckedEditedRemovedAndWrittenBack) {
    store.writeFile(fileid::kRelay,
                    "# kept by hand\r\n%192.168.0.*\r\npartner.example\r\n%10.0.0.1\r\n");
    const bool ok = open([this](MyPropertySheet& sheet) {
        test::openTab(sheet, QStringLiteral("Trusted Hosts"));
        EXPECT_EQ(test::listEntries(sheet, "TrustedDomains"),
                  std::vector<std::string>{"partner.example"});
        EXPECT_EQ(test::listEntries(sheet, "TrustedIPs"),
                  (std::vector<std::string>{"192.168.0.*", "10.0.0.1"}));

        type(sheet, "TrustedDomainsNew", "other.example");
        test::clickButton(sheet, QStringLiteral("&Add"));
        // The duplicate check ignores case. The box is emptied with no message, which the single
        // prompt counted below confirms.
        type(sheet, "TrustedDomainsNew", "PARTNER.example");  // listed already
        test::clickButton(sheet, QStringLiteral("&Add"));
        EXPECT_TRUE(test::child<QLineEdit>(sheet, "TrustedDomainsNew")->text().isEmpty());
        type(sheet, "TrustedDomainsNew", "not a domain");
        test::clickButton(sheet, QStringLiteral("&Add"));
        EXPECT_EQ(test::listEntries(sheet, "TrustedDomains"),
                  (std::vector<std::string>{"partner.example", "other.example"}));
        // Of the three Adds, only the malformed domain raised a prompt.
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text, kNotADomainName);

        type(sheet, "TrustedIPsNew", "172.16.0");  // two dots: passed over silently
        test::clickButton(sheet, QStringLiteral("A&dd"));
        type(sheet, "TrustedIPsNew", "172.16.0.*");
        test::clickButton(sheet, QStringLiteral("A&dd"));
        // Still one prompt: the silent refusal of "172.16.0" added none.
        EXPECT_EQ(prompter.shown.size(), 1u);

        // Both old patterns selected and removed together.
        auto* ips = test::child<QListWidget>(sheet, "TrustedIPs");
        // Both rows are selected so that one Remove takes several entries at once.
        ips->item(0)->setSelected(true);
        ips->item(1)->setSelected(true);
        test::clickButton(sheet, QStringLiteral("Re&move"));
        EXPECT_EQ(test::listEntries(sheet, "TrustedIPs"), std::vector<std::string>{"172.16.0.*"});

        // A double-click takes the only selected entry back into its box.
        auto* domains = test::child<QListWidget>(sheet, "TrustedDomains");
        // Clearing first and then clicking leaves row 1 as the only selection before the
        // double-click.
        domains->clearSelection();
        const QRect row = domains->visualItemRect(domains->item(1));
        QTest::mouseClick(domains->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(domains->viewport(), Qt::LeftButton, {}, row.center());
        EXPECT_EQ(test::child<QLineEdit>(sheet, "TrustedDomainsNew")->text(),
                  QStringLiteral("other.example"));
        type(sheet, "TrustedDomainsNew", "other.example.net");
        // The saved file holds other.example.net in place of other.example, so the entry taken
        // back by the double-click is not kept alongside the new one.
        test::clickButton(sheet, QStringLiteral("&Add"));
        test::click(sheet, QDialogButtonBox::Ok);
    });
    EXPECT_TRUE(ok);
    // The header comes first, then domains, then IPs with their % mark restored, all CRLF-ended.
    // The hand comment is not kept.
    EXPECT_EQ(relayFile(), std::string(kRelayFile.header) +
                               "partner.example\r\nother.example.net\r\n%172.16.0.*\r\n");
}

// The file has LF endings and a hand comment, both of which a rewrite would not keep. Matching
// byte for byte therefore proves that an unchanged page writes nothing.
TEST_F(RelayEditorTest, AnUnchangedTrustedHostsPageLeavesTheTableByteForByte) {
    const std::string handWritten = "# mine\npartner.example\n%10.0.0.*\n";
    store.writeFile(fileid::kRelay, handWritten);
    open([](MyPropertySheet& sheet) {
        test::openTab(sheet, QStringLiteral("Trusted Hosts"));
        test::click(sheet, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(relayFile(), handWritten);
}

// TarpitThreshold loads as 7, and the missing TarpitInterval shows 10. A 0 in TarpitInterval is
// saved as 10, and an empty ScreeningThreshold as 1. "x45" keeps only its digits and replaces the
// loaded 30. The untouched TarpitExemptAuth is still written as "Yes".
TEST_F(RelayEditorTest, TarpitNumbersBelowOneBecomeTheirDefaults) {
    store.writeFile(fileid::kMain, "[Tarpit]\r\nTarpitThreshold=7\r\nScreeningInterval=30\r\n");
    const bool ok = open([](MyPropertySheet& sheet) {
        test::openTab(sheet, QStringLiteral("Tarpit Settings"));
        EXPECT_EQ(test::child<QLineEdit>(sheet, "TarpitThreshold")->text(), QStringLiteral("7"));
        EXPECT_EQ(test::child<QLineEdit>(sheet, "TarpitInterval")->text(), QStringLiteral("10"));
        type(sheet, "TarpitInterval", "0");
        type(sheet, "ScreeningThreshold", "");
        type(sheet, "ScreeningInterval", "x45");  // takes digits only
        test::tick(test::child<QCheckBox>(sheet, "EnableTarpitting"));
        test::click(sheet, QDialogButtonBox::Ok);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(stored("Tarpit", "TarpitThreshold"), "7");
    EXPECT_EQ(stored("Tarpit", "TarpitInterval"), "10");
    EXPECT_EQ(stored("Tarpit", "ScreeningThreshold"), "1");
    EXPECT_EQ(stored("Tarpit", "ScreeningInterval"), "45");
    EXPECT_EQ(stored("Tarpit", "EnableTarpitting"), "Yes");
    EXPECT_EQ(stored("Tarpit", "TarpitExemptAuth"), "Yes");
}

TEST_F(RelayEditorTest, AdvancedOpensTheTarpitTableForEditing) {
    // VISUAL is set to a command that copies the file it is given into seen/. Opening the table
    // for editing therefore leaves a copy there. The third argument overwrites any VISUAL already
    // set.
    ASSERT_EQ(setenv("VISUAL", ("cp -t " + store.dir().string() + "/seen").c_str(), 1), 0);
    std::filesystem::create_directory(store.dir() / "seen");
    store.writeFile(fileid::kTarpit, "1.2.3.4\r\n");
    open([](MyPropertySheet& sheet) {
        test::openTab(sheet, QStringLiteral("Tarpit Settings"));
        test::clickButton(sheet, QStringLiteral("Ad&vanced"));
    });
    // Cleared so later tests do not launch the copy command.
    unsetenv("VISUAL");
    const auto opened = store.dir() / "seen" / "Tarpit.dat";
    // The copy may finish after the sheet has closed, so this polls every 10 ms for up to about
    // two seconds.
    for (int i = 0; i < 200 && !std::filesystem::exists(opened); ++i) QTest::qWait(10);
    EXPECT_TRUE(std::filesystem::exists(opened));
    // No prompt means launching the editor raised no error message.
    EXPECT_TRUE(prompter.shown.empty());
}

// Each switch page loads its defaults and saves a ticked box flipped, its untouched ones as
// loaded.
TEST_F(RelayEditorTest, SwitchPagesLoadTheirDefaultsAndSaveWhatIsTicked) {
    struct Case {
        const char* tab;
        const char* section;
        const char* ticked;   // default on
        const char* ticked2;  // default off
        const char* untouched;
        const char* untouchedValue;
    };
    // Every case expects "Yes" or "No" for its untouched key after starting from an empty file. So
    // OK writes each box of the page, not only the ones that were ticked.
    const Case cases[] = {
        {"Relay Settings", "Special", "ValidateSender", "RelayAliasedMail", "VerifyLocalAccounts",
         "Yes"},
        {"Relay Settings", "Domain", "RelayIfAUTHed", "RelayGatewayMail", "RefuseToRelayMail",
         "Yes"},
        {"Reverse Lookup", "Domain", "InsertHeaderOnLookupError", "LookupHELO", "CloseOnPTRError",
         "No"},
        {"Reverse Lookup", "Domain", "RefuseOnLookupError", "CloseOnLookupError",
         "LookupErrorSends5XX", "Yes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticked);
        // Emptying the file before each case keeps one case's save from changing the defaults the
        // next case loads.
        store.writeFile(fileid::kMain, "");
        const bool ok = open([&c](MyPropertySheet& sheet) {
            EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Relay Settings"));
            test::openTab(sheet, QString::fromLatin1(c.tab));
            auto* on = test::child<QCheckBox>(sheet, c.ticked);
            auto* off = test::child<QCheckBox>(sheet, c.ticked2);
            // A failed ASSERT here leaves only this lambda, so no box is ticked for that case.
            ASSERT_TRUE(on && off);
            EXPECT_TRUE(on->isChecked());
            EXPECT_FALSE(off->isChecked());
            test::tick(on);
            test::tick(off);
            test::click(sheet, QDialogButtonBox::Ok);
        });
        EXPECT_TRUE(ok);
        EXPECT_EQ(stored(c.section, c.ticked), "No");
        EXPECT_EQ(stored(c.section, c.ticked2), "Yes");
        EXPECT_EQ(stored(c.section, c.untouched), c.untouchedValue);
    }
}

}  // namespace
}  // namespace tv
