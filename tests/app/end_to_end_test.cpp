// The whole program against the simulated server: start-up, the connect dialog, the download,
// an editor, and the update that carries its change to the server.
#include <gtest/gtest.h>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/editor_table.h"
#include "editors/collection/retry_editor.h"
#include "platform/profile.h"
#include "shell/connect_dialog.h"
#include "shell/page_dialog.h"
#include "shell/pane_wnd.h"
#include "shell/startup.h"
#include "support/modal.h"
#include "support/qt_application.h"
#include "support/scripted_prompter.h"
#include "support/sim_site.h"
#include "support/wait_until.h"

namespace tv {
namespace {

using test::waitUntil;

void pressOk(QDialog& dialog) {
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

void setField(QWidget& dialog, const char* name, const QString& text) {
    auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
    ASSERT_NE(edit, nullptr) << name;
    edit->setText(text);
}

TEST(EndToEnd, ConnectDownloadEditRetrySettingsAndUpdateTheServer) {
    test::SimSite sim;
    ASSERT_TRUE(sim.made());
    const int port = sim.serve();
    ASSERT_NE(port, 0);
    ASSERT_EQ(profile::getString(sim.site() / "Tervane.ini", "Retry", "RetryInterval"), "30");

    test::ScriptedPrompter prompter;
    StartOptions options;
    options.home = (sim.root() / "home").string();
    options.moduleDir = TV_BIN_DIR;
    options.splash = false;
    auto program = Program::start(options, prompter);
    ASSERT_NE(program, nullptr);
    program->settings().setDownloadWarning(false);
    PaneWnd& window = program->window();
    window.setPrompter(prompter);
    window.setEditors(editorTable());
    window.show();
    std::vector<std::pair<SessionMode, bool>> ended;
    QObject::connect(&window, &PaneWnd::sessionEnded,
                     [&](SessionMode mode, bool ok) { ended.emplace_back(mode, ok); });
    bool ready = false;
    QObject::connect(&window, &PaneWnd::configurationReady, [&] { ready = true; });

    test::WhileModal<ConnectWindow> logon([&](ConnectWindow& dialog) {
        auto* host = dialog.findChild<QComboBox*>(QStringLiteral("host"));
        host->setEditText(QStringLiteral("127.0.0.1"));
        setField(dialog, "logon", QStringLiteral("admin"));
        setField(dialog, "password", QStringLiteral("secret"));
        setField(dialog, "port", QString::number(port));
        pressOk(dialog);
    });
    ASSERT_TRUE(window.runCommand(cmd::Connect));
    ASSERT_TRUE(logon.done());
    ASSERT_TRUE(waitUntil([&] { return ready; }));
    EXPECT_EQ(window.accessLevel(), AccessLevel::Administrator);
    EXPECT_TRUE(window.action(cmd::RetryQueue)->isEnabled());

    test::WhileModal<PageDialog> retry([&](PageDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Retry Configuration"));
        setField(dialog, "RetryInterval", QStringLiteral("45"));
        pressOk(dialog);
    });
    ASSERT_TRUE(window.runCommand(cmd::RetryQueue));
    ASSERT_TRUE(retry.done());
    EXPECT_TRUE(window.changesNotUploaded());

    prompter.answers = {true};
    ASSERT_TRUE(window.runCommand(cmd::Update));
    ASSERT_TRUE(waitUntil([&] { return ended.size() == 2; }));
    EXPECT_EQ(ended[1], std::make_pair(SessionMode::Update, true));
    EXPECT_EQ(prompter.shown.back().text, "Upload configuration changes now?");
    EXPECT_FALSE(window.changesNotUploaded());
    profile::clearCache();
    EXPECT_EQ(profile::getString(sim.site() / "Tervane.ini", "Retry", "RetryInterval"), "45");
}

}  // namespace
}  // namespace tv
