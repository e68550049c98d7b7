// The main window over a real download from the simulated server: command enabling, the
// after-download steps, switches, Reset, deletions, editors and external programs.
#include "shell/pane_wnd.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

#include <fstream>
#include <initializer_list>
#include <set>
#include <vector>

#include "platform/profile.h"
#include "session/config_wnd.h"
#include "session/program_libraries.h"
#include "session/session_failure.h"
#include "shell/log_pane.h"
#include "shell/progress_window.h"
#include "shell/startup.h"
#include "shell/tool_pane.h"
#include "shell/warning_dialog.h"
#include "store/settings.h"
#include "support/main_window_site.h"
#include "support/mnemonics.h"
#include "support/modal.h"
#include "support/qt_application.h"
#include "support/wait_until.h"

namespace tv {
namespace {

namespace fs = std::filesystem;
using test::waitUntil;

// Binary mode keeps "\r\n" as written. A file that cannot be opened yields an empty string,
// because the stream's buffer gives end-of-file at once.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Builds on the site's window, simulated server, scripted prompter, settings and host book, and
// adds helpers for running commands and reading the window's panes.
class MainWindowTest : public test::MainWindowSite {
  protected:
    void SetUp() override {
        makeWindow();
        // If makeWindow failed fatally there may be no window to connect to.
        if (HasFatalFailure()) return;
        // Records each session's success in the order sessions end; trigger and several tests wait
        // for this list to grow.
        QObject::connect(window.get(), &PaneWnd::sessionEnded,
                         [this](SessionMode, bool ok) { ended.push_back(ok); });
    }

    // Runs a session command through its menu entry and waits for the session's end.
    bool trigger(int command) {
        // The count is taken before the trigger, so a session that ended earlier is not taken for
        // this one.
        const std::size_t before = ended.size();
        window->action(command)->trigger();
        EXPECT_TRUE(waitUntil([&] { return ended.size() > before; }));
        // If the wait timed out with nothing recorded, this returns false instead of reading
        // back() of an empty list.
        return !ended.empty() && ended.back();
    }
    // Matches the event text in column 1 of the top-level log items exactly.
    bool logged(const std::string& text) const {
        const LogWindow& log = window->logWindow();
        for (int i = 0; i < log.topLevelItemCount(); ++i)
            if (log.topLevelItem(i)->text(1).toStdString() == text) return true;
        return false;
    }
    std::set<int> enabledActions() const {
        // Walks the whole command table, so every command is expected to have an action here.
        std::set<int> ids;
        for (const CommandDef& def : commandTable())
            if (window->action(def.id)->isEnabled()) ids.insert(def.id);
        return ids;
    }
    // Another main window over the same home, as at the next start of the program.
    std::unique_ptr<PaneWnd> reopened() {
        // Shares home, program directory, libraries, settings and hosts with the first window, so
        // it reads whatever that window saved on closing.
        return std::make_unique<PaneWnd>(
            ShellContext{home, programDir, *libraries, *settings, *hosts});
    }
    // The title as the window system shows it.
    QString shownTitle() const {
        // winId() creates the native window; until then windowHandle() returns null.
        window->winId();
        return window->windowHandle()->title();
    }
    std::vector<QString> loggedEvents() const {
        std::vector<QString> events;
        const LogWindow& log = window->logWindow();
        for (int i = 0; i < log.topLevelItemCount(); ++i)
            events.push_back(log.topLevelItem(i)->text(1));
        return events;
    }
    // Each opening of these commands' editors adds the command to `opened`.
    void recordEditors(std::initializer_list<int> commands, std::vector<int>& opened) {
        // Each editor returns false, as if closed without Ok, so opening it marks no changes.
        // `opened` is captured by reference and must outlive the window's use of these editors.
        for (int id : commands)
            window->setEditor(id, [&opened, id](EditorContext&) {
                opened.push_back(id);
                return false;
            });
    }
    // Shows the window and waits until it is active, so that Alt keys reach it: the download's
    // progress window may still hold the activation for a moment.
    bool showActive() {
        window->show();
        return waitUntil([&] {
            // Activation is asked for again on each poll, because the progress window may take it
            // back between polls.
            window->activateWindow();
            return QApplication::activeWindow() == window.get();
        });
    }
    void installContentFilter(int exitCode) {
        // A shell script standing in for the content filter: it writes its arguments to
        // cfilter.args under the simulated server's root and exits with the given code. owner_all
        // makes it executable.
        const fs::path program = programDir / "cfilter";
        std::ofstream(program) << "#!/bin/sh\necho \"$@\" > \""
                               << (sim.root() / "cfilter.args").string() << "\"\nexit " << exitCode
                               << "\n";
        fs::permissions(program, fs::perms::owner_all);
    }

    std::vector<bool> ended;
};

TEST_F(MainWindowTest, BeforeConnectOnlyConnectExitAboutAndWiredAlwaysEditorsAreEnabled) {
    // Before any download the title is the program's name alone.
    EXPECT_EQ(shownTitle(), QStringLiteral("TVConfig - Tervane Remote Configuration Client"));
    const std::set<int> frame{cmd::WindowCascade, cmd::WindowTileHorizontally,
                              cmd::WindowTileVertically};
    std::set<int> expected{cmd::Connect, cmd::Exit, cmd::AboutMaker, cmd::AboutProgram,
                           cmd::CheckServerChanges};
    expected.insert(frame.begin(), frame.end());
    // With the warning already on, the command that turns warnings back on stays disabled, so it
    // is absent from the expected set.
    settings->setDownloadWarning(true);  // as on a first start
    // An editor command has no action until its editor is given: PrimaryDomain is listed, Update
    // never is.
    const auto idle = window->commandsWithoutAction();
    EXPECT_NE(std::find(idle.begin(), idle.end(), cmd::PrimaryDomain), idle.end());
    EXPECT_EQ(std::find(idle.begin(), idle.end(), cmd::Update), idle.end());
    // Giving the editor creates the action, but it stays disabled before a download; the expected
    // set is unchanged.
    window->setEditor(cmd::PrimaryDomain, [](EditorContext&) { return false; });
    EXPECT_TRUE(window->hasAction(cmd::PrimaryDomain));
    EXPECT_EQ(enabledActions(), expected);
    // RetryQueue is enabled as soon as its editor exists, download or not.
    window->setEditor(cmd::RetryQueue, [](EditorContext&) { return false; });
    expected.insert(cmd::RetryQueue);
    EXPECT_EQ(enabledActions(), expected);
    for (int id : {cmd::ToggleSmtp, cmd::ToggleDomainFetch})
        EXPECT_FALSE(window->action(id)->isChecked());
}

TEST_F(MainWindowTest, ADownloadLoadsTheConfigurationAndFillsThePanes) {
    // The download brings this line into the log pane, where the time stamp before ": " lands in
    // column 0 and the rest in column 1.
    std::ofstream(sim.site() / "Tervane-all.log") << "2026-01-02 03:04:05: server started\r\n";
    download();
    EXPECT_TRUE(window->loaded());
    EXPECT_EQ(window->accessLevel(), AccessLevel::Administrator);
    EXPECT_FALSE(window->changesNotUploaded());
    // One download, one run of the connect dialog.
    EXPECT_EQ(connect.runs, 1);
    const std::set<int> on = enabledActions();
    for (int id : {cmd::Update, cmd::Reset, cmd::ToggleSmtp, cmd::ProcessQueues})
        EXPECT_TRUE(on.count(id)) << id;
    // Connect is off once a configuration is loaded; the other two need a selected item.
    for (int id : {cmd::Connect, cmd::DeleteList, cmd::EditGateway})  // nothing selected yet
        EXPECT_FALSE(on.count(id)) << id;
    // Switches as the download says: LDAP off, SMTP on.
    EXPECT_TRUE(window->action(cmd::ToggleSmtp)->isChecked());
    EXPECT_FALSE(window->action(cmd::ToggleLdap)->isChecked());

    QTreeWidget* tools = window->toolPane().toolsTree();
    ASSERT_GT(tools->topLevelItemCount(), 0);
    EXPECT_TRUE(tools->topLevelItem(0)->text(0).endsWith(QStringLiteral(" (Primary domain)")));
    // The stats tree has three top-level items after this download.
    EXPECT_EQ(window->toolPane().statsTree()->topLevelItemCount(), 3);

    const LogWindow& log = window->logWindow();
    bool serverLine = false, connected = false;
    for (int i = 0; i < log.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = log.topLevelItem(i);
        serverLine |= item->text(0) == "2026-01-02 03:04:05" && item->text(1) == "server started";
        connected |= item->text(1) == "Socket connection established...";
    }
    EXPECT_TRUE(serverLine);
    EXPECT_TRUE(connected);
}

TEST_F(MainWindowTest, TheDownloadWarningNamesTheHostAndItsCheckBoxSwitchesItOff) {
    settings->setDownloadWarning(true);
    QString shown;
    // Reads the warning's first label, ticks its check box and accepts. The check box turns the
    // download warning off in the settings.
    test::WhileModal<WarningDialog> answer([&](WarningDialog& warning) {
        shown = warning.findChildren<QLabel*>().front()->text();
        warning.findChild<QCheckBox*>()->setChecked(true);
        warning.accept();
    });
    download();
    EXPECT_TRUE(shown.startsWith(
        QStringLiteral("You have downloaded configuration information from 127.0.0.1.  Remember")));
    EXPECT_FALSE(settings->downloadWarning());
    // Once the warning is off, its command becomes available and triggering it turns the setting
    // back on.
    EXPECT_TRUE(window->action(cmd::EnableWarnings)->isEnabled());
    window->action(cmd::EnableWarnings)->trigger();
    EXPECT_TRUE(settings->downloadWarning());
}

TEST_F(MainWindowTest, ASwitchTurnsOverOnlyWhenItsSessionSucceeds) {
    download();
    // SMTP comes on from the download, so a successful session turns it off. Both the server's
    // Tervane.ini and the work copy then say "No".
    ASSERT_TRUE(trigger(cmd::ToggleSmtp));
    EXPECT_FALSE(window->action(cmd::ToggleSmtp)->isChecked());
    EXPECT_TRUE(logged("SMTP server(s) switched off on 127.0.0.1"));
    EXPECT_EQ(profile::getString(sim.site() / "Tervane.ini", "Transfer", "EnableSmtpServer"), "No");
    EXPECT_EQ(profile::getString(work("Tervane.ini"), "Transfer", "EnableSmtpServer"), "No");

    // The domain fetch starts off and turns on; this switch is written to the work
    // DomainFetch.ini.
    ASSERT_TRUE(trigger(cmd::ToggleDomainFetch));
    EXPECT_TRUE(window->action(cmd::ToggleDomainFetch)->isChecked());
    EXPECT_EQ(profile::getString(work("DomainFetch.ini"), "DomainFetch", "UseDomainFetch"), "Yes");
}

TEST_F(MainWindowTest, ASwitchWhoseSessionFailsKeepsItsCheckMark) {
    download("admin", {"--once"});  // the server is gone after the download
    // POP is on after the download; with no server left the session fails.
    ASSERT_TRUE(window->action(cmd::TogglePop)->isChecked());
    EXPECT_FALSE(trigger(cmd::TogglePop));
    EXPECT_TRUE(window->action(cmd::TogglePop)->isChecked());
    // Both the menu's check mark and the window's switch state keep the old value, and no
    // switch-off line is logged.
    EXPECT_TRUE(window->serverSwitches()[ServerSwitch::Pop]);
    EXPECT_FALSE(logged("POP server(s) switched off on 127.0.0.1"));
}

// Each failed session says once what failed and what became of the changes; a session the user
// stopped (Cancel, Escape) says nothing more and keeps the changes.
TEST_F(MainWindowTest, AFailedSessionShowsOneMessageAndACancelledOneNone) {
    download("admin", {"--once"});
    ASSERT_FALSE(trigger(cmd::TogglePop));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].caption, kCaptionError);
    // The message is built from the session's mode, the host and the failure the session recorded.
    const std::string refused = window->session()->failure();
    EXPECT_EQ(prompter.shown[0].text,
              failedSessionText(SessionMode::TogglePop, "127.0.0.1", refused));
    EXPECT_TRUE(prompter.shown[0].text.ends_with("\r\n\r\nNothing was uploaded."));

    // With changes pending, choice 0 answers the Update question with its first button.
    window->setChangesNotUploaded(true);
    prompter.choices = {0};
    ASSERT_FALSE(trigger(cmd::Update));
    // The earlier failure is still at index 0, so the question is at 1 and the new failure at 2.
    ASSERT_EQ(prompter.shown.size(), 3u);  // the question, then the failure
    EXPECT_TRUE(prompter.shown[2].text.starts_with("The update of 127.0.0.1 failed: "));
    EXPECT_TRUE(prompter.shown[2].text.ends_with("They are kept for the next Update."));

    // Runs once with the Cancel button and once with Escape. Each round uses a fresh server that
    // stalls at "setf", and the work HOST.INI is pointed at its port.
    for (const bool escape : {false, true}) {
        // serve() gives 0 when no server could be started.
        const int port = sim.serve({"--stall-at", "setf"});
        ASSERT_NE(port, 0);
        profile::writeString(work("HOST.INI"), "ThisSession", "Port", std::to_string(port));
        prompter.shown.clear();
        prompter.choices = {0};
        const std::size_t before = ended.size();
        window->action(cmd::Update)->trigger();
        // Waits until the session is waiting for the server to accept the upload, while the
        // progress window can still be cancelled.
        ASSERT_TRUE(waitUntil([&] {
            return window->session() && window->session()->replyState() ==
                                            ConfigWnd::ReplyState::AwaitingUploadAcceptance;
        }));
        auto* progress = window->findChild<ProgressWindow*>();
        ASSERT_TRUE(progress && progress->isVisible());
        if (escape) {
            QTest::keyClick(progress, Qt::Key_Escape);
        } else {
            auto* cancel = progress->findChild<QPushButton*>(QStringLiteral("CancelButton"));
            ASSERT_TRUE(cancel && cancel->isVisible());
            QTest::mouseClick(cancel, Qt::LeftButton);
        }
        ASSERT_TRUE(waitUntil([&] { return ended.size() > before; }));
        EXPECT_FALSE(ended.back());
        EXPECT_TRUE(window->session()->cancelled());
        // A cancel adds no failure message: only the Update question was shown this round.
        EXPECT_EQ(prompter.shown.size(), 1u) << "only the Update question";
        EXPECT_TRUE(window->changesNotUploaded());
        // The progress window may be hidden or destroyed; either way it must no longer be visible.
        EXPECT_TRUE(waitUntil([&] {
            auto* left = window->findChild<ProgressWindow*>();
            return !left || !left->isVisible();
        })) << "the progress window is gone";
    }
}

TEST_F(MainWindowTest, AnUninstalledServerCannotBeSwitched) {
    // Marking LDAP as not installed on the server disables its switch: the action is off, and
    // running the command is refused. The antivirus switch is unaffected.
    profile::writeString(sim.site() / "Tervane.ini", "Transfer", "LDAPServerInstalled", "No");
    download();
    EXPECT_FALSE(window->action(cmd::ToggleLdap)->isEnabled());
    EXPECT_FALSE(window->runCommand(cmd::ToggleLdap));
    EXPECT_TRUE(window->action(cmd::ToggleAntivirus)->isEnabled());
}

TEST_F(MainWindowTest, ResetAsksOnlyWhenChangesWereNotUploaded) {
    download();
    // Without pending changes Reset asks nothing. It unloads the configuration, drops the access
    // level, clears the switches, empties TVCFGWRK and the tools tree, and re-enables Connect.
    ASSERT_TRUE(window->runCommand(cmd::Reset));
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_FALSE(window->loaded());
    EXPECT_EQ(window->accessLevel(), AccessLevel::None);
    EXPECT_FALSE(window->action(cmd::ToggleSmtp)->isChecked());
    EXPECT_TRUE(fs::is_empty(home / "TVCFGWRK"));
    EXPECT_EQ(window->toolPane().toolsTree()->topLevelItemCount(), 0);
    EXPECT_TRUE(window->action(cmd::Connect)->isEnabled());

    download();
    window->setChangesNotUploaded(true);
    // Answering no keeps everything loaded; the yes below resets and clears the pending flag.
    prompter.answers = {false};
    ASSERT_TRUE(window->runCommand(cmd::Reset));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].caption, kCaptionQuestion);
    EXPECT_EQ(prompter.shown[0].text,
              "You may have made changes during this session that have not yet been uploaded to "
              "the remote host.\r\n\r\nResetting now could result in the loss of those changes."
              "\r\n\r\nAre you sure you want to reset now?");
    EXPECT_TRUE(window->loaded());
    prompter.answers = {true};
    window->runCommand(cmd::Reset);
    EXPECT_FALSE(window->loaded());
    EXPECT_FALSE(window->changesNotUploaded());
}

// Reset goes back to the libraries of start-up, so the editors that need no download still
// write the work directory.
TEST_F(MainWindowTest, AfterResetTheEditorsThatNeedNoDownloadStillWrite) {
    bool written = false;
    // Writes a retry setting through the store the window passes to the editor, and reports Ok
    // only if the write succeeded.
    window->setEditor(cmd::RetryQueue, [&](EditorContext& c) {
        written = Settings(c.store).set(Setting::RetryDaysToRetry, "9");
        return written;
    });
    download();
    ASSERT_TRUE(window->runCommand(cmd::Reset));
    ASSERT_TRUE(window->runCommand(cmd::RetryQueue));
    EXPECT_TRUE(written);
    // Drops what profile has cached, so the value below is read from the file again.
    profile::clearCache();
    EXPECT_EQ(profile::getString(work("Tervane.ini"), "Retry", "DaysToRetry"), "9");
    // Reset left the start-up libraries loaded, which is what let the editor write.
    EXPECT_TRUE(libraries->list().isLoaded());
    EXPECT_TRUE(prompter.shown.empty());
}

// A command or a switch sends no edited files: exit and Reset still ask about them.
TEST_F(MainWindowTest, CommandAndSwitchSessionsLeaveTheChangesUnsent) {
    download();
    window->setChangesNotUploaded(true);
    // Neither a command session nor a switch session sends the edited files, so the flag survives
    // both and Reset asks.
    ASSERT_TRUE(trigger(cmd::ProcessQueues));
    ASSERT_TRUE(trigger(cmd::ToggleSmtp));
    EXPECT_TRUE(window->changesNotUploaded());
    prompter.answers = {false};
    ASSERT_TRUE(window->runCommand(cmd::Reset));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, PaneWnd::kResetQuestion);
    EXPECT_TRUE(window->loaded());
}

// Whether an update first merges the server's changes is a program setting: on until the
// administrator turns it off, and shown as a check mark.
TEST_F(MainWindowTest, TheCheckOfTheServersChangesIsAProgramSettingWithACheckMark) {
    QAction* check = window->action(cmd::CheckServerChanges);
    ASSERT_TRUE(check && check->isCheckable());
    // On by default; each trigger flips the check mark and the setting together, off and then on
    // again.
    EXPECT_TRUE(check->isChecked());
    for (const bool on : {false, true}) {
        check->trigger();
        EXPECT_EQ(settings->checkServerChanges(), on);
        EXPECT_EQ(check->isChecked(), on);
    }
}

TEST_F(MainWindowTest, UpdateAsksFirstAndNoStartsNothing) {
    download();
    // Choice 1 is "&No": no session starts, and the window's session keeps its Gather mode.
    prompter.choices = {1};
    const std::size_t sessions = ended.size();
    ASSERT_TRUE(window->runCommand(cmd::Update));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Upload configuration changes now?");
    EXPECT_EQ(prompter.offered, (std::vector<std::string>{"&Yes", "&No", "&Review changes..."}));
    EXPECT_EQ(ended.size(), sessions);
    EXPECT_EQ(window->session()->mode(), SessionMode::Gather);
}

TEST_F(MainWindowTest, DeletionsAskAndRemoveTheSelectedItem) {
    download();
    ToolPane& tools = window->toolPane();
    // Selects the gateway in the tools tree under the command that edits it, which enables
    // deleting it.
    ASSERT_TRUE(tools.select("partner.example.com", cmd::EditGateway));
    EXPECT_TRUE(window->action(cmd::DeleteGateway)->isEnabled());
    prompter.answers = {true};
    // A yes removes the gateway's section from the work Gateways.dat, marks changes and drops the
    // tree item.
    ASSERT_TRUE(window->runCommand(cmd::DeleteGateway));
    EXPECT_EQ(prompter.shown.back().text, "partner.example.com\r\n\r\nDelete this gateway?");
    EXPECT_FALSE(profile::sectionExists(work("Gateways.dat"), "partner.example.com"));
    EXPECT_TRUE(window->changesNotUploaded());
    EXPECT_FALSE(tools.select("partner.example.com", cmd::EditGateway));

    ASSERT_TRUE(tools.select("Public", cmd::EditCatalog));
    // The PUBLIC catalog is refused with an information message, and its file stays.
    window->runCommand(cmd::DeleteCatalog);
    EXPECT_EQ(prompter.shown.back().caption, kCaptionInformation);
    EXPECT_EQ(prompter.shown.back().text,
              "You can't delete the PUBLIC catalog.  You can empty it of files but you can't "
              "delete it.");
    EXPECT_TRUE(fs::exists(work("Public.cat")));

    ASSERT_TRUE(tools.select("Everyone@example.test", cmd::EditList));
    // The Everyone list is refused as a group. The announce list is kept on a no and its file
    // removed on a yes.
    window->runCommand(cmd::DeleteList);
    EXPECT_EQ(prompter.shown.back().text,
              "You can't delete this group.\r\n\r\nClick 'Ok' to continue");
    ASSERT_TRUE(tools.select("announce@example.test", cmd::EditList));
    prompter.answers = {false};
    window->runCommand(cmd::DeleteList);
    EXPECT_EQ(prompter.shown.back().text, "announce@example.test\r\n\r\nDelete this mailing list?");
    EXPECT_TRUE(fs::exists(work("announce@example.test.grp")));
    prompter.answers = {true};
    window->runCommand(cmd::DeleteList);
    EXPECT_FALSE(fs::exists(work("announce@example.test.grp")));
}

TEST_F(MainWindowTest, EditorsMarkChangesOnlyWhenClosedWithOk) {
    bool answer = false;
    std::string selection;
    for (int id : {cmd::AccountManager, cmd::PrimaryDomain})
        window->setEditor(id, [&](EditorContext& c) {
            selection = c.selection;
            return answer;
        });
    // The "super" logon enables the account manager but not the primary domain. A disabled command
    // is refused when run directly too.
    download("super");
    EXPECT_TRUE(window->action(cmd::AccountManager)->isEnabled());
    EXPECT_FALSE(window->action(cmd::PrimaryDomain)->isEnabled());
    EXPECT_FALSE(window->runCommand(cmd::PrimaryDomain));

    // An editor returning false leaves the flag clear; returning true sets it.
    window->runCommand(cmd::AccountManager);
    EXPECT_FALSE(window->changesNotUploaded());
    answer = true;
    window->runCommand(cmd::AccountManager);
    EXPECT_TRUE(window->changesNotUploaded());
}

// The account manager's buttons run other commands by the menu's path: their rules hold, and an
// editor they open marks its own changes.
TEST_F(MainWindowTest, AnEditorRunsOtherCommandsAsTheMenuDoes) {
    std::vector<bool> ran;
    window->setEditor(cmd::AccountManager, [&](EditorContext& c) {
        // Commands run from inside an editor keep the menu's rules: the defaults are refused for
        // this logon, and NewAccount runs.
        ran = {c.commands->runCommand(cmd::NewAccountDefaults),
               c.commands->runCommand(cmd::NewAccount)};
        return false;
    });
    int created = 0;
    // Returns true on its first run, so it marks changes even though the account manager itself
    // returns false.
    window->setEditor(cmd::NewAccount, [&](EditorContext&) { return ++created > 0; });
    window->setEditor(cmd::NewAccountDefaults, [](EditorContext&) { return true; });
    download("super");
    ASSERT_TRUE(window->runCommand(cmd::AccountManager));
    EXPECT_EQ(ran, (std::vector<bool>{false, true}));  // the defaults are the administrator's
    EXPECT_EQ(created, 1);
    EXPECT_TRUE(window->changesNotUploaded());
}

TEST_F(MainWindowTest, TheAccountsItemOpensTheManagerOnItsDomain) {
    std::string domain;
    window->setEditor(cmd::AccountManager, [&](EditorContext& c) {
        // The domain reaches the editor through the store's AccountManager section.
        domain = c.store.getString("AccountManager", "Domain", "", 255, 0);
        return false;
    });
    download();
    QTreeWidget* tree = window->toolPane().toolsTree();
    const auto items =
        tree->findItems(QStringLiteral("Accounts"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(items.size(), 1);
    // Emits the activation directly, as a double click or Enter on the item would.
    emit tree->itemActivated(items.front(), 0);
    EXPECT_EQ(domain, "example.test");
}

// Leaving with changes not uploaded: stay (Cancel or the close box), leave them, or upload them
// first and close once the update went through.
TEST_F(MainWindowTest, ExitOffersToUploadTheChangesFirst) {
    download();
    window->show();
    window->setChangesNotUploaded(true);
    // -1 (the close box) and 2 (Cancel) both keep the window open; 1 quits without uploading.
    for (const int stay : {-1, 2}) {
        prompter.choices = {stay};
        window->runCommand(cmd::Exit);
        EXPECT_TRUE(window->isVisible()) << stay;
    }
    EXPECT_EQ(prompter.shown.back().text, std::string(PaneWnd::kExitQuestion) + " (127.0.0.1)");
    EXPECT_EQ(prompter.offered,
              (std::vector<std::string>{"&Upload now", "&Quit without uploading", "Cancel"}));
    prompter.choices = {1};
    window->runCommand(cmd::Exit);
    EXPECT_FALSE(window->isVisible());

    window->show();
    window->setChangesNotUploaded(true);
    const std::size_t sessions = ended.size();
    prompter.choices = {0};
    // Choice 0 uploads first, so close() returns with the window still shown. It hides only after
    // the update session has ended well and cleared the flag.
    window->close();
    EXPECT_TRUE(window->isVisible()) << "closes only once the update went through";
    ASSERT_TRUE(waitUntil([&] { return ended.size() > sessions; }));
    EXPECT_TRUE(ended.back());
    EXPECT_FALSE(window->changesNotUploaded());
    EXPECT_TRUE(waitUntil([&] { return !window->isVisible(); }));
}

TEST_F(MainWindowTest, TheContentFilterRunsWithItsSettingsFileAndANonZeroExitMarksChanges) {
    download();
    // Disabled while the program directory holds no cfilter.
    EXPECT_FALSE(window->action(cmd::ContentFilter)->isEnabled());
    installContentFilter(3);
    ASSERT_TRUE(window->runCommand(cmd::ContentFilter));
    const std::string args = readFile(sim.root() / "cfilter.args");
    // The filter gets the work CFilter.ini path first, then " /M:".
    EXPECT_TRUE(args.starts_with(work("CFilter.ini").string() + " /M:")) << args;
    // Exit code 3 counts as changes made; exit code 0 below leaves the flag clear.
    EXPECT_TRUE(window->changesNotUploaded());

    window->setChangesNotUploaded(false);
    installContentFilter(0);
    ASSERT_TRUE(window->runCommand(cmd::ContentFilter));
    EXPECT_FALSE(window->changesNotUploaded());
}

TEST_F(MainWindowTest, AntivirusSettingsReportAProgramThatFails) {
    download();
    installContentFilter(0);
    // The same program runs with "/a /M:" first and the settings file last. Exit 0 shows nothing.
    ASSERT_TRUE(window->runCommand(cmd::AntivirusSettings));
    EXPECT_TRUE(prompter.shown.empty());
    const std::string args = readFile(sim.root() / "cfilter.args");
    EXPECT_TRUE(args.starts_with("/a /M:")) << args;
    EXPECT_TRUE(args.ends_with(work("CFilter.ini").string() + "\n")) << args;

    // Here a non-zero exit is a failure and shows one message, where for the content filter it
    // only marked changes.
    installContentFilter(1);
    window->runCommand(cmd::AntivirusSettings);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text,
              "External program could not be executed.  This could be because of invalid account "
              "information specified in the System Service | Network Resource Access dialog.");
}

// Within the window (menu bar titles and Alt accelerators) and within each menu, the context
// menus of the panes included, every Alt letter leads to one place.
TEST_F(MainWindowTest, EveryMenuAndTheWindowGiveEachAltLetterOnce) {
    download();
    window->show();
    // Covers the menu bar titles and the window's Alt accelerators together.
    EXPECT_EQ(test::windowMnemonicClashes(*window), std::vector<std::string>{});
    int menus = 0;
    for (const QAction* title : window->menuBar()->actions()) {
        ASSERT_NE(title->menu(), nullptr);
        EXPECT_EQ(test::menuMnemonicClashes(*title->menu()), std::vector<std::string>{})
            << title->text().toStdString();
        ++menus;
    }
    // Every menu bar title has a menu, and their count matches the menu table, so no menu is left
    // unchecked.
    EXPECT_EQ(menus, static_cast<int>(menuTable().size()));
    QTreeWidget* trees[] = {window->toolPane().toolsTree(), window->toolPane().statsTree(),
                            &window->logWindow()};
    for (QTreeWidget* tree : trees) {
        // Each tree's first item is made current and its context menu asked for at its centre, so
        // the popup is the one for a selected item; every tree must have a first item after the
        // download.
        tree->setCurrentItem(tree->topLevelItem(0));
        bool opened = false;
        test::WhileModal<QMenu> popup([&](QMenu& menu) {
            opened = true;
            EXPECT_EQ(test::menuMnemonicClashes(menu), std::vector<std::string>{});
            menu.close();
        });
        const QRect first = tree->visualItemRect(tree->topLevelItem(0));
        emit tree->customContextMenuRequested(first.center());
        EXPECT_TRUE(opened) << tree->objectName().toStdString();
    }
}

// The log pane follows its settings as an editor left them: fewer lines kept take effect at once.
TEST_F(MainWindowTest, TheLogPaneFollowsItsSettingsAfterAnEditorsOk) {
    window->setEditor(cmd::MiscOptions, [](EditorContext& context) {
        // Returns the result of setting the log line limit to 2, so Ok is reported only if that
        // write succeeded.
        return Settings(context.store).set(Setting::SpecialMaxRouterLines, "2");
    });
    download();
    ASSERT_GT(window->logWindow().topLevelItemCount(), 2);
    ASSERT_TRUE(window->runCommand(cmd::MiscOptions));
    // The log is trimmed at once from more than two lines to exactly two.
    EXPECT_EQ(window->logWindow().topLevelItemCount(), 2);
}

// "&Properties..." of a tree item is offered only while the window would run its command: an
// item whose editor the window was not given offers it disabled.
TEST_F(MainWindowTest, PropertiesIsOfferedOnlyForACommandTheWindowWouldRun) {
    std::vector<int> opened;
    // Only Secondary domains gets an editor, so only its Properties entry, the popup's first
    // action, is enabled.
    recordEditors({cmd::SecondaryDomains}, opened);
    download();
    window->show();
    QTreeWidget* tree = window->toolPane().toolsTree();
    for (const auto& [text, offered] :
         {std::pair{"Secondary domains", true}, std::pair{"Spam blocker", false}}) {
        const auto items = tree->findItems(QString::fromLatin1(text), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << text;
        bool shown = false;
        test::WhileModal<QMenu> popup([&](QMenu& menu) {
            shown = true;
            EXPECT_EQ(menu.actions().front()->isEnabled(), offered) << text;
            menu.close();
        });
        emit tree->customContextMenuRequested(tree->visualItemRect(items.front()).center());
        EXPECT_TRUE(shown) << text;
    }
    // Each popup is closed without choosing, so no editor opens.
    EXPECT_TRUE(opened.empty());
}

// The retry settings from the Settings menu by its letters, from their accelerator and from the
// "Retry queue" line of the "Stats" tree by mouse and by Enter; the queue settings from the
// "Queued mail" node.
TEST_F(MainWindowTest, TheRetryAndQueueSettingsAreReachedByKeysAndMouse) {
    std::vector<int> opened;
    recordEditors({cmd::RetryQueue, cmd::Queues}, opened);
    download();
    ASSERT_TRUE(showActive());

    window->toolPane().toolsTree()->setFocus();
    // Alt+T opens the Settings menu as a popup; T inside it picks the retry settings.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);  // "Se&ttings"
    QMenu* settingsMenu = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        settingsMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return settingsMenu != nullptr;
    }));
    QTest::keyClick(settingsMenu, Qt::Key_T);  // "Re&try settings..."
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 1; }));

    // The Ctrl+F7 accelerator opens the same editor and is checked without waiting.
    QTest::keyClick(window.get(), Qt::Key_F7, Qt::ControlModifier);
    EXPECT_EQ(opened.size(), 2u);

    ToolPane& pane = window->toolPane();
    pane.setCurrentWidget(pane.statsTree());
    QTreeWidget* stats = pane.statsTree();
    const auto items = [&](const char* text) {
        return stats->findItems(QString::fromLatin1(text),
                                Qt::MatchStartsWith | Qt::MatchRecursive);
    };
    ASSERT_EQ(items("Retry queue: ").size(), 1);
    QTreeWidgetItem* retry = items("Retry queue: ").front();
    stats->scrollToItem(retry);
    QCoreApplication::processEvents();  // the tab just shown lays out its rows
    const QPoint onRetry = stats->visualItemRect(retry).center();
    // A double click as the mouse makes it: a click, then the press that Qt reports as double.
    QTest::mouseClick(stats->viewport(), Qt::LeftButton, {}, onRetry);
    // The click opens nothing and the double click opens the editor once, so mouse and Enter add
    // two more RetryQueue entries, making four with the menu and the accelerator.
    QTest::mouseDClick(stats->viewport(), Qt::LeftButton, {}, onRetry);
    stats->setFocus();
    stats->setCurrentItem(retry);
    QTest::keyClick(stats, Qt::Key_Return);
    ASSERT_EQ(items("Queued mail").size(), 1);
    stats->setCurrentItem(items("Queued mail").front());
    QTest::keyClick(stats, Qt::Key_Return);
    // A line that carries no command opens nothing.
    stats->setCurrentItem(items("Bad queue: ").front());
    // Enter on "Bad queue" opens nothing, so Queues from "Queued mail" is the last entry.
    QTest::keyClick(stats, Qt::Key_Return);
    EXPECT_EQ(opened, (std::vector<int>{cmd::RetryQueue, cmd::RetryQueue, cmd::RetryQueue,
                                        cmd::RetryQueue, cmd::Queues}));
}

// Alt+S is the accelerator of the SMTP authentication page, not a menu title's letter: it opens
// that page's command and no menu.
TEST_F(MainWindowTest, AltSOpensTheSmtpAuthenticationPage) {
    std::vector<int> opened;
    recordEditors({cmd::SecurityShield, cmd::SecurityAuth, cmd::SecurityPopBeforeSmtp}, opened);
    download();
    ASSERT_TRUE(showActive());

    window->toolPane().toolsTree()->setFocus();
    // Alt+S is pressed with the tools tree focused. Only SecurityAuth opens, and no popup menu is
    // left active.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return !opened.empty(); }));
    EXPECT_EQ(opened, std::vector<int>{cmd::SecurityAuth});
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// A download refused at PASS leaves the host's entry as it was but for the password, which the
// next connect dialog no longer offers.
TEST_F(MainWindowTest, APasswordTheServerRefusedIsNotOfferedAgain) {
    // Uses the real connect dialog in place of the scripted one.
    window->setConnectDialog(window->connectWindow());
    const int port = sim.serve();
    ASSERT_NE(port, 0);
    // The host is remembered with a password the server refuses; Return accepts the dialog as
    // filled.
    hosts->remember("127.0.0.1", {"admin", "wrong", std::to_string(port), "6.8.5", "lab"});
    settings->setRemoteHost("127.0.0.1");
    {
        test::WhileModal<ConnectWindow> confirm(
            [](ConnectWindow& dialog) { QTest::keyClick(&dialog, Qt::Key_Return); });
        ASSERT_TRUE(window->runCommand(cmd::Connect));
        ASSERT_TRUE(waitUntil([&] { return !ended.empty(); }));
    }
    EXPECT_FALSE(ended.back());
    // The refused download clears the password but keeps the logon, port and notes.
    const HostEntry after = hosts->entry("127.0.0.1");
    EXPECT_EQ(after.password, "");
    EXPECT_EQ(after.logon, "admin");
    EXPECT_EQ(after.port, std::to_string(port));
    EXPECT_EQ(after.notes, "lab");

    QString offered = QStringLiteral("not opened");
    test::WhileModal<ConnectWindow> look([&](ConnectWindow& dialog) {
        offered = dialog.findChild<QLineEdit*>(QStringLiteral("password"))->text();
        dialog.reject();
    });
    // The next connect dialog opens with an empty password field.
    window->runCommand(cmd::Connect);
    EXPECT_EQ(offered, QString());
}

TEST_F(MainWindowTest, AddedAccountsRegenerateTheEveryoneList) {
    download();
    // The Everyone list is removed first, so any file found afterwards was written by
    // accountsAdded.
    fs::remove(work("Everyone@example.test.grp"));
    window->accountsAdded("example.test");
    const std::string text = readFile(work("Everyone@example.test.grp"));
    // The list is written anew with a subscription header line and a blank line.
    EXPECT_TRUE(text.starts_with("; Subscribe = Y\r\n")) << text;
    EXPECT_NE(text.find("\r\n\r\n"), std::string::npos);
}

TEST_F(MainWindowTest, TheTitleNamesTheHostAndMarksChangesNotUploaded) {
    const QString program = QString::fromLatin1(PaneWnd::kTitle);
    EXPECT_EQ(shownTitle(), program);
    download();
    // A loaded host names itself before the program's name, and pending changes add "*" after the
    // host and set the window's modified state.
    EXPECT_EQ(shownTitle(), QStringLiteral("127.0.0.1 - ") + program);
    window->setChangesNotUploaded(true);
    EXPECT_EQ(shownTitle(), QStringLiteral("127.0.0.1* - ") + program);
    EXPECT_TRUE(window->isWindowModified());
    prompter.answers = {true};
    // A yes to the Reset question brings back the program's name alone.
    ASSERT_TRUE(window->runCommand(cmd::Reset));
    EXPECT_EQ(shownTitle(), program);
}

// A connect dialog cancelled (as the one that opens at start-up may be) starts no session and
// logs nothing; each session logs the line once, first.
TEST_F(MainWindowTest, EachSessionLogsTheNetworkLayerOnceAtItsStart) {
    const QString initialized = QStringLiteral("Network layer initialized.");
    // A cancelled connect dialog starts no session, so the log stays empty.
    connect.cancel = true;
    ASSERT_TRUE(window->runCommand(cmd::Connect));
    EXPECT_TRUE(loggedEvents().empty());
    connect.cancel = false;
    download();
    ASSERT_TRUE(trigger(cmd::ProcessQueues));
    const std::vector<QString> events = loggedEvents();
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i] == initialized) at.push_back(i);
    // Two sessions, download and ProcessQueues, give exactly two lines. The first is the very
    // first log entry, and each is followed by the connection attempt.
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(at[0], 0u);
    for (std::size_t i : at) {
        ASSERT_LT(i + 1, events.size());
        EXPECT_TRUE(events[i + 1].startsWith(QStringLiteral("Attempting TCP connection to ")))
            << events[i + 1].toStdString();
    }
}

// The window opens inside the screen and, from then on, where and how it was closed.
TEST_F(MainWindowTest, OpensInsideTheScreenThenWhereItWasClosed) {
    const QRect screen = window->screen()->availableGeometry();
    window->show();
    // The first show fits inside the screen's available area.
    EXPECT_TRUE(screen.contains(window->geometry()));
    const QRect left(screen.x() + 30, screen.y() + 20, screen.width() / 2, screen.height() / 2);
    window->setGeometry(left);
    auto* panes = window->findChild<QSplitter*>();
    panes->setOrientation(Qt::Vertical);
    // A vertical splitter at a quarter and three quarters of its height; the sizes are read back
    // because the splitter may adjust what was set.
    panes->setSizes({panes->height() / 4, panes->height() * 3 / 4});
    const QList<int> sizes = panes->sizes();
    // Exit saves the placement that the reopened window reads.
    ASSERT_TRUE(window->runCommand(cmd::Exit));
    ASSERT_FALSE(window->isVisible());

    auto next = reopened();
    next->show();
    EXPECT_EQ(next->geometry(), left);
    auto* nextPanes = next->findChild<QSplitter*>();
    EXPECT_EQ(nextPanes->orientation(), Qt::Vertical);
    EXPECT_EQ(nextPanes->sizes(), sizes);
}

// Kept on a larger screen, or at a smaller scale, the window still fits this one.
TEST_F(MainWindowTest, AKeptPlacementLargerThanTheScreenIsFittedToIt) {
    const QRect screen = window->screen()->availableGeometry();
    // The kept rectangle starts 40 pixels left of the screen, is twice its width and 300 pixels
    // taller.
    ASSERT_TRUE(writeMainPlacement(
        registryFile(home), kWindowPlacementKey,
        {QRect(screen.x() - 40, screen.y() + 10, screen.width() * 2, screen.height() + 300),
         true,
         Qt::Horizontal,
         {100, 200}}));
    auto next = reopened();
    next->show();
    // The reopened window comes up maximized, with its normal geometry fitted to exactly the
    // available area.
    EXPECT_TRUE(next->isMaximized());
    EXPECT_EQ(next->normalGeometry(), screen);
}

}  // namespace
}  // namespace tv
