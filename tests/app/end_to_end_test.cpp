// The whole program against the simulated server: start-up, the connect dialog, the download,
// editors, and the update that carries their changes to the server.
#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "app/editor_table.h"
#include "common/atomic_file.h"
#include "common/scramble.h"
#include "common/strings.h"
#include "editors/accounts/account_import_dialog.h"
#include "editors/accounts/account_list_editor.h"
#include "editors/accounts/account_list_window.h"
#include "editors/collection/retry_editor.h"
#include "editors/domains/domain_list_editor.h"
#include "editors/security/ip_shield_entries.h"
#include "editors/security/relay_table.h"
#include "platform/file_names.h"
#include "platform/profile.h"
#include "session/program_libraries.h"
#include "shell/browse_for_directory.h"
#include "shell/conflict_dialog.h"
#include "shell/connect_dialog.h"
#include "shell/line_list_file.h"
#include "shell/page_dialog.h"
#include "shell/pane_wnd.h"
#include "shell/startup.h"
#include "shell/tool_pane.h"
#include "store/list_member_lines.h"
#include "store/mail_restriction.h"
#include "store/user_info_text.h"
#include "support/entry_clicks.h"
#include "support/modal.h"
#include "support/qt_application.h"
#include "support/scripted_prompter.h"
#include "support/sheet_clicks.h"
#include "support/sim_site.h"
#include "support/wait_until.h"

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tv {
namespace {

namespace fs = std::filesystem;
using test::waitUntil;
using Lines = std::vector<std::string>;

// Clicks OK in the dialog's button box. The dialog must have a QDialogButtonBox with an OK button,
// because neither pointer is checked before use.
void pressOk(QDialog& dialog) {
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

// Fills the line edit with this object name. A missing edit fails through ASSERT_NE. That ASSERT
// returns only from this helper, so the test goes on after it.
void setField(QWidget& dialog, const char* name, const QString& text) {
    auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
    ASSERT_NE(edit, nullptr) << name;
    edit->setText(text);
}

// Reads the whole file for byte-for-byte comparisons. A failed read is recorded as a non-fatal
// failure, and the text read so far is returned, starting from an empty string.
std::string fileText(const fs::path& file) {
    std::string content;
    EXPECT_TRUE(readWholeFile(file, content)) << file;
    return content;
}

// The program started over a fresh home beside a sample site served by the simulator.
class EndToEnd : public ::testing::Test {
  protected:
    // The account count is handed to the simulated site. LargeEndToEnd passes 100,000 here; every
    // other test gets 8.
    explicit EndToEnd(int accounts = 8) : sim(accounts) {}

    // Order matters here. The site must be made before it is served. The program starts under a
    // home inside the simulator's root. The window gets the scripted prompter and the real editor
    // table before any command runs, so commands open the real editors and every question goes to
    // the script.
    void SetUp() override {
        ASSERT_TRUE(sim.made());
        // serve() returns the listening port, and 0 means the simulator could not serve.
        // download() later types this port into the connect dialog.
        port = sim.serve();
        ASSERT_NE(port, 0);
        StartOptions options;
        options.home = (sim.root() / "home").string();
        options.moduleDir = TV_BIN_DIR;
        options.splash = false;
        // The scripted prompter is passed in at start-up as well, so that questions asked while
        // the program starts are scripted too.
        program = Program::start(options, prompter);
        ASSERT_NE(program, nullptr);
        program->settings().setDownloadWarning(false);
        window().setPrompter(prompter);
        window().setEditors(editorTable());
        window().show();
        // Records each finished session as its mode and success. update() and the conflict test
        // wait for one more entry here and read the last one.
        QObject::connect(&window(), &PaneWnd::sessionEnded,
                         [&](SessionMode mode, bool ok) { ended.emplace_back(mode, ok); });
        // download() waits on this flag to know that the configuration has arrived after logging
        // on.
        QObject::connect(&window(), &PaneWnd::configurationReady, [&] { ready = true; });
    }

    // Valid only after SetUp has started the program.
    PaneWnd& window() { return program->window(); }
    // The account library's API. The tests use it to look accounts up and, after TV_ReloadUsers,
    // to read the database the update left.
    const TvUserApi& users() { return program->libraries().user().api(); }

    // Logs on through the connect dialog and waits for the configuration.
    void download() {
        // The handler is set up before the command that shows the connect dialog, because that
        // command shows it modally. done() then tells whether the handler ran.
        test::WhileModal<ConnectWindow> logon([&](ConnectWindow& dialog) {
            auto* host = dialog.findChild<QComboBox*>(QStringLiteral("host"));
            // The simulator listens on the loopback address, so the host combo's edit text is set
            // to it rather than picking an entry.
            host->setEditText(QStringLiteral("127.0.0.1"));
            setField(dialog, "logon", QStringLiteral("admin"));
            setField(dialog, "password", QStringLiteral("secret"));
            // The port comes from sim.serve() in SetUp.
            setField(dialog, "port", QString::number(port));
            pressOk(dialog);
        });
        // runCommand reports whether the command ran. The connect dialog is handled inside this
        // call by the handler above.
        ASSERT_TRUE(window().runCommand(cmd::Connect));
        ASSERT_TRUE(logon.done());
        // The download goes on after the dialog closes, so the test polls until configurationReady
        // has fired. A timeout fails the test here.
        ASSERT_TRUE(waitUntil([&] { return ready; }));
        // The logon typed above must reach administrator access, which the editors below need.
        EXPECT_EQ(window().accessLevel(), AccessLevel::Administrator);
    }

    // Answers Yes to the upload question and waits for the update session.
    void update() {
        // The session count before this update, so that waiting for exactly one more session works
        // even after earlier sessions.
        const std::size_t before = ended.size();
        prompter.choices = {0};
        ASSERT_TRUE(window().runCommand(cmd::Update));
        // The update session ends on its own later, so the test waits until its sessionEnded entry
        // arrives.
        ASSERT_TRUE(waitUntil([&] { return ended.size() == before + 1; }));
        EXPECT_EQ(ended.back(), std::make_pair(SessionMode::Update, true));
        EXPECT_EQ(prompter.shown.back().text, "Upload configuration changes now?");
        EXPECT_FALSE(window().changesNotUploaded());
        // Clears the profile cache, so that later profile reads see the files as the update left
        // them on the site.
        profile::clearCache();
    }

    // The simulated server and its site. It is built in the constructor with the requested number
    // of accounts.
    test::SimSite sim;
    int port = 0;
    // Holds the scripted answers and choices, and records every prompt shown. Tests read `shown`
    // to check messages and set `answers` before a confirmation.
    test::ScriptedPrompter prompter;
    std::unique_ptr<Program> program;
    // One entry per finished session, as mode and success, appended by the sessionEnded
    // connection.
    std::vector<std::pair<SessionMode, bool>> ended;
    // Set by configurationReady. download() waits on it.
    bool ready = false;
};

TEST_F(EndToEnd, ConnectDownloadEditRetrySettingsAndUpdateTheServer) {
    // The site's retry interval starts at 30, so the later check for 45 shows that the edit
    // travelled.
    ASSERT_EQ(profile::getString(sim.site() / "Tervane.ini", "Retry", "RetryInterval"), "30");
    download();
    // Retry configuration is enabled once a configuration has been downloaded.
    EXPECT_TRUE(window().action(cmd::RetryQueue)->isEnabled());

    // Handles the Retry Configuration dialog when RetryQueue opens it. It checks the title, sets
    // the interval and presses OK.
    test::WhileModal<PageDialog> retry([&](PageDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Retry Configuration"));
        setField(dialog, "RetryInterval", QStringLiteral("45"));
        pressOk(dialog);
    });
    ASSERT_TRUE(window().runCommand(cmd::RetryQueue));
    ASSERT_TRUE(retry.done());
    // Pressing OK in an editor marks the downloaded configuration as changed and not yet uploaded.
    EXPECT_TRUE(window().changesNotUploaded());

    update();
    // update() cleared the profile cache, so this read sees the uploaded file.
    EXPECT_EQ(profile::getString(sim.site() / "Tervane.ini", "Retry", "RetryInterval"), "45");
}

// One change made on a page of the account editor, and how the stored account shows it.
struct PageChange {
    // The title of the tab that test::openTab opens before make runs.
    const char* tab;
    // Performs the change on the account sheet while its tab is open.
    std::function<void(MyPropertySheet&)> make;
    // Compares the stored record before the edit with the record after the update. The API
    // argument serves checks that read more than the record's own fields.
    std::function<void(const UserInfo& before, const UserInfo& after, const TvUserApi& users)>
        check;
};

// The account edited on every page. Its mailbox changes on the Account page, so its address
// becomes kRenamedTo.
constexpr const char* kRenamedFrom = "ada.abbott@example.test";
constexpr const char* kRenamedTo = "ada.berg@example.test";
// The account deleted in the account manager. It must not remain in the database or in any list
// afterwards.
constexpr const char* kDeleted = "bruno.abbott@example.test";

// Built once and returned by reference, so that the edit loop and the check loop walk the same
// changes in the same order.
const std::vector<PageChange>& pageChanges() {
    using test::child;
    using test::retype;
    using test::tick;
    static const std::vector<PageChange> changes = {
        {"Account",
         [](MyPropertySheet& sheet) {
             retype(sheet, "FullName", QStringLiteral("Ada Berg"));
             // Changing the mailbox changes the address. After the update the account is looked up
             // under kRenamedTo, and kRenamedFrom must be gone.
             retype(sheet, "Mailbox", QStringLiteral("ada.berg"));
         },
         [](const UserInfo&, const UserInfo& after, const TvUserApi&) {
             EXPECT_EQ(fieldText(after.Email), kRenamedTo);
             EXPECT_EQ(fieldText(after.FullName), "Ada Berg");
         }},
        {"Mailbox", [](MyPropertySheet& sheet) { tick(child<QCheckBox>(sheet, "AutoDecode")); },
         [](const UserInfo& before, const UserInfo& after, const TvUserApi&) {
             EXPECT_NE(after.AutoDecode, before.AutoDecode);
         }},
        {"Forwarding",
         [](MyPropertySheet& sheet) {
             tick(child<QCheckBox>(sheet, "IsForwarding"));
             retype(sheet, "ForwardingAddress", QStringLiteral("ada@partner.example.com"));
         },
         [](const UserInfo&, const UserInfo& after, const TvUserApi&) {
             EXPECT_EQ(after.IsForwarding, 1);
             EXPECT_EQ(fieldText(after.ForwardingAddress), "ada@partner.example.com");
         }},
        {"Options", [](MyPropertySheet& sheet) { tick(child<QCheckBox>(sheet, "EncryptMail")); },
         [](const UserInfo& before, const UserInfo& after, const TvUserApi&) {
             EXPECT_NE(after.EncryptMail, before.EncryptMail);
         }},
        {"Quotas",
         [](MyPropertySheet& sheet) {
             tick(child<QCheckBox>(sheet, "ApplyQuotas"));
             retype(sheet, "MaxMessageCount", QStringLiteral("250"));
         },
         [](const UserInfo& before, const UserInfo& after, const TvUserApi&) {
             EXPECT_NE(after.ApplyQuotas, before.ApplyQuotas);
             EXPECT_EQ(after.MaxMessageCount, 250u);
         }},
        {"Restrictions",
         [](MyPropertySheet& sheet) { tick(child<QCheckBox>(sheet, "InboundRestricted")); },
         [](const UserInfo&, const UserInfo& after, const TvUserApi& users) {
             // Inbound restriction is not read from a plain record field. It goes through
             // readMailRestriction with the account library.
             EXPECT_TRUE(readMailRestriction(users, after, MailDirection::Inbound).restricted);
         }},
        {"Web", [](MyPropertySheet& sheet) { tick(child<QCheckBox>(sheet, "WebEditRealName")); },
         [](const UserInfo& before, const UserInfo& after, const TvUserApi&) {
             // Only the web bit for editing the real name is compared, so other bits of
             // WebConfigBits may keep any value.
             EXPECT_NE(after.WebConfigBits & TV_WEB_EDIT_REAL_NAME,
                       before.WebConfigBits & TV_WEB_EDIT_REAL_NAME);
         }},
        {"Auto Resp",
         [](MyPropertySheet& sheet) {
             tick(child<QCheckBox>(sheet, "AutoRespEnabled"));
             retype(sheet, "AutoRespScript", QStringLiteral("C:\\TERVANE\\away.rsp"));
         },
         [](const UserInfo&, const UserInfo& after, const TvUserApi&) {
             EXPECT_EQ(fieldText(after.AutoRespScript), "C:\\TERVANE\\away.rsp");
         }},
        {"MultiFetch",
         [](MyPropertySheet& sheet) {
             tick(child<QCheckBox>(sheet, "EnableMultiFetch"));
             retype(sheet, "EntryServer", QStringLiteral("pop.partner.example.com"));
             retype(sheet, "EntryLogon", QStringLiteral("ada"));
             retype(sheet, "EntryPassword", QStringLiteral("s3cret"));
             // The entry is added with &Add. Its line in MultiFetch.dat is checked after the
             // update, under the new address.
             test::clickButton(sheet, QStringLiteral("&Add"));
         },
         [](const UserInfo&, const UserInfo& after, const TvUserApi&) {
             // Only the switch is checked here. The entry's line is checked against MultiFetch.dat
             // near the end of the test.
             EXPECT_EQ(after.EnableMultiFetch, 1);
         }},
    };
    return changes;
}

// The names of the list files of the directory that have a member line of the address.
Lines listsWithMember(const fs::path& dir, std::string_view address) {
    // Each *.grp base name is read through findNoCase, because the file's case on disk may differ
    // from the base name returned.
    Lines lists;
    for (const std::string& name : baseNamesMatching(dir, "*.grp"))
        if (hasMemberLine(fileText(findNoCase(dir, name + ".grp")), address)) lists.push_back(name);
    return lists;
}

// Creates one account, changes another on every page of its sheet and deletes a third. The update
// must then carry the files, the lists and the directives to the site.
TEST_F(EndToEnd, AccountsCreatedChangedAndDeletedReachTheServerWithTheirDirectives) {
    download();
    // The work directory is where the editors write. After the update the site must match it.
    const fs::path work = window().workDir();
    // The account to be renamed must be a member of some list, or the cascade of the rename into
    // list files would go untested.
    const Lines listsOfRenamed = listsWithMember(work, kRenamedFrom);
    ASSERT_FALSE(listsOfRenamed.empty()) << "the sample site lists the account to rename";
    ASSERT_FALSE(listsWithMember(work, kDeleted).empty());

    // A new account from the templates, named by its full name.
    std::string added;
    // Only the full name is typed. The mailbox and domain the templates then fill in are read back
    // to know the new account's address.
    test::WhileModal<MyPropertySheet> create([&](MyPropertySheet& sheet) {
        test::retype(sheet, "FullName", QStringLiteral("Nina Neumann"));
        added = test::child<QLineEdit>(sheet, "Mailbox")->text().toStdString() + "@" +
                test::child<QComboBox>(sheet, "Domain")->currentText().toStdString();
        // Pressing OK in the new-account sheet stores the account in the work directory.
        test::click(sheet, QDialogButtonBox::Ok);
    });
    ASSERT_TRUE(window().runCommand(cmd::NewAccount));
    ASSERT_TRUE(create.done());

    // In the account manager: one account changed on every page, another deleted.
    UserInfo before{};
    {
        // Reads the account's record before any edit, for the checks that compare against it. The
        // handle is released with TV_GetFree after reading.
        const int account = users().TV_GetByEmail(kRenamedFrom);
        EXPECT_EQ(users().TV_GetUserInfo(account, &before), 1);
        users().TV_GetFree(account);
    }
    // Set up before the manager opens. The manager's Edit button shows this sheet modally while
    // the manager's handler runs, and the sheet's handler then makes every page change and presses
    // OK.
    test::WhileModal<MyPropertySheet> change([&](MyPropertySheet& sheet) {
        for (const PageChange& page : pageChanges()) {
            test::openTab(sheet, page.tab);
            page.make(sheet);
        }
        test::click(sheet, QDialogButtonBox::Ok);
    });
    // In the account manager, the renamed account is edited and the deleted one is removed, then
    // the manager is closed with OK.
    test::WhileModal<AccountListEditor> manager([&](AccountListEditor& dialog) {
        // Selects the row whose mailbox@domain equals the address, clearing any earlier selection.
        // If no row matches, nothing is selected.
        const auto select = [&](std::string_view address) {
            const std::vector<AccountRow>& rows = dialog.list().rows();
            for (std::size_t row = 0; row < rows.size(); ++row)
                if (rows[row].mailbox + "@" + rows[row].domain == address)
                    dialog.list().selectionModel()->select(
                        dialog.list().model()->index(static_cast<int>(row), 0),
                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        };
        select(kRenamedFrom);
        // Opens the account sheet for the selected account. The `change` handler runs inside this
        // click.
        test::child<QPushButton>(dialog, "EditButton")->click();
        select(kDeleted);
        // One answer, true, confirms the deletion question that the Delete button asks.
        prompter.answers = {true};
        test::child<QPushButton>(dialog, "DeleteButton")->click();
        test::child<QPushButton>(dialog, "OkButton")->click();
    });
    // The account manager is opened through its command. Both handlers run inside this call, the
    // sheet nested within the manager.
    ASSERT_TRUE(window().runCommand(cmd::AccountManager));
    ASSERT_TRUE(manager.done());
    ASSERT_TRUE(change.done());
    // The confirmation names the account with its full name, separated from the question by two
    // CRLF pairs.
    EXPECT_EQ(prompter.shown.back().text,
              "bruno.abbott@example.test (Bruno Abbott)\r\n\r\nDelete this account?");
    EXPECT_TRUE(window().changesNotUploaded());

    update();

    // The site holds the files as the editors left them; its lists are those of the work
    // directory.
    for (const char* name : {"UserList.dat", "WebAcces.dat", "Alias.dat", "MultiFetch.dat"})
        EXPECT_EQ(fileText(sim.site() / name), fileText(work / name)) << name;
    // The site must hold the same set of list files as the work directory. A list file left over
    // or missing on the site fails this test.
    const Lines lists = baseNamesMatching(work, "*.grp");
    EXPECT_EQ(baseNamesMatching(sim.site(), "*.grp"), lists);
    for (const std::string& list : lists)
        EXPECT_EQ(fileText(findNoCase(sim.site(), list + ".grp")),
                  fileText(findNoCase(work, list + ".grp")))
            << list;

    // What the site's account database holds (read through the library from the same bytes).
    ASSERT_EQ(users().TV_ReloadUsers(), 1);
    // Looks an account up by address and returns its record. A lookup that fails shows as a failed
    // TV_GetUserInfo for that address.
    const auto stored = [&](const std::string& address) {
        UserInfo record{};
        const int account = users().TV_GetByEmail(address.c_str());
        EXPECT_EQ(users().TV_GetUserInfo(account, &record), 1) << address;
        users().TV_GetFree(account);
        return record;
    };
    EXPECT_EQ(fieldText(stored(added).FullName), "Nina Neumann");
    // The new account must be a whole CRLF-delimited member line of the Everyone list, as address
    // followed by the full name in parentheses.
    EXPECT_NE(fileText(findNoCase(sim.site(), "Everyone@example.test.grp"))
                  .find("\r\n" + added + " (Nina Neumann)\r\n"),
              std::string::npos)
        << "the new account's Everyone list";
    // The edited account is read under its new address, since the rename moved it.
    const UserInfo after = stored(kRenamedTo);
    for (const PageChange& page : pageChanges()) {
        SCOPED_TRACE(page.tab);
        page.check(before, after, users());
    }
    // The MultiFetch entry added on the account's page must be on the site under the account's new
    // address.
    EXPECT_NE(fileText(sim.site() / "MultiFetch.dat")
                  .find("ada.berg@example.test, pop.partner.example.com, ada, "),
              std::string::npos)
        << "the entry added on the MultiFetch page, moved with the account";
    // TV_GetByEmail returns -1 for an address with no account. Neither the old address nor the
    // deleted one may remain.
    EXPECT_EQ(users().TV_GetByEmail(kRenamedFrom), -1);
    EXPECT_EQ(users().TV_GetByEmail(kDeleted), -1);

    // Aliases that named the renamed account now name its new address, and their order in
    // Alias.dat is kept.
    EXPECT_EQ(readLineList(sim.site() / "Alias.dat"),
              (Lines{"postmaster@example.test = ada.berg@example.test",
                     "abuse@example.test = ada.berg@example.test",
                     "info@sales.example.test = carla.abbott@example.test",
                     "*@old.example.test = ada.berg@example.test",
                     "listserv@example.org = Tervane@example.org"}));
    // The renamed account is a member of exactly the lists that held its old address, and no list
    // keeps the old or the deleted address.
    EXPECT_EQ(listsWithMember(sim.site(), kRenamedTo), listsOfRenamed);
    EXPECT_TRUE(listsWithMember(sim.site(), kRenamedFrom).empty());
    EXPECT_TRUE(listsWithMember(sim.site(), kDeleted).empty());

    // Deletions travel before "+APPLY", the others after it in the order they were made.
    EXPECT_EQ(readLineList(sim.site() / "directives.log"),
              (Lines{"+DELETE USER bruno.abbott@example.test", "+APPLY", "+ADD USER " + added,
                     "+CHANGE USER ada.abbott@example.test|" + fieldText(before.Password) +
                         "|example.test|Ada Abbott|ada.berg@example.test"}));
}

// A large server's site: 100,000 accounts.
// A new list with a member added by hand and 10,000 imported and a setting changed on every
// page, another list deleted, Update: the site holds the work directory's list files byte for
// byte, no longer the deleted one, and the welcome directive of the member added by hand.
TEST_F(EndToEnd, ListsCreatedImportedAndDeletedReachTheServer) {
    download();
    const fs::path work = window().workDir();
    // List names in the order baseNamesMatching returns them. The last one not starting with
    // "Everyone@" is chosen for deletion.
    const Lines before = baseNamesMatching(work, "*.grp");
    std::string deleted;
    for (const std::string& list : before)
        if (!startsWithNoCase(list, "Everyone@")) deleted = list;
    // The site must have at least one list besides its Everyone lists.
    ASSERT_FALSE(deleted.empty());
    // The new list is created in the domain of the list to be deleted, so that domain is known to
    // exist.
    const std::string domain = textAfter(deleted, '@');

    const fs::path csv = sim.root() / "members.csv";
    {
        // Binary mode keeps the CRLF line ends exactly as written. The file is closed when this
        // block ends, before the import reads it.
        std::ofstream out(csv, std::ios::binary);
        out << "\"Email\",\"FullName\"\r\n";
        // 10,000 member rows, m0 to m9999, each with the name "M" and its number.
        for (int i = 0; i < 10000; ++i)
            out << "\"m" << i << "@partner.example\",\"M " << i << "\"\r\n";
    }
    test::WhileModal<MyPropertySheet> create([&](MyPropertySheet& sheet) {
        test::retype(sheet, "Name", QStringLiteral("Gazette"));
        // Chooses the domain by its text. findText returns -1 when the text is absent, and that
        // index leaves no domain selected.
        auto* domains = test::child<QComboBox>(sheet, "Domain");
        domains->setCurrentIndex(domains->findText(QString::fromStdString(domain)));
        test::openTab(sheet, QStringLiteral("Members"));
        test::child<QComboBox>(sheet, "NewMemberEmail")
            ->setEditText(QStringLiteral("hand@partner.example"));
        // Button texts are matched with their ampersand mnemonics, as in "A&dd".
        test::clickButton(sheet, QStringLiteral("A&dd"));
        // The import asks one question, which true answers. The next directory browse returns the
        // CSV path.
        prompter.answers = {true};
        setNextDirectoryAnswer(csv.string());
        test::clickButton(sheet, QStringLiteral("I&mport"));
        // One setting on each remaining page. Each value is looked for in the list file's "; Key =
        // Value" header after the update.
        test::openTab(sheet, QStringLiteral("Routing"));
        test::retype(sheet, "RoutingLimit", QStringLiteral("40"));
        test::openTab(sheet, QStringLiteral("Subscriptions"));
        test::tick(test::child<QCheckBox>(sheet, "AuthSubscribe"));
        test::openTab(sheet, QStringLiteral("Support Files"));
        test::retype(sheet, "KillFile", QStringLiteral("C:\\TERVANE\\gazette.sup"));
        test::openTab(sheet, QStringLiteral("Notifications"));
        test::tick(test::child<QCheckBox>(sheet, "MsgTooBigNote"));
        test::openTab(sheet, QStringLiteral("Security"));
        test::retype(sheet, "MaxMembers", QStringLiteral("20000"));
        test::openTab(sheet, QStringLiteral("Public Folder"));
        test::tick(test::child<QCheckBox>(sheet, "UsePublicFolder"));
        test::openTab(sheet, QStringLiteral("Digest"));
        test::retype(sheet, "MaxLineCount", QStringLiteral("500"));
        test::click(sheet, QDialogButtonBox::Ok);
    });
    ASSERT_TRUE(window().runCommand(cmd::NewList));
    ASSERT_TRUE(create.done());
    const std::string created = "Gazette@" + domain;
    ASSERT_TRUE(fs::exists(work / (created + ".grp")));

    // The tool pane selection tells DeleteList which list to delete. The answer true confirms it,
    // and its file leaves the work directory at once.
    ASSERT_TRUE(window().toolPane().select(deleted, cmd::EditList));
    prompter.answers = {true};
    ASSERT_TRUE(window().runCommand(cmd::DeleteList));
    EXPECT_FALSE(fs::exists(findNoCase(work, deleted + ".grp")));

    update();

    const Lines lists = baseNamesMatching(work, "*.grp");
    EXPECT_EQ(baseNamesMatching(sim.site(), "*.grp"), lists);
    for (const std::string& list : lists)
        EXPECT_EQ(fileText(findNoCase(sim.site(), list + ".grp")),
                  fileText(findNoCase(work, list + ".grp")))
            << list;
    const std::string text = fileText(sim.site() / (created + ".grp"));
    // The hand-added member has no name, so its line ends in a space. The last imported row brings
    // its name, which shows that the whole import reached the site.
    for (const char* line :
         {"; RoutingLimit = 40\r\n", "; AuthSubscribe = Y\r\n",
          "; KillFile = C:\\TERVANE\\gazette.sup\r\n", "; MsgTooBigNote = Y\r\n",
          "; MaxMembers = 20000\r\n", "; UsePublicFolder = Y\r\n", "; MaxLineCount = 500\r\n",
          "\r\nhand@partner.example \r\n", "\r\nm9999@partner.example M 9999\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // Only the hand-added member gets a welcome directive after "+APPLY". Imported members get
    // none, and the deleted list sends no directive.
    EXPECT_EQ(readLineList(sim.site() / "directives.log"),
              (Lines{"+APPLY", "+LIST WELCOME " + created + " hand@partner.example"}));
}

// The same fixture over a site of 100,000 accounts.
class LargeEndToEnd : public EndToEnd {
  protected:
    LargeEndToEnd() : EndToEnd(100000) {}
};

// A thousand accounts imported from a file, five hundred of them deleted in the account manager,
// Update: the site's database holds exactly the others, and the deletions travel as directives.
TEST_F(LargeEndToEnd, ImportedAccountsAndAMassDeletionReachTheServer) {
    download();
    const int accounts = users().TV_UserCount();
    // At least the site's 100,000 accounts. The count is kept to check the total after 1,000 are
    // added and 500 removed.
    ASSERT_GE(accounts, 100000);
    const fs::path file = sim.root() / "people.txt";
    {
        std::ofstream out(file, std::ios::binary);
        // 1,000 lines of full name and mailbox, "Imported PersonN,impN", with CRLF line ends.
        for (int i = 0; i < 1000; ++i) out << "Imported Person" << i << ",imp" << i << "\r\n";
    }
    setNextDirectoryAnswer(file.string());
    // The import asks for a domain in its own dialog, which is accepted as it opens.
    test::WhileModal<ImportDomainDialog> domain(
        [](ImportDomainDialog& dialog) { pressOk(dialog); });
    ASSERT_TRUE(window().runCommand(cmd::ImportAccounts));
    ASSERT_TRUE(domain.done());
    // The completion message must report all 1,000 accounts added and none failed.
    EXPECT_TRUE(prompter.shown.back().text.starts_with(
        "Import complete - 1000 accounts added, 0 failed attempts."));

    Lines deleted;
    test::WhileModal<AccountListEditor> manager([&](AccountListEditor& dialog) {
        // Filters the list to the imported mailboxes, and exactly those 1,000 rows must appear.
        test::retype(dialog, "Pattern", QStringLiteral("imp*"));
        test::child<QPushButton>(dialog, "GoButton")->click();
        const std::vector<AccountRow>& rows = dialog.list().rows();
        ASSERT_EQ(rows.size(), 1000u);
        QAbstractItemModel* model = dialog.list().model();
        // One selection range covers rows 0 to 499 across columns 0 to 3, selecting the first 500
        // imported rows at once.
        dialog.list().selectionModel()->select(
            QItemSelection(model->index(0, 0), model->index(499, 3)),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // The addresses are recorded in row order, the order the deletion directives must follow.
        for (std::size_t row = 0; row < 500; ++row)
            deleted.push_back(rows[row].mailbox + "@" + rows[row].domain);
        prompter.answers = {true};
        test::child<QPushButton>(dialog, "DeleteButton")->click();
        // The deletion takes effect in the list at once: 500 rows remain.
        EXPECT_EQ(dialog.list().rows().size(), 500u);
        test::child<QPushButton>(dialog, "OkButton")->click();
    });
    ASSERT_TRUE(window().runCommand(cmd::AccountManager));
    ASSERT_TRUE(manager.done());
    // Several accounts are confirmed with one question giving their count.
    EXPECT_NE(prompter.shown.back().text.find("Delete these 500 accounts?"), std::string::npos);

    update();

    EXPECT_EQ(fileText(sim.site() / "UserList.dat"), fileText(window().workDir() / "UserList.dat"));
    ASSERT_EQ(users().TV_ReloadUsers(), 1);
    // The site's count is the original plus 1,000 imported minus 500 deleted.
    EXPECT_EQ(users().TV_UserCount(), accounts + 500);
    for (const std::string& address : deleted)
        EXPECT_EQ(users().TV_GetByEmail(address.c_str()), -1) << address;
    const Lines directives = readLineList(sim.site() / "directives.log");
    // 500 deletions plus "+APPLY". The imported accounts add no directive, because they travel in
    // the account files.
    ASSERT_EQ(directives.size(), 501u);
    for (std::size_t i = 0; i < deleted.size(); ++i)
        EXPECT_EQ(directives[i], "+DELETE USER " + deleted[i]);
    EXPECT_EQ(directives.back(), "+APPLY") << "imported accounts travel in the account files";
}

// The security sheets: a shielding pair and a switch on "Security Settings", a trusted host and
// a switch on "Relay Settings"; Update carries the tables byte for byte and the switches.
TEST_F(EndToEnd, SecuritySheetsReachTheServer) {
    // Each table as its editor writes it: its header, the site's entries, the one added.
    const auto written = [this](const LineListFile& table, const char* file, const char* added) {
        // Builds a table file's expected text: the editor's fixed header, then the site's entries,
        // each ended with CRLF, then the added entry. It is computed before the update changes the
        // site's file.
        std::string text(table.header);
        for (const std::string& entry : readLineList(sim.site() / file)) text += entry + "\r\n";
        return text + added + "\r\n";
    };
    const std::string shieldFile =
        written(kIPShieldFile, "IPShield.dat", "shielded.example.test, 10.1.2.*");
    const std::string relayFile = written(kRelayFile, "Relay.dat", "%192.168.7.*");
    download();
    test::WhileModal<MyPropertySheet> security([&](MyPropertySheet& sheet) {
        test::retype(sheet, "ShieldDomain", QStringLiteral("shielded.example.test"));
        test::retype(sheet, "ShieldAddress", QStringLiteral("10.1.2.*"));
        test::clickButton(sheet, QStringLiteral("&Add"));
        test::openTab(sheet, QStringLiteral("SMTP Authentication"));
        test::tick(test::child<QCheckBox>(sheet, "AuthAreLocal"));
        test::click(sheet, QDialogButtonBox::Ok);
    });
    ASSERT_TRUE(window().runCommand(cmd::SecurityShield));
    ASSERT_TRUE(security.done());
    test::WhileModal<MyPropertySheet> relay([&](MyPropertySheet& sheet) {
        test::tick(test::child<QCheckBox>(sheet, "RelayAliasedMail"));
        test::openTab(sheet, QStringLiteral("Trusted Hosts"));
        test::retype(sheet, "TrustedIPsNew", QStringLiteral("192.168.7.*"));
        test::clickButton(sheet, QStringLiteral("A&dd"));
        test::click(sheet, QDialogButtonBox::Ok);
    });
    ASSERT_TRUE(window().runCommand(cmd::RelayControl));
    ASSERT_TRUE(relay.done());

    // The two switches are read from the site before the update. The test checks only that they
    // changed, not to which value.
    const std::string mainFile = (sim.site() / "Tervane.ini").string();
    const std::string authAreLocal = profile::getString(mainFile, "Special", "AuthAreLocal");
    const std::string relayAliased = profile::getString(mainFile, "Special", "RelayAliasedMail");
    update();
    EXPECT_EQ(fileText(sim.site() / "IPShield.dat"), shieldFile);
    EXPECT_EQ(fileText(sim.site() / "Relay.dat"), relayFile);
    EXPECT_NE(profile::getString(mainFile, "Special", "AuthAreLocal"), authAreLocal);
    EXPECT_NE(profile::getString(mainFile, "Special", "RelayAliasedMail"), relayAliased);
}

// The screening editors, the spam blocker and the outbound logons of the primary domain sheet:
// Update carries their files as the editors wrote them, the logons never in the clear.
TEST_F(EndToEnd, ScreeningSpamBlockerAndOutboundLogonsReachTheServer) {
    download();
    test::WhileModal<MyPropertySheet> screening([&](MyPropertySheet& sheet) {
        // The target chosen becomes the section of Domains.dat that holds the entry, as the later
        // "All Domains" read shows.
        test::choose(sheet, "SuppressTarget", "All Domains");
        test::retype(sheet, "SuppressEntry", QStringLiteral("*@junk.example.org"));
        test::clickButton(sheet, QStringLiteral("A&dd"));
        test::openTab(sheet, QStringLiteral("IP Screening"));
        test::choose(sheet, "IPScreenTarget", "All IPs");
        test::retype(sheet, "IPScreenEntry", QStringLiteral("203.0.114.*"));
        test::clickButton(sheet, QStringLiteral("A&dd"));
        test::click(sheet, QDialogButtonBox::Ok);
    });
    ASSERT_TRUE(window().runCommand(cmd::SecurityScreening));
    ASSERT_TRUE(screening.done());
    test::WhileModal<MyPropertySheet> spam([&](MyPropertySheet& sheet) {
        test::tick(test::child<QCheckBox>(sheet, "WarnOnly"));
        test::openTab(sheet, QStringLiteral("Spam Blocker Hosts"));
        // addEntry reports whether the entry was added to the table on the open tab.
        EXPECT_TRUE(test::addEntry(sheet, {"bl.added.example.test", "Listed"}));
        test::click(sheet, QDialogButtonBox::Ok);
    });
    ASSERT_TRUE(window().runCommand(cmd::SpamBlocker));
    ASSERT_TRUE(spam.done());
    test::WhileModal<MyPropertySheet> primary([&](MyPropertySheet& sheet) {
        // The ISP logon dialog is opened by a button of the sheet, so its handler is set up before
        // that button is clicked. It runs inside the click.
        test::WhileModal<PageDialog> isp([](PageDialog& dialog) {
            test::tick(test::child<QCheckBox>(dialog, "UseISPAUTH"));
            test::retype(dialog, "ISPAUTHLogon", QStringLiteral("relay-user"));
            test::retype(dialog, "ISPAUTHSharedSecret", QStringLiteral("isp-phrase"));
            pressOk(dialog);
        });
        test::clickButton(sheet, QStringLiteral("My ISP requires me to login before sending mail"));
        EXPECT_TRUE(isp.done());
        test::openTab(sheet, QStringLiteral("POP Check"));
        test::tick(test::child<QCheckBox>(sheet, "POPBeforeSend"));
        test::retype(sheet, "HostName", QStringLiteral("pop.isp.example.test"));
        test::retype(sheet, "UserName", QStringLiteral("pop-user"));
        test::retype(sheet, "Password", QStringLiteral("pop-phrase"));
        test::click(sheet, QDialogButtonBox::Ok);
    });
    ASSERT_TRUE(window().runCommand(cmd::PrimaryDomain));
    ASSERT_TRUE(primary.done());
    // The streamed front() is evaluated only when the expectation fails, that is when some prompt
    // was shown.
    EXPECT_TRUE(prompter.shown.empty()) << prompter.shown.front().text;

    update();
    for (const char* file : {"IPScreen.dat", "Domains.dat", "SpamBlck.dat"})
        EXPECT_EQ(fileText(sim.site() / file), fileText(findNoCase(window().workDir(), file)))
            << file;
    const std::string screens = (sim.site() / "IPScreen.dat").string();
    const std::string domains = (sim.site() / "Domains.dat").string();
    // The added address pattern is stored under the key IPScreen2 of the chosen target's section,
    // with Allow after it.
    EXPECT_EQ(profile::getString(screens, "All IPs", "IPScreen2"), "203.0.114.*,Allow");
    EXPECT_EQ(profile::getString(domains, "All Domains", "Suppress2"), "*@junk.example.org");
    EXPECT_NE(fileText(sim.site() / "SpamBlck.dat").find("bl.added.example.test, Listed\r\n"),
              std::string::npos);
    const std::string mainFile = (sim.site() / "Tervane.ini").string();
    EXPECT_EQ(profile::getString(mainFile, "SpamBlocker", "WarnOnly"), "Yes");
    EXPECT_EQ(profile::getString(mainFile, "AUTH", "UseISPAUTH"), "Yes");
    // The ISP logon is stored scrambled, and unscramble gives back the typed text.
    EXPECT_EQ(unscramble(profile::getString(mainFile, "AUTH", "ISPAUTHLogon")), "relay-user");
    EXPECT_EQ(profile::getString(mainFile, "POPBeforeSMTP", "HostName"), "pop.isp.example.test");
    const std::string mainText = fileText(sim.site() / "Tervane.ini");
    // None of the typed logons or passwords may appear anywhere in the site's settings file as
    // plain text.
    for (const char* secret : {"relay-user", "isp-phrase", "pop-phrase"})
        EXPECT_EQ(mainText.find(secret), std::string::npos) << secret;
}

// Adds the gateway "branch.example.org" with an ETRN IP list through its editor; returns the
// section its editor writes.
std::string addGatewayThroughItsEditor(PaneWnd& window) {
    // Names the gateway and its message directory, then enables ETRN on its tab with a specific
    // host and two IP patterns.
    test::WhileModal<MyPropertySheet> gateway([&](MyPropertySheet& sheet) {
        test::retype(sheet, "Name", QStringLiteral("branch.example.org"));
        test::retype(sheet, "Messages", QStringLiteral("C:\\TERVANE\\Gateways\\branch"));
        test::openTab(sheet, QStringLiteral("ESMTP ETRN"));
        test::tick(test::child<QCheckBox>(sheet, "EnableETRN"));
        test::retype(sheet, "ETRNHost", QStringLiteral("mx.branch.example.org"));
        // Each IP pattern is typed and added in turn. They are written as Ip0 and Ip1 in that
        // order.
        for (const char* ip : {"192.0.2.*", "198.51.100.7"}) {
            test::retype(sheet, "IpNew", QString::fromLatin1(ip));
            test::clickButton(sheet, QStringLiteral("&Add"));
        }
        test::click(sheet, QDialogButtonBox::Ok);
    });
    // EXPECT rather than ASSERT, because this helper returns a value.
    EXPECT_TRUE(window.runCommand(cmd::NewGateway));
    EXPECT_TRUE(gateway.done());
    // The exact section the editor appends. The message directory gains a trailing backslash, and
    // the keys not set in the sheet appear with the values the editor writes for them.
    return "[branch.example.org]\r\nPresent=Yes\r\n"
           "Messages=C:\\TERVANE\\Gateways\\branch\\\r\nAutoExtract=No\r\n"
           "AutoSpool=No\r\nMBF=RFC822\r\nEnableETRN=Yes\r\nUseSpecificHost=Yes\r\n"
           "UseAnyHost=No\r\nETRNHost=mx.branch.example.org\r\nTreatAsForeign=Yes\r\n"
           "ETRNPort=25\r\nHonorIps=Yes\r\nIgnoreIps=No\r\nIp0=192.0.2.*\r\n"
           "Ip1=198.51.100.7\r\n";
}

// The list files of a directory with their bytes, by name.
std::map<std::string, std::string> listFiles(const fs::path& dir) {
    // Maps each list's base name to its bytes, reading each file through findNoCase.
    std::map<std::string, std::string> files;
    for (const std::string& name : baseNamesMatching(dir, "*.grp"))
        files[name] = fileText(findNoCase(dir, name + ".grp"));
    return files;
}

// One secondary domain renamed and another removed with their cascades, the primary domain's
// smart host changed and a gateway added, Update: the site holds the account database, the
// aliases, the domains file, the MultiFetch entries and every list file as the work directory
// does, and the new gateway.
TEST_F(LargeEndToEnd, ARenamedAndARemovedDomainReachTheServerWithTheirCascades) {
    download();
    // Accounts in both secondary domains exist before the edit, so their absence afterwards shows
    // the cascades.
    ASSERT_NE(users().TV_GetByEmail("greta.abbott@sales.example.test"), -1);
    ASSERT_NE(users().TV_GetByEmail("hiro.abbott@example.org"), -1);
    test::WhileModal<PageDialog> domains([&](PageDialog& dialog) {
        auto* list = test::child<QTreeView>(dialog, "DomainList");
        // Finds the one row whose display text is exactly the domain, and makes it current. No
        // match or several matches fail the helper.
        const auto select = [&](const char* domain) {
            const QModelIndexList found =
                list->model()->match(list->model()->index(0, 0), Qt::DisplayRole,
                                     QString::fromLatin1(domain), -1, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << domain;
            list->setCurrentIndex(found.front());
        };
        // The answers are consumed in the order the domain editor asks its questions during the
        // rename and the removal.
        prompter.answers = {true, true, false};
        select("sales.example.test");
        // Replacing the selected domain with the typed name renames it.
        test::retype(dialog, "DomainName", QStringLiteral("market.example.test"));
        test::clickButton(dialog, QStringLiteral("Re&place"));
        select("example.org");
        test::clickButton(dialog, QStringLiteral("&Remove"));
        pressOk(dialog);
    });
    ASSERT_TRUE(window().runCommand(cmd::SecondaryDomains));
    ASSERT_TRUE(domains.done());
    // The first two prompts must be the rename question and the removal question for the removed
    // domain.
    ASSERT_GE(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].text, kRenameQuestion);
    EXPECT_EQ(prompter.shown[1].text, domainRemovalQuestion("example.org"));

    test::WhileModal<MyPropertySheet> primary([&](MyPropertySheet& sheet) {
        // Radio buttons are named section:key. Clicking this one sets SpoolAllMail, which the
        // update then carries as "Yes".
        test::child<QRadioButton>(sheet, "Delivery:SpoolAllMail")->click();
        test::retype(sheet, "GatewayName", QStringLiteral("smarthost.example.net"));
        test::click(sheet, QDialogButtonBox::Ok);
    });
    ASSERT_TRUE(window().runCommand(cmd::PrimaryDomain));
    ASSERT_TRUE(primary.done());
    // The site's gateways file is read before the new gateway is added, so the new section must
    // appear right after it.
    const std::string gateways = fileText(sim.site() / "Gateways.dat");
    const std::string gateway = addGatewayThroughItsEditor(window());

    const fs::path work = window().workDir();
    update();
    for (const char* file : {"UserList.dat", "Alias.dat", "Domains.dat", "MultiFetch.dat"})
        EXPECT_EQ(fileText(sim.site() / file), fileText(findNoCase(work, file))) << file;
    // Every list file on the site equals the work directory's, and no list name keeps the renamed
    // or the removed domain.
    const std::map<std::string, std::string> lists = listFiles(sim.site());
    EXPECT_EQ(lists, listFiles(work));
    for (const auto& [name, text] : lists) {
        EXPECT_EQ(name.find("sales.example.test"), std::string::npos) << name;
        EXPECT_EQ(name.find("@example.org"), std::string::npos) << name;
    }
    // The Everyone list moved with its domain's rename.
    EXPECT_TRUE(lists.contains("Everyone@market.example.test"));
    const fs::path mainFile = sim.site() / "Tervane.ini";
    EXPECT_EQ(profile::getString(mainFile, "Domain", "GatewayName"), "smarthost.example.net");
    EXPECT_EQ(profile::getString(mainFile, "Domain", "SpoolAllMail"), "Yes");
    EXPECT_EQ(fileText(sim.site() / "Gateways.dat"), gateways + gateway);
    ASSERT_EQ(users().TV_ReloadUsers(), 1);
    // The account moved to the renamed domain, and the removed domain's account is gone.
    EXPECT_NE(users().TV_GetByEmail("greta.abbott@market.example.test"), -1);
    EXPECT_EQ(users().TV_GetByEmail("greta.abbott@sales.example.test"), -1);
    EXPECT_EQ(users().TV_GetByEmail("hiro.abbott@example.org"), -1);
}

// A gateway added through its editor with an ETRN IP list: Update carries Gateways.dat, the
// site's gateways as they were and the new section right after them.
TEST_F(EndToEnd, AGatewayWithAnEtrnIpListReachesTheServer) {
    // Read before the download, so the expected file is the site's gateways followed by the new
    // section.
    const std::string before = fileText(sim.site() / "Gateways.dat");
    download();
    const std::string section = addGatewayThroughItsEditor(window());
    update();
    EXPECT_EQ(fileText(sim.site() / "Gateways.dat"), before + section);
}

// "Miscellaneous Options" from its menu entry (Alt+O): one setting changed on each page; Update
// carries them to the server's settings file.
TEST_F(EndToEnd, MiscellaneousOptionsReachTheServer) {
    download();
    // The menu action for this command. It is triggered directly below, and its shortcut must be
    // Alt+O.
    QAction* command = window().action(cmd::MiscOptions);
    EXPECT_EQ(command->shortcut(), QKeySequence(QStringLiteral("Alt+O")));
    test::WhileModal<MyPropertySheet> options([&](MyPropertySheet& sheet) {
        test::tick(test::child<QCheckBox>(sheet, "RemoveParsed"));
        test::openTab(sheet, QStringLiteral("Headers"));
        test::tick(test::child<QCheckBox>(sheet, "ForceDate"));
        test::openTab(sheet, QStringLiteral("Fixes"));
        test::tick(test::child<QCheckBox>(sheet, "FixMSIEBug"));
        test::openTab(sheet, QStringLiteral("Servers"));
        test::retype(sheet, "EmergencyCutoff", QStringLiteral("2048"));
        test::openTab(sheet, QStringLiteral("Disk"));
        test::tick(test::child<QCheckBox>(sheet, "BackupConfigFilesAtMidnight"));
        test::retype(sheet, "ConfigFileBackups", QStringLiteral("D:\\Backups\\"));
        test::openTab(sheet, QStringLiteral("System"));
        test::retype(sheet, "TervaneSystemAlias", QStringLiteral("mailer"));
        test::openTab(sheet, QStringLiteral("MultiFetch"));
        test::child<QRadioButton>(sheet, "Collection:DynamicCheck")->click();
        test::openTab(sheet, QStringLiteral("GUI"));
        test::retype(sheet, "MaxSessionLines", QStringLiteral("250"));
        test::click(sheet, QDialogButtonBox::Ok);
    });
    // Runs the editor through the action rather than runCommand, so the menu entry's own path is
    // used.
    command->trigger();
    ASSERT_TRUE(options.done());
    EXPECT_TRUE(window().changesNotUploaded());
    EXPECT_TRUE(prompter.shown.empty());
    update();

    const std::string text = fileText(sim.site() / "Tervane.ini");
    // Each expected line is matched with its CRLFs so that a whole key is found. Ticking
    // RemoveParsed brings SaveRemovals=Yes under [ListPrune]. FixMSIEBug is expected as No after
    // its box is ticked. The chosen collection radio writes Yes, and the other two keys of its
    // group write No.
    for (const char* line :
         {"\r\n[ListPrune]\r\nRemoveParsed=Yes\r\nSaveRemovals=Yes\r\n", "\r\nForceDate=Yes\r\n",
          "\r\nFixMSIEBug=No\r\n", "\r\nEmergencyCutoff=2048\r\n",
          "\r\nBackupConfigFilesAtMidnight=Yes\r\n", "\r\nConfigFileBackups=D:\\Backups\\\r\n",
          "\r\nTervaneSystemAlias=mailer\r\n", "\r\nAlwaysCheck=No\r\n",
          "\r\nSometimesCheck=No\r\n", "\r\nDynamicCheck=Yes\r\n", "\r\nMaxSessionLines=250\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

// Trigger times added on "Send && Receive Mail" and dial-up settings changed: Update carries the
// schedule file and the dial-up keys.
TEST_F(EndToEnd, SchedulingAndDialUpSettingsReachTheServer) {
    // Both schedule files are read before the download. One must gain only the new lines, and the
    // other must stay as it was.
    const std::string schedule = fileText(sim.site() / "Schedule.dat");
    const std::string avSchedule = fileText(sim.site() / "AvSchedule.dat");
    download();
    test::WhileModal<MyPropertySheet> scheduling([&](MyPropertySheet& sheet) {
        // Controls are searched only on the sheet's first page.
        QWidget& page = *sheet.page(0);
        test::tick(test::child<QCheckBox>(page, "Tuesday"));
        test::tick(test::child<QCheckBox>(page, "Thursday"));
        // One hour and minute with two days ticked gives one trigger line per day.
        test::child<QComboBox>(page, "TriggerHour")->setCurrentText(QStringLiteral("06"));
        test::child<QComboBox>(page, "TriggerMinute")->setCurrentText(QStringLiteral("15"));
        test::clickButton(page, QStringLiteral("&Add"));
        test::click(sheet, QDialogButtonBox::Ok);
    });
    ASSERT_TRUE(window().runCommand(cmd::EventScheduling));
    ASSERT_TRUE(scheduling.done());
    test::WhileModal<MyPropertySheet> dialUp([&](MyPropertySheet& sheet) {
        test::tick(test::child<QCheckBox>(sheet, "ConnectFirst"));
        test::openTab(sheet, QStringLiteral("LAN Domains"));
        test::retype(sheet, "LanDomainsNew", QStringLiteral("lan.example.test"));
        test::clickButton(sheet, QStringLiteral("A&dd"));
        test::click(sheet, QDialogButtonBox::Ok);
    });
    ASSERT_TRUE(window().runCommand(cmd::RasDialup));
    ASSERT_TRUE(dialUp.done());

    update();
    // The two triggers are appended as Time5 and Time6 after the site's own lines, in day order.
    EXPECT_EQ(fileText(sim.site() / "Schedule.dat"),
              schedule + "Time5=Tuesday at 06:15\r\nTime6=Thursday at 06:15\r\n");
    EXPECT_EQ(fileText(sim.site() / "AvSchedule.dat"), avSchedule);
    const fs::path mainFile = sim.site() / "Tervane.ini";
    EXPECT_EQ(profile::getString(mainFile, "RAS", "ConnectFirst"), "Yes");
    // Adding a LAN domain marks its section present and stores the domain as Domain0.
    EXPECT_EQ(profile::getString(mainFile, "LanDomain", "Section"), "Present");
    EXPECT_EQ(profile::getString(mainFile, "LanDomain", "Domain0"), "lan.example.test");
}

// "DomainFetch Mail Collection" with a change on every page; Update carries DomainFetch.ini to
// the site byte for byte, the header list written as the defaults (the site never marked its own
// list written) with the added header, and the new routing rule after the site's own keys.
TEST_F(EndToEnd, DomainFetchSettingsReachTheServer) {
    download();
    const fs::path work = window().workDir();
    test::WhileModal<MyPropertySheet> sheet([](MyPropertySheet& s) {
        test::tick(test::child<QCheckBox>(s, "UseDomainFetch"));
        test::retype(s, "HostName", QStringLiteral("pop.collect.example"));
        test::openTab(s, QStringLiteral("Parsing"));
        test::retype(s, "ParseHeadersNew", QStringLiteral("X-Original-To"));
        test::clickButton(s, QStringLiteral("&Add"));
        test::openTab(s, QStringLiteral("Processing"));
        test::retype(s, "StripThisText", QStringLiteral("isp-"));
        test::openTab(s, QStringLiteral("Routing Rules"));
        test::retype(s, "RuleText", QStringLiteral("sales"));
        // Index 1 of the rule action list is the action the expected Rule0 line describes.
        test::child<QComboBox>(s, "RuleAction")->setCurrentIndex(1);
        test::clickButton(s, QStringLiteral("Add r&ule"));
        test::openTab(s, QStringLiteral("Foreign Mail"));
        test::child<QRadioButton>(s, "ForeignMail:DeliverRemoteMail")->click();
        test::openTab(s, QStringLiteral("Name Matching"));
        test::tick(test::child<QCheckBox>(s, "RealNameMatch"));
        test::openTab(s, QStringLiteral("Security"));
        test::tick(test::child<QCheckBox>(s, "SaveMessages"));
        test::retype(s, "SavePath", QStringLiteral("D:\\Collected\\"));
        test::click(s, QDialogButtonBox::Ok);
    });
    ASSERT_TRUE(window().runCommand(cmd::DomainFetch));
    ASSERT_TRUE(sheet.done());
    EXPECT_TRUE(window().changesNotUploaded());

    update();
    const std::string site = fileText(sim.site() / "DomainFetch.ini");
    // DomainFetch.ini must reach the site byte for byte as the editor wrote it in the work
    // directory.
    EXPECT_EQ(site, fileText(work / "DomainFetch.ini"));
    for (const char* line :
         {"UseDomainFetch=Yes\r\n", "HostName=pop.collect.example\r\n", "StripThisText=isp-\r\n",
          "DeliverRemoteMail=Yes\r\n", "DeleteRemoteMail=No\r\n", "RealNameMatch=Yes\r\n",
          "SaveMessages=Yes\r\n", "SavePath=D:\\Collected\\\r\n",
          "RouteUnknownToDefault=Yes\r\nRule0=[0] (RT=2) if address <is equal to> \"sales\" then "
          "don't deliver message to that address.\r\n",
          "[ParseHeaders]\r\nSection=Present\r\nHdr0=X-POP3-Rcpt:\r\nHdr1=Resent-To:\r\n"
          "Hdr2=To:\r\nHdr3=Cc:\r\nHdr4=Apparently-To:\r\nHdr5=X-Apparently-To:\r\n"
          "Hdr6=X-Original-To:\r\n"})
        EXPECT_NE(site.find(line), std::string::npos) << line;
}

// A header translation and a priority rule with an exception added, and a switch of each:
// Update carries the tables as the editors wrote them.
TEST_F(EndToEnd, HeaderTranslationAndPriorityMailReachTheServer) {
    download();
    test::WhileModal<PageDialog> translation([](PageDialog& dialog) {
        test::tick(test::child<QCheckBox>(dialog, "TranslateForwardedGatewayMail"));
        // A two-column translation entry, from-text and to-text. Its line is checked in
        // Translat.dat after the update.
        EXPECT_TRUE(test::addEntry(dialog, {"@old.example.test", "@example.test"}));
        test::click(dialog, QDialogButtonBox::Ok);
    });
    ASSERT_TRUE(window().runCommand(cmd::HeaderTranslation));
    ASSERT_TRUE(translation.done());
    test::WhileModal<PageDialog> priority([](PageDialog& dialog) {
        test::tick(test::child<QCheckBox>(dialog, "UsePriorityMail"));
        EXPECT_TRUE(test::addEntry(dialog, {"X-Urgent:", "yes", "No"}));
        // The exceptions dialog opens from a button of the priority dialog, so its handler is set
        // up before that click and runs inside it.
        test::WhileModal<PageDialog> exceptions([](PageDialog& inner) {
            EXPECT_TRUE(test::addEntry(inner, {"From:", "boss@example.test"}));
            test::click(inner, QDialogButtonBox::Ok);
        });
        test::clickButton(dialog, QStringLiteral("E&xceptions"));
        EXPECT_TRUE(exceptions.done());
        test::click(dialog, QDialogButtonBox::Ok);
    });
    // The two switches are read before the update. The check is only that each changed.
    const fs::path mainFile = sim.site() / "Tervane.ini";
    const std::string gatewayMail =
        profile::getString(mainFile, "Special", "TranslateForwardedGatewayMail");
    const std::string usePriority = profile::getString(mainFile, "PriorityMail", "UsePriorityMail");
    ASSERT_TRUE(window().runCommand(cmd::PriorityMail));
    ASSERT_TRUE(priority.done());

    update();
    const fs::path work = window().workDir();
    // The three table files must reach the site exactly as the editors wrote them in the work
    // directory.
    for (const char* file : {"Translat.dat", "Priority.dat", "Excption.dat"})
        EXPECT_EQ(fileText(sim.site() / file), fileText(findNoCase(work, file))) << file;
    EXPECT_NE(fileText(sim.site() / "Translat.dat").find("@old.example.test = @example.test\r\n"),
              std::string::npos);
    EXPECT_NE(fileText(sim.site() / "Priority.dat").find("X-Urgent = yes\r\n"), std::string::npos);
    EXPECT_NE(fileText(sim.site() / "Excption.dat").find("boss@example.test"), std::string::npos);
    EXPECT_NE(profile::getString(mainFile, "Special", "TranslateForwardedGatewayMail"),
              gatewayMail);
    EXPECT_NE(profile::getString(mainFile, "PriorityMail", "UsePriorityMail"), usePriority);
}

// "Queues" from its command: the host's counters as downloaded, a queue directory and the log
// window's font changed; Update carries them to the server's settings file.
TEST_F(EndToEnd, TheQueueSheetsSettingsReachTheServer) {
    download();
    test::WhileModal<MyPropertySheet> queues([&](MyPropertySheet& sheet) {
        // The counters shown come from the downloaded host: 12 remote, and 184,220 received on
        // Statistics.
        EXPECT_EQ(test::child<QLineEdit>(sheet, "Remote")->text(), QStringLiteral("12"));
        test::retype(sheet, "LocalQ", QStringLiteral("D:\\Spool\\Local"));
        test::openTab(sheet, QStringLiteral("Statistics"));
        EXPECT_EQ(test::child<QLineEdit>(sheet, "MessagesReceived")->text(),
                  QStringLiteral("184220"));
        test::openTab(sheet, QStringLiteral("Logging"));
        test::retype(sheet, "DefFontFace", QStringLiteral("Courier New"));
        test::click(sheet, QDialogButtonBox::Ok);
    });
    ASSERT_TRUE(window().runCommand(cmd::Queues));
    ASSERT_TRUE(queues.done());
    EXPECT_TRUE(window().changesNotUploaded());
    EXPECT_TRUE(prompter.shown.empty());
    update();

    const fs::path mainFile = sim.site() / "Tervane.ini";
    // The queue directory gains a trailing backslash when it is stored.
    EXPECT_EQ(profile::getString(mainFile, "Directories", "LocalQ"), "D:\\Spool\\Local\\");
    EXPECT_EQ(profile::getString(mainFile, "LogWindow", "DefFontFace"), "Courier New");
}

// A public folder added with a submission address: Update carries the folders file, whose new
// section the site then holds, and the address in the server's settings.
TEST_F(EndToEnd, APublicFolderAddedReachesTheServer) {
    download();
    test::WhileModal<MyPropertySheet> folders([](MyPropertySheet& sheet) {
        // A folder name may hold a slash. Adding it puts the new folder among the folders, and its
        // description and submission address follow.
        test::retype(sheet, "FolderName", QStringLiteral("Support/Escalations"));
        test::clickButton(sheet, QStringLiteral("&Add"));
        test::retype(sheet, "Description", QStringLiteral("Escalated tickets"));
        test::retype(sheet, "SubmissionNew", QStringLiteral("escalate@example.test"));
        test::clickButton(sheet, QStringLiteral("Add addre&ss"));
        test::click(sheet, QDialogButtonBox::Ok);
    });
    ASSERT_TRUE(window().runCommand(cmd::PublicFolders));
    ASSERT_TRUE(folders.done());
    update();
    const fs::path site = sim.site();
    EXPECT_EQ(fileText(site / "PubFolders.dat"),
              fileText(findNoCase(window().workDir(), "PubFolders.dat")));
    // The new folder's section follows the site's existing sections in PubFolders.dat.
    EXPECT_EQ(profile::sectionNames(site / "PubFolders.dat"),
              (Lines{"Announcements", "Support", "Support/Escalations"}));
    EXPECT_EQ(profile::getString(site / "PubFolders.dat", "Support/Escalations", "Description"),
              "Escalated tickets");
    // The submission address becomes a key of the settings file's "Submission Addresses" section,
    // with the folder as its value.
    EXPECT_EQ(
        profile::getString(site / "Tervane.ini", "Submission Addresses", "escalate@example.test"),
        "Support/Escalations");
}

// Someone else changed the server since the download: the Update merges it in, and where both
// sides changed one key the administrator chooses side by side, or cancels and nothing moves.
TEST_F(EndToEnd, UpdateMergesTheServersChangesAndAsksAboutConflicts) {
    download();
    const fs::path server = sim.site() / "Tervane.ini";
    // The work directory's copy of the settings file, found regardless of case.
    const fs::path mine = findNoCase(window().workDir(), "Tervane.ini");
    // Writes different values of one [Disk] key on the server and in the work copy, so both sides
    // changed it. It also marks the work copy as changed, so Update has something to upload.
    auto both = [&](const char* key, const char* there, const char* here) {
        ASSERT_TRUE(profile::writeString(server, "Disk", key, there));
        ASSERT_TRUE(profile::writeString(mine, "Disk", key, here));
        window().setChangesNotUploaded(true);
    };
    both("SendWarningTo", "Night shift", "Day shift");
    // A key changed only on the server. It must merge in without a conflict row.
    ASSERT_TRUE(profile::writeString(server, "Disk", "LowDiskThreshold", "9"));

    const std::string before = fileText(mine);
    // Exactly one conflict row is expected. Column 1 names the key, 3 holds the local value and 4
    // the server's. Rejecting cancels the update.
    test::WhileModal<ConflictDialog> cancel([](ConflictDialog& dialog) {
        auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("conflicts"));
        ASSERT_EQ(table->rowCount(), 1);
        EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("[Disk] SendWarningTo"));
        EXPECT_EQ(table->item(0, 3)->text(), QStringLiteral("Day shift"));
        EXPECT_EQ(table->item(0, 4)->text(), QStringLiteral("Night shift"));
        dialog.reject();
    });
    const std::size_t sessions = ended.size();
    // Choice 0 answers the upload question, as update() does.
    prompter.choices = {0};
    ASSERT_TRUE(window().runCommand(cmd::Update));
    ASSERT_TRUE(waitUntil([&] { return ended.size() == sessions + 1; }));
    // A cancelled merge ends the update session as failed.
    EXPECT_EQ(ended.back(), std::make_pair(SessionMode::Update, false));
    // After the cancel the work copy is unchanged, even for the key only the server changed.
    EXPECT_EQ(fileText(mine), before);
    // The cache is cleared so that the server's file is read afresh, and it must keep its own
    // value.
    profile::clearCache();
    EXPECT_EQ(profile::getString(server, "Disk", "SendWarningTo"), "Night shift");

    // Keeps the server's side for every conflict, then accepts, so this update completes.
    test::WhileModal<ConflictDialog> keepServer([](ConflictDialog& dialog) {
        dialog.keepAll(merge::Side::Theirs);
        dialog.accept();
    });
    update();
    // Both files now hold the server's value for the conflicting key, and the server-only key
    // merged in.
    for (const fs::path& file : {server, mine}) {
        EXPECT_EQ(profile::getString(file, "Disk", "SendWarningTo"), "Night shift") << file;
        EXPECT_EQ(profile::getString(file, "Disk", "LowDiskThreshold"), "9") << file;
    }
}

}  // namespace
}  // namespace tv
