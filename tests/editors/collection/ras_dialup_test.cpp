// "RAS Dialup Settings" over a small main settings file: the LAN domains (the primary domain
// refused, repeats ignored, the section rewritten whole with its relay switch), the logon kept
// scrambled behind a masked field, the hang-up choice over its two flags, the profiles offered,
// the post-connection program stored as text, and an unchanged OK that writes nothing.
#include "editors/collection/ras_dialup.h"

#include "common/scramble.h"
#include "session/program_libraries.h"
#include "shell/library_choices.h"
#include "shell/my_property_sheet.h"
#include "store/file_ids.h"
#include "store/file_key_store.h"
#include "support/editor_context.h"
#include "support/modal.h"
#include "support/qt_application.h"
#include "support/scripted_prompter.h"
#include "support/sheet_clicks.h"

#include <QComboBox>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tv {
namespace {

// The logon name as the server keeps it, scrambled.
std::string mainFile() {
    // The file is built through scramble, and the unchanged-OK test compares against a second
    // call. That comparison holds only if scramble gives the same text each time. The primary
    // domain is spelled Example.test in mixed case on purpose.
    return "[Domain]\r\nDomainName=Example.test\r\n\r\n[RAS]\r\nLogonName=" + scramble("isp-user") +
           "\r\nMinutesActive=5\r\n\r\n[RASProfiles]\r\nRASInstalled=Yes\r\n"
           "Profile0=Office ISP\r\nProfile1=Backup line\r\n\r\n[LanDomain]\r\n"
           "Section=Present\r\nDomain0=lan.example.test\r\nRelayMail=No\r\n";
}

class RasDialupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        store.writeFile(fileid::kMain, mainFile());
        // This list feeds the HostProfile combo, which the logon test expects to hold exactly two
        // entries.
        context.choices.lists[ChoiceList::DialUpProfiles] = {"Office ISP", "Backup line"};
    }

    bool open(const std::function<void(MyPropertySheet&)>& whileOpen) {
        return test::whileOpen<MyPropertySheet>([&] { return openRasDialup(*context); }, whileOpen);
    }

    // The "<absent>" default tells a missing key apart from one stored empty.
    std::string stored(const char* section, const char* key) {
        return store.getString(section, key, "<absent>", 0, fileid::kMain);
    }

    test::ScriptedPrompter prompter;
    test::FileKeyStore store;
    test::TestEditorContext context{store, prompter};
};

// Every tab is opened before OK, yet the file, scrambled logon included, must come back identical.
TEST_F(RasDialupTest, AnUnchangedOkWritesNothing) {
    EXPECT_TRUE(open([](MyPropertySheet& sheet) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("RAS Dialup Settings"));
        for (const char* tab : {"ISP Logon Settings", "Post Connection", "LAN Domains"})
            test::openTab(sheet, QString::fromLatin1(tab));
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    EXPECT_EQ(store.readFile(fileid::kMain), mainFile());
}

// "example.TEST" matches the primary domain regardless of case and raises the one information
// prompt. "LAN.example.test" repeats an existing domain in another case and is dropped silently.
// The empty entry adds nothing. Only branch.example.test is appended.
TEST_F(RasDialupTest, LanDomainsRefuseThePrimaryDomainAndRewriteTheirSection) {
    EXPECT_TRUE(open([this](MyPropertySheet& sheet) {
        test::openTab(sheet, QStringLiteral("LAN Domains"));
        for (const char* domain : {"example.TEST", "LAN.example.test", "branch.example.test", ""}) {
            test::retype(sheet, "LanDomainsNew", QString::fromLatin1(domain));
            test::clickButton(sheet, QStringLiteral("A&dd"));
        }
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].caption, kCaptionInformation);
        EXPECT_EQ(prompter.shown[0].text, kLanDomainNotNecessary);
        EXPECT_EQ(test::listEntries(sheet, "LanDomains"),
                  (std::vector<std::string>{"lan.example.test", "branch.example.test"}));
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    const std::string file = store.readFile(fileid::kMain);
    // The rewritten section keeps Section=Present first, renumbers the domains from Domain0 and
    // puts RelayMail last.
    EXPECT_NE(file.find("[LanDomain]\r\nSection=Present\r\nDomain0=lan.example.test\r\n"
                        "Domain1=branch.example.test\r\nRelayMail=No\r\n"),
              std::string::npos)
        << file;
}

// Changing only the relay switch rewrites RelayMail while Domain0 and Section keep their values.
TEST_F(RasDialupTest, TheRelaySwitchAloneLeavesTheDomainsWhereTheyAre) {
    EXPECT_TRUE(open([](MyPropertySheet& sheet) {
        test::openTab(sheet, QStringLiteral("LAN Domains"));
        test::tick(test::child<QCheckBox>(sheet, "RelayMail"));
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    EXPECT_EQ(stored("LanDomain", "RelayMail"), "Yes");
    EXPECT_EQ(stored("LanDomain", "Domain0"), "lan.example.test");
    EXPECT_EQ(stored("LanDomain", "Section"), "Present");
}

// The name is shown unscrambled and the password field is masked. The password is stored
// scrambled, no EncryptPassword key is written, and HostProfile stores the text of the chosen
// entry.
TEST_F(RasDialupTest, TheLogonIsKeptScrambledBehindAMaskedPassword) {
    EXPECT_TRUE(open([](MyPropertySheet& sheet) {
        test::openTab(sheet, QStringLiteral("ISP Logon Settings"));
        EXPECT_EQ(test::child<QLineEdit>(sheet, "LogonName")->text(), QStringLiteral("isp-user"));
        auto* password = test::child<QLineEdit>(sheet, "LogonPassword");
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        test::retype(sheet, "LogonPassword", QStringLiteral("dial-s3cret"));
        auto* profile = test::child<QComboBox>(sheet, "HostProfile");
        EXPECT_EQ(profile->count(), 2);
        profile->setCurrentIndex(1);
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    EXPECT_EQ(unscramble(stored("RAS", "LogonName")), "isp-user");
    EXPECT_NE(stored("RAS", "LogonPassword"), "dial-s3cret");
    EXPECT_EQ(unscramble(stored("RAS", "LogonPassword")), "dial-s3cret");
    EXPECT_EQ(stored("RAS", "EncryptPassword"), "<absent>");
    EXPECT_EQ(stored("RAS", "HostProfile"), "Backup line");
}

// The file has MinutesActive=5 and neither flag, and the sheet opens on the timed choice.
// KeepAlive disables the minutes field, stores KeepAlive=Yes and TimedSession=No, and leaves
// MinutesActive at 5.
TEST_F(RasDialupTest, TheHangUpChoiceSetsOneOfItsTwoFlags) {
    EXPECT_TRUE(open([](MyPropertySheet& sheet) {
        auto* minutes = test::child<QLineEdit>(sheet, "MinutesActive");
        EXPECT_TRUE(test::child<QRadioButton>(sheet, "HangUp:Timed")->isChecked());
        EXPECT_TRUE(minutes->isEnabled());
        test::child<QRadioButton>(sheet, "HangUp:KeepAlive")->click();
        EXPECT_FALSE(minutes->isEnabled());
        test::tick(test::child<QCheckBox>(sheet, "ConnectFirst"));
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    EXPECT_EQ(stored("RAS", "KeepAlive"), "Yes");
    EXPECT_EQ(stored("RAS", "TimedSession"), "No");
    EXPECT_EQ(stored("RAS", "ConnectFirst"), "Yes");
    EXPECT_EQ(stored("RAS", "MinutesActive"), "5");
}

// RASWait shows -1 when the file has no value. The program line is stored exactly as typed,
// backslashes and spaces included.
TEST_F(RasDialupTest, ThePostConnectionProgramIsStoredAsText) {
    EXPECT_TRUE(open([](MyPropertySheet& sheet) {
        test::openTab(sheet, QStringLiteral("Post Connection"));
        EXPECT_EQ(test::child<QLineEdit>(sheet, "RASWait")->text(), QStringLiteral("-1"));
        test::retype(sheet, "RASProcess", QStringLiteral("C:\\TOOLS\\sync.exe /all"));
        test::retype(sheet, "RASWait", QStringLiteral("30"));
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    EXPECT_EQ(stored("RAS", "RASProcess"), "C:\\TOOLS\\sync.exe /all");
    EXPECT_EQ(stored("RAS", "RASWait"), "30");
}

// LibraryChoices reads the profiles from the store's Profile0 and Profile1 keys, independently of
// the list the fixture puts in the context.
TEST_F(RasDialupTest, TheProfilesOfferedAreThoseOfTheServerSettings) {
    ProgramLibraries libraries{std::filesystem::path(::testing::TempDir())};
    LibraryChoices choices(libraries, store);
    EXPECT_EQ(choices.choices(ChoiceList::DialUpProfiles),
              (std::vector<std::string>{"Office ISP", "Backup line"}));
}

}  // namespace
}  // namespace tv
