#pragma once
// The main window over the simulated server's site, in a fresh program home: where the tests
// that run commands through the window start.
#include "platform/profile.h"
#include "session/logon_info.h"
#include "session/program_libraries.h"
#include "shell/command_table.h"
#include "shell/pane_wnd.h"
#include "shell/startup.h"
#include "support/fixed_connect.h"
#include "support/qt_application.h"
#include "support/scripted_prompter.h"
#include "support/sim_site.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tv::test {

class MainWindowSite : public ::testing::Test {
  protected:
    // The window over a new home with the libraries loaded, not yet connected.
    void makeWindow() {
        ASSERT_TRUE(sim.made());
        home = sim.root() / "home";
        programDir = sim.root() / "program";
        std::filesystem::create_directories(home / "TVCFGWRK");
        std::filesystem::create_directories(programDir);
        libraries = std::make_unique<ProgramLibraries>(home, TV_BIN_DIR);
        ASSERT_EQ(libraries->user().load(), 0);
        ASSERT_EQ(libraries->list().load(), 0);
        settings = std::make_unique<ProgramSettings>(home / "TVCONFIG.INI");
        settings->setDownloadWarning(false);
        hosts = std::make_unique<HostBook>(home / "HOSTS.DAT");
        window = std::make_unique<PaneWnd>(
            ShellContext{home, programDir, *libraries, *settings, *hosts});
        window->setPrompter(prompter);
        window->setConnectDialog(connect);
        QObject::connect(window.get(), &PaneWnd::configurationReady, [this] { ++downloads; });
    }
    // Downloads as that logon; the session must end and load.
    void download(const std::string& logon = "admin", std::vector<std::string> faults = {}) {
        const int port = sim.serve(std::move(faults));
        ASSERT_NE(port, 0);
        connect.values = {"127.0.0.1", logon, "secret", std::to_string(port), "6.8.5"};
        const int before = downloads;
        ASSERT_TRUE(window->runCommand(cmd::Connect));
        ASSERT_TRUE(waitUntil([&] { return downloads > before; }));
    }
    // A window that runs these editors, over the administrator's download.
    void open(std::initializer_list<EditorRow> editors) {
        makeWindow();
        if (HasFatalFailure()) return;
        window->setEditors(std::span<const EditorRow>(editors.begin(), editors.size()));
        download();
    }
    void TearDown() override {
        window.reset();
        libraries.reset();
        profile::clearCache();
    }

    std::filesystem::path work(const std::string& name) const { return home / "TVCFGWRK" / name; }

    SimSite sim;
    std::filesystem::path home, programDir;
    std::unique_ptr<ProgramLibraries> libraries;
    std::unique_ptr<ProgramSettings> settings;
    std::unique_ptr<HostBook> hosts;
    ScriptedPrompter prompter;
    FixedConnect connect;
    std::unique_ptr<PaneWnd> window;
    int downloads = 0;
};

}  // namespace tv::test
