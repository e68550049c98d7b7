// The catalog commands of the main window over a download from the simulated server: a new
// catalog, editing one, deleting one after the question, and "Public" kept.
#include "editors/catalogs/catalog_editor.h"

#include "common/atomic_file.h"
#include "platform/profile.h"
#include "session/program_libraries.h"
#include "shell/command_table.h"
#include "shell/page_dialog.h"
#include "shell/pane_wnd.h"
#include "shell/startup.h"
#include "shell/tool_pane.h"
#include "support/entry_clicks.h"
#include "support/fixed_connect.h"
#include "support/modal.h"
#include "support/qt_application.h"
#include "support/scripted_prompter.h"
#include "support/sheet_clicks.h"
#include "support/sim_site.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace tv {
namespace {

namespace fs = std::filesystem;

// Drives the catalog commands through a PaneWnd connected to the simulated server. SetUp builds a
// home tree, loads the user and list libraries, answers the connect dialog with fixed values and
// waits for the first configurationReady signal, so each test starts on a downloaded
// configuration. run() sets up a handler for the modal PageDialog, runs one command and returns
// whether the command reported a change. Catalog files are read back from the TVCFGWRK work
// directory. The scripted prompter records each message shown and supplies yes/no answers in the
// order given.
class CatalogEditorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sim.made());
        const fs::path home = sim.root() / "home";
        // The work directory is the one that file() later reads catalogs from.
        fs::create_directories(home / "TVCFGWRK");
        fs::create_directories(sim.root() / "program");
        libraries = std::make_unique<ProgramLibraries>(home, TV_BIN_DIR);
        ASSERT_EQ(libraries->user().load(), 0);
        ASSERT_EQ(libraries->list().load(), 0);
        settings = std::make_unique<ProgramSettings>(home / "TVCONFIG.INI");
        // The download warning is turned off before connecting.
        settings->setDownloadWarning(false);
        hosts = std::make_unique<HostBook>(home / "HOSTS.DAT");
        window = std::make_unique<PaneWnd>(
            ShellContext{home, sim.root() / "program", *libraries, *settings, *hosts});
        window->setPrompter(prompter);
        window->setConnectDialog(connect);
        window->setEditor(cmd::NewCatalog, openNewCatalog);
        window->setEditor(cmd::EditCatalog, openEditCatalog);
        int downloads = 0;
        // The counter rises once for each configurationReady signal; waitUntil below polls it
        // until the first download has arrived.
        QObject::connect(window.get(), &PaneWnd::configurationReady, [&downloads] { ++downloads; });
        const int port = sim.serve();
        ASSERT_NE(port, 0);
        // The connect dialog is answered with the loopback host, credentials, the port the
        // simulated server listens on, and a version string.
        connect.values = {"127.0.0.1", "admin", "secret", std::to_string(port), "6.8.5"};
        ASSERT_TRUE(window->runCommand(cmd::Connect));
        ASSERT_TRUE(test::waitUntil([&downloads] { return downloads > 0; }));
        work = home / "TVCFGWRK";
    }
    void TearDown() override {
        // The window is destroyed before the libraries it was handed in its ShellContext, and the
        // profile cache is cleared so the next test starts without cached values.
        window.reset();
        libraries.reset();
        profile::clearCache();
    }

    std::string file(const char* name) {
        std::string content;
        EXPECT_TRUE(readWholeFile(work / name, content)) << name;
        return content;
    }
    // Runs the command with the user playing the dialog; whether the command reported a change.
    bool run(int command, std::function<void(PageDialog&)> act) {
        test::WhileModal<PageDialog> inside([&](PageDialog& dialog) {
            act(dialog);
            // If the actions left the dialog open, it is cancelled so that runCommand can return.
            if (dialog.isVisible()) dialog.reject();
        });
        const bool changed = window->runCommand(command);
        EXPECT_TRUE(inside.done());
        return changed;
    }

    test::SimSite sim;
    std::unique_ptr<ProgramLibraries> libraries;
    std::unique_ptr<ProgramSettings> settings;
    std::unique_ptr<HostBook> hosts;
    std::unique_ptr<PaneWnd> window;
    test::FixedConnect connect;
    test::ScriptedPrompter prompter;
    fs::path work;
};

TEST_F(CatalogEditorTest, ACatalogIsCreatedEditedAndDeleted) {
    EXPECT_TRUE(run(cmd::NewCatalog, [this](PageDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Catalog Editor"));
        EXPECT_TRUE(test::addEntry(dialog, {"manual.pdf"}));
        // A line starting with '#' is refused as an entry, matching isCatalogEntry.
        EXPECT_FALSE(test::addEntry(dialog, {"#draft.txt"}));
        // An empty name, a duplicate of Public in another case, and a path leading out of the work
        // directory are each refused, and the dialog stays open for another try.
        for (const char* name : {"", "PUBLIC", "../outside"}) {
            test::retype(dialog, "Name", QString::fromLatin1(name));
            test::click(dialog, QDialogButtonBox::Ok);
            EXPECT_TRUE(dialog.isVisible()) << name;
        }
        test::retype(dialog, "Name", QStringLiteral("Manuals"));
        test::click(dialog, QDialogButtonBox::Ok);
    }));
    // The three refusals are messages 1 to 3, after one earlier message.
    ASSERT_EQ(prompter.shown.size(), 4u);
    EXPECT_EQ(prompter.shown[1].text, "You must enter a name for the catalog.");
    EXPECT_EQ(prompter.shown[2].text, "A catalog with this name already exists.");
    EXPECT_EQ(prompter.shown[3].text, "The catalog name can't be used as a file name.");
    // The refused "../outside" name wrote nothing next to the work directory.
    EXPECT_FALSE(fs::exists(work.parent_path() / "outside.CAT"));
    // A new catalog is written as a "# Catalog:" header and then one entry per line, each ended by
    // CRLF, under the name with a .CAT extension.
    EXPECT_EQ(file("Manuals.CAT"), "# Catalog: Manuals\r\nmanual.pdf\r\n");
    EXPECT_TRUE(window->changesNotUploaded());

    ASSERT_TRUE(window->toolPane().select("Manuals", cmd::EditCatalog));
    EXPECT_TRUE(run(cmd::EditCatalog, [](PageDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Catalog Editor - Manuals"));
        EXPECT_EQ(test::shownRows(dialog), std::vector<std::string>{"manual.pdf"});
        EXPECT_TRUE(test::addEntry(dialog, {"install guide.txt"}));
        test::click(dialog, QDialogButtonBox::Ok);
    }));
    // The entry added on edit is appended after the existing one.
    EXPECT_EQ(file("Manuals.CAT"), "# Catalog: Manuals\r\nmanual.pdf\r\ninstall guide.txt\r\n");

    prompter.shown.clear();
    // The first delete is answered No and leaves the file. The second is answered Yes and removes
    // it.
    prompter.answers = {false, true};
    ASSERT_TRUE(window->toolPane().select("Manuals", cmd::EditCatalog));
    ASSERT_TRUE(window->runCommand(cmd::DeleteCatalog));
    EXPECT_TRUE(fs::exists(work / "Manuals.CAT"));
    ASSERT_TRUE(window->runCommand(cmd::DeleteCatalog));
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[1].caption, kCaptionQuestion);
    EXPECT_EQ(prompter.shown[1].text, "Manuals\r\n\r\nDelete this catalog?");
    EXPECT_FALSE(fs::exists(work / "Manuals.CAT"));
    // Once deleted, the catalog can no longer be selected in the tool pane.
    EXPECT_FALSE(window->toolPane().select("Manuals", cmd::EditCatalog));
}

TEST_F(CatalogEditorTest, PublicIsEditedButNeverDeleted) {
    const std::string original = file("Public.cat");
    ASSERT_TRUE(window->toolPane().select("Public", cmd::EditCatalog));
    run(cmd::EditCatalog, [](PageDialog& dialog) {
        EXPECT_EQ(test::shownRows(dialog),
                  (std::vector<std::string>{"price-list.pdf", "company-profile.txt"}));
        test::click(dialog, QDialogButtonBox::Ok);
    });
    // OK on Public with no change leaves the file byte for byte.
    EXPECT_EQ(file("Public.cat"), original);

    // The flag is cleared first, so the final check shows that the refused delete set nothing.
    window->setChangesNotUploaded(false);
    ASSERT_TRUE(window->toolPane().select("Public", cmd::EditCatalog));
    ASSERT_TRUE(window->runCommand(cmd::DeleteCatalog));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].caption, kCaptionInformation);
    EXPECT_EQ(prompter.shown[0].text,
              "You can't delete the PUBLIC catalog.  You can empty it of files but you can't "
              "delete it.");
    EXPECT_EQ(file("Public.cat"), original);
    EXPECT_FALSE(window->changesNotUploaded());
}

TEST_F(CatalogEditorTest, ACatalogThatCannotBeRemovedIsReportedAndLeavesNoChange) {
    ASSERT_TRUE(run(cmd::NewCatalog, [](PageDialog& dialog) {
        test::retype(dialog, "Name", QStringLiteral("Gone"));
        test::click(dialog, QDialogButtonBox::Ok);
    }));
    window->setChangesNotUploaded(false);
    ASSERT_TRUE(window->toolPane().select("Gone", cmd::EditCatalog));
    // The catalog's file is removed behind the editor's back, so the delete that follows cannot
    // remove it itself.
    ASSERT_TRUE(fs::remove(work / "Gone.CAT"));
    prompter.answers = {true};
    ASSERT_TRUE(window->runCommand(cmd::DeleteCatalog));
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[1].caption, kCaptionError);
    EXPECT_EQ(prompter.shown[1].text, "The catalog Gone could not be deleted.");
    // The failed delete reports an error, leaves changesNotUploaded false and still drops the
    // catalog from the tool pane.
    EXPECT_FALSE(window->changesNotUploaded());
    EXPECT_FALSE(window->toolPane().select("Gone", cmd::EditCatalog));
}

}  // namespace
}  // namespace tv
