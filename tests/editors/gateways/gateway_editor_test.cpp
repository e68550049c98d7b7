// The gateway editor through the main window over a download from the simulated server:
// creating, editing (a rename keeps the keys) and deleting a gateway, the IP list's refusals,
// the POP/IMAP account, and the automatic gateway page.
#include "editors/gateways/gateway_editor.h"

#include "platform/profile.h"
#include "shell/command_table.h"
#include "shell/my_property_sheet.h"
#include "shell/tool_pane.h"
#include "store/user_info_text.h"
#include "support/main_window_site.h"
#include "support/modal.h"
#include "support/sheet_clicks.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <string>

namespace tv {
namespace {

namespace fs = std::filesystem;

// Drives the gateway editor through the main window. The editor, the automatic gateway page and
// the account library are checked by reading back the files and records they write.
class GatewayEditorTest : public test::MainWindowSite {
  protected:
    void SetUp() override {
        // Registers the command handlers under test, so runCommand can open the editor sheets.
        open({{cmd::NewGateway, openNewGateway},
              {cmd::EditGateway, openEditGateway},
              {cmd::AutoGateways, openAutoGateways}});
        // The gateway file of the working copy, read back by key().
        gateways = work("Gateways.dat");
    }

    // Reads one key of one gateway section. "(none)" marks a missing key or section, which is how
    // a renamed or deleted gateway shows up.
    std::string key(const char* section, const char* name) {
        // Drops cached profile data so each read sees the file as the editor last wrote it.
        profile::clearCache();
        return profile::getString(gateways, section, name, "(none)");
    }
    // Opens the editor of the gateway selected in the Tools pane and plays the user there.
    bool edit(const std::string& name, std::function<void(MyPropertySheet&)> act) {
        // The gateway must be listed in the Tools pane, because the edit command acts on the
        // selection.
        EXPECT_TRUE(window->toolPane().select(name, cmd::EditGateway));
        test::WhileModal<MyPropertySheet> inside(std::move(act));
        // True only if the command ran and the scripted handler actually saw the sheet.
        return window->runCommand(cmd::EditGateway) && inside.done();
    }

    fs::path gateways;
};

TEST_F(GatewayEditorTest, AGatewayIsCreatedRenamedAndDeletedFromTheMainWindow) {
    test::WhileModal<MyPropertySheet> create([&](MyPropertySheet& sheet) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Gateway Editor"));
        test::retype(sheet, "Name", QStringLiteral("branch.test"));
        test::retype(sheet, "Messages", QStringLiteral("C:\\TERVANE\\Gateways\\branch.test"));
        test::openTab(sheet, QStringLiteral("ESMTP ETRN"));
        test::tick(test::child<QCheckBox>(sheet, "EnableETRN"));
        test::retype(sheet, "ETRNHost", QStringLiteral("mx.branch.test"));
        // Of the four entries, "10.1.2" is refused with a prompt for having too few dots. The
        // repeated "192.0.2.*" is dropped without a prompt, leaving two entries.
        for (const char* ip : {"192.0.2.*", "10.1.2", "192.0.2.*", "198.51.100.9"}) {
            test::retype(sheet, "IpNew", QString::fromLatin1(ip));
            test::clickButton(sheet, QStringLiteral("&Add"));
        }
        EXPECT_EQ(test::listEntries(sheet, "Ip"),
                  (std::vector<std::string>{"192.0.2.*", "198.51.100.9"}));
        test::click(sheet, QDialogButtonBox::Ok);
    });
    ASSERT_TRUE(window->runCommand(cmd::NewGateway));
    ASSERT_TRUE(create.done());
    // Only the malformed entry prompted, which is why there is exactly one message.
    ASSERT_EQ(prompter.shown.size(), 1u);  // the entry without three dots
    EXPECT_EQ(prompter.shown[0].text,
              "The entry in the IP Address control must be an IP address of the form "
              "aaa.bbb.ccc.ddd.  Wildcards are allowed.\r\n\r\nClick 'Ok' to continue.");
    EXPECT_TRUE(window->changesNotUploaded());
    EXPECT_EQ(key("branch.test", "Present"), "Yes");
    // A trailing backslash is added to the Messages directory.
    EXPECT_EQ(key("branch.test", "Messages"), "C:\\TERVANE\\Gateways\\branch.test\\");
    EXPECT_EQ(key("branch.test", "EnableETRN"), "Yes");
    EXPECT_EQ(key("branch.test", "Ip0"), "192.0.2.*");
    EXPECT_EQ(key("branch.test", "Ip1"), "198.51.100.9");
    EXPECT_EQ(key("branch.test", "HonorIps"), "Yes");

    ASSERT_TRUE(edit("branch.test", [](MyPropertySheet& sheet) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Gateway Editor - branch.test"));
        // A rename moves the section to the new name with its keys, as Ip1 below shows.
        test::retype(sheet, "Name", QStringLiteral("outpost.test"));
        test::openTab(sheet, QStringLiteral("Mail Forwarding"));
        test::tick(test::child<QCheckBox>(sheet, "ForwardToHost"));
        // A forward host containing '@' is turned into forwarding to that address, as the keys
        // below show.
        test::retype(sheet, "ForwardHost", QStringLiteral("relay@outpost.test"));
        test::click(sheet, QDialogButtonBox::Ok);
    }));
    EXPECT_EQ(key("branch.test", "Present"), "(none)");
    EXPECT_EQ(key("outpost.test", "Ip1"), "198.51.100.9");
    EXPECT_EQ(key("outpost.test", "ForwardToHost"), "No");
    EXPECT_EQ(key("outpost.test", "ForwardToAddress"), "Yes");
    EXPECT_EQ(key("outpost.test", "ForwardAddress"), "relay@outpost.test");

    ASSERT_TRUE(window->toolPane().select("outpost.test", cmd::EditGateway));
    // Answers yes to the delete confirmation.
    prompter.answers = {true};
    ASSERT_TRUE(window->runCommand(cmd::DeleteGateway));
    EXPECT_EQ(prompter.shown.back().text, "outpost.test\r\n\r\nDelete this gateway?");
    EXPECT_EQ(key("outpost.test", "Present"), "(none)");
    // The deleted gateway is no longer offered in the Tools pane.
    EXPECT_FALSE(window->toolPane().select("outpost.test", cmd::EditGateway));
}

// A new gateway saved without IP entries gets the single wildcard "*.*.*.*" and no prompt.
TEST_F(GatewayEditorTest, ANewGatewayLeftWithoutIpsHonoursEveryIp) {
    test::WhileModal<MyPropertySheet> create([&](MyPropertySheet& sheet) {
        test::retype(sheet, "Name", QStringLiteral("plain.test"));
        test::retype(sheet, "Messages", QStringLiteral("C:\\GW\\plain\\"));
        test::click(sheet, QDialogButtonBox::Ok);
    });
    ASSERT_TRUE(window->runCommand(cmd::NewGateway));
    ASSERT_TRUE(create.done());
    EXPECT_EQ(key("plain.test", "Messages"), "C:\\GW\\plain\\");
    EXPECT_EQ(key("plain.test", "Ip0"), "*.*.*.*");
    EXPECT_EQ(key("plain.test", "Ip1"), "(none)");
    EXPECT_EQ(key("plain.test", "HonorIps"), "Yes");
    EXPECT_TRUE(prompter.shown.empty());
}

// Each refused name keeps the sheet open so the user can correct it. Cancel then leaves the
// original gateway in place.
TEST_F(GatewayEditorTest, ANameInUseOrUnsafeKeepsTheSheetOpen) {
    ASSERT_TRUE(edit("partner.example.com", [this](MyPropertySheet& sheet) {
        // In order: the primary domain, another gateway's name, an empty label, and a space.
        for (const char* name : {"example.test", "legacy.example.net", "a..b", "x y.test"}) {
            test::retype(sheet, "Name", QString::fromLatin1(name));
            test::click(sheet, QDialogButtonBox::Ok);
            EXPECT_TRUE(sheet.isVisible()) << name;
        }
        test::click(sheet, QDialogButtonBox::Cancel);
    }));
    std::vector<std::string> shown;
    for (const auto& s : prompter.shown) shown.push_back(s.text);
    // The first two messages tell an in-use domain from an existing gateway. Both malformed names
    // share one message.
    EXPECT_EQ(shown,
              (std::vector<std::string>{
                  "That domain name is already in use.  It could be the primary domain or "
                  "a secondary domain.\r\n\r\nClick 'Ok' to continue",
                  "There is already a gateway for that domain.\r\n\r\nClick 'Ok' to continue",
                  "Illegal characters in gateway name.", "Illegal characters in gateway name."}));
    EXPECT_EQ(key("partner.example.com", "Present"), "Yes");
}

TEST_F(GatewayEditorTest, ThePopImapPageCreatesAndThenUpdatesTheGatewaysAccount) {
    // Each press opens legacy.example.net's editor, fills the POP/IMAP page, presses the account
    // button and cancels the sheet.
    const auto press = [this](const char* mailbox, const char* password) {
        return edit("legacy.example.net", [&](MyPropertySheet& sheet) {
            test::openTab(sheet, QStringLiteral("POP/IMAP"));
            test::retype(sheet, "Mailbox", QString::fromLatin1(mailbox));
            test::retype(sheet, "Password", QString::fromLatin1(password));
            test::clickButton(sheet, QStringLiteral("&Create / update account"));
            test::click(sheet, QDialogButtonBox::Cancel);
        });
    };
    const TvUserApi& api = libraries->user().api();
    ASSERT_TRUE(press("", "pw"));
    // Empty mailbox and empty password are refused with the user library's own message texts.
    EXPECT_EQ(prompter.shown.back().text, libraries->user().messageText(TVUSER_MSG_MAILBOX_EMPTY));
    ASSERT_TRUE(press("legacypop", ""));
    EXPECT_EQ(prompter.shown.back().text,
              libraries->user().messageText(TVUSER_MSG_PASSWORD_NEEDED));

    // The account address joins the mailbox to the primary domain. Its mailbox directory is the
    // gateway's directory, with a FILES sub-directory for files.
    ASSERT_TRUE(press("legacypop", "pw1"));  // stored at once: Cancel does not undo it
    EXPECT_EQ(prompter.shown.back().text,
              "Account created.\r\n\r\nAccount name      : Gateway for legacy.example.net\r\n"
              "Address           : legacypop@example.test\r\nPOP logon         : legacypop\r\n"
              "Mailbox Directory : C:\\TERVANE\\Gateways\\legacy.example.net\\\r\nFile Directory "
              "   : C:\\TERVANE\\Gateways\\legacy.example.net\\FILES\\\r\n\r\nYou can modify "
              "these default settings or remove the account by using the account editing options "
              "found through the \"Accounts\" menu selection.\r\n\r\nClick 'Ok' to continue");
    // A second press with a new mailbox updates the same account rather than adding one, so the
    // old address is no longer found.
    ASSERT_TRUE(press("legacypop2", "pw2"));
    // -1 is how TV_GetByEmail reports an address it cannot find.
    EXPECT_EQ(api.TV_GetByEmail("legacypop@example.test"), -1);
    const int account = api.TV_GetByEmail("legacypop2@example.test");
    ASSERT_GE(account, 0);
    UserInfo record{};
    // A result of 1 means the record was filled in.
    ASSERT_EQ(api.TV_GetUserInfo(account, &record), 1);
    api.TV_GetFree(account);
    EXPECT_EQ(fieldText(record.FullName), "Gateway for legacy.example.net");
    EXPECT_EQ(fieldText(record.Password), "pw2");
    EXPECT_EQ(fieldText(record.MailDir), "C:\\TERVANE\\Gateways\\legacy.example.net\\");
}

// The automatic gateway page keeps the New button and the pattern field disabled until automatic
// creation is ticked.
TEST_F(GatewayEditorTest, AutomaticGatewaysOfferTheirControlsOnlyWhileSwitchedOn) {
    test::WhileModal<MyPropertySheet> inside([&](MyPropertySheet& sheet) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Automatic Gateway Creation"));
        QPushButton* newGateway = nullptr;
        for (QPushButton* button : sheet.findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("&New")) newGateway = button;
        ASSERT_NE(newGateway, nullptr);
        EXPECT_FALSE(newGateway->isEnabled());
        EXPECT_FALSE(test::child<QWidget>(sheet, "DefGatewayPattern")->isEnabled());
        test::tick(test::child<QCheckBox>(sheet, "AutoGatewayCreate"));
        EXPECT_TRUE(newGateway->isEnabled());
        test::tick(test::child<QCheckBox>(sheet, "ConfirmAutoCreatedGateways"));
        // The time-to-live of 0 is not refused. It is stored as 1440, as the last check shows.
        test::retype(sheet, "GWConfTimeToLive", QStringLiteral("0"));
        // Confirmation without a recipient refuses OK, and the sheet stays open.
        test::click(sheet, QDialogButtonBox::Ok);
        EXPECT_TRUE(sheet.isVisible());
        test::retype(sheet, "GatewayConfRecipient", QStringLiteral("admin@example.test"));
        test::click(sheet, QDialogButtonBox::Ok);
    });
    ASSERT_TRUE(window->runCommand(cmd::AutoGateways));
    ASSERT_TRUE(inside.done());
    EXPECT_EQ(prompter.shown.back().text,
              "You must supply an email address in order to use the confirmation feature.");
    // These settings go to the main ini file beside the gateway file, under its Domain, Special
    // and Timeouts sections.
    const fs::path main = gateways.parent_path() / "Tervane.ini";
    profile::clearCache();
    EXPECT_EQ(profile::getString(main, "Domain", "AutoGatewayCreate"), "Yes");
    EXPECT_EQ(profile::getString(main, "Special", "GatewayConfRecipient"), "admin@example.test");
    EXPECT_EQ(profile::getString(main, "Timeouts", "GWConfTimeToLive"), "1440");
}

}  // namespace
}  // namespace tv
