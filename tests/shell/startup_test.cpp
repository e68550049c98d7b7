// Start-up of the window program: its steps, their failure messages and the registry values.
#include "shell/startup.h"

#include <gtest/gtest.h>
#include <QWindow>

#include <filesystem>
#include <fstream>

#include "platform/profile.h"
#include "session/scratch_dir.h"
#include "shell/pane_wnd.h"
#include "support/qt_application.h"
#include "support/scripted_prompter.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

// Each test starts from an empty home under a scratch directory, loads modules from the build
// output directory and shows no splash.
class StartupTest : public ::testing::Test {
  protected:
    StartupTest() {
        options.home = (dir.path() / "home").string();
        options.moduleDir = TV_BIN_DIR;
        options.splash = false;
    }
    // A module directory holding only the named libraries of the build.
    fs::path modulesWith(std::initializer_list<const char*> names) {
        // Symlinks bring in just the named built libraries, so start-up meets a directory that
        // lacks the others.
        const fs::path modules = dir.path() / "modules";
        fs::create_directories(modules);
        for (const char* name : names)
            fs::create_symlink(fs::path(TV_BIN_DIR) / name, modules / name);
        return modules;
    }
    void expectOneMessage(const char* caption, const std::string& text) {
        // ASSERT stops the helper before it indexes an empty list.
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].caption, caption);
        EXPECT_EQ(prompter.shown[0].text, text);
    }

    test::ScratchDir dir;
    // The prompter records each message that start-up would show, instead of showing it.
    test::ScriptedPrompter prompter;
    StartOptions options;
};

TEST_F(StartupTest, StartsWithTheWindowAndItsWorkDirectory) {
    const fs::path home = options.home;
    fs::create_directories(home);
    // Of these last-session keys, only RemoteHost is expected to survive start-up.
    std::ofstream(home / "TVCONFIG.INI")
        << "[LastSession]\r\nRemoteHost=h\r\nLogonName=x\r\nLogonPassword=y\r\nPort=1\r\n";
    auto program = Program::start(options, prompter);
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_TRUE(fs::is_directory(home / "TVCFGWRK"));
    // The work directory is made readable, writable and searchable by its owner only.
    EXPECT_EQ(fs::status(home / "TVCFGWRK").permissions() & fs::perms::all, fs::perms::owner_all);
    // winId forces a native window; without one, windowHandle() would be null.
    program->window().winId();
    EXPECT_EQ(program->window().windowHandle()->title().toStdString(), PaneWnd::kTitle);
    EXPECT_TRUE(program->libraries().user().isLoaded());
    EXPECT_TRUE(program->libraries().list().isLoaded());
    const auto settingsFile = home / "TVCONFIG.INI";
    EXPECT_EQ(profile::keyNames(settingsFile, "LastSession"),
              std::vector<std::string>{"RemoteHost"});
}

TEST_F(StartupTest, WritesTheProgramPathEveryTimeAndTheServerPathsOnlyWhileMissing) {
    const fs::path home = options.home;
    fs::create_directories(home);
    const fs::path registry = registryFile(home);
    // This path is already set and must stay. The next one is stale and must be replaced.
    profile::writeString(registry, "SOFTWARE\\Exampleco\\Tervane", "AppPath", "C:\\TERVANE\\");
    profile::writeString(registry, "Software\\Exampleco\\TVConfig", "AppPath", "stale");
    ASSERT_NE(Program::start(options, prompter), nullptr);
    // Paths are written as the home directory with a trailing slash.
    const std::string dirText = home.string() + "/";
    EXPECT_EQ(profile::getString(registry, "Software\\Exampleco\\TVConfig", "AppPath"), dirText);
    EXPECT_EQ(profile::getString(registry, "Software\\Exampleco\\TVConfig\\RootPath", "TVConfig"),
              dirText);
    EXPECT_EQ(profile::getString(registry, "SOFTWARE\\Exampleco\\Tervane", "AppPath"),
              "C:\\TERVANE\\");
    // IniPath was missing, so it is written from the home directory.
    EXPECT_EQ(profile::getString(registry, "SOFTWARE\\Exampleco\\Tervane", "IniPath"),
              dirText + "Tervane.ini");
}

TEST_F(StartupTest, WithoutTheAccountLibraryItTellsWhyAndStops) {
    // An empty module directory makes the account library the first step to fail. Start-up then
    // returns null after exactly one message.
    options.moduleDir = modulesWith({});
    EXPECT_EQ(Program::start(options, prompter), nullptr);
    expectOneMessage(kCaptionInformation,
                     "Account database DLL could not be loaded, err:126\r\n\r\nIf you are using "
                     "LDAP as the backend database be sure your LDAP server is running BEFORE you "
                     "start Tervane.\r\n\r\nTervane can not continue.");
}

TEST_F(StartupTest, WithoutTheListLibraryItTellsWhyAndStops) {
    // With the account library present, the list library is the next to fail.
    options.moduleDir = modulesWith({"TVUser.so"});
    EXPECT_EQ(Program::start(options, prompter), nullptr);
    expectOneMessage(kCaptionInformation, "List database DLL could not be loaded\r\n\r\n");
}

TEST_F(StartupTest, AWorkDirectoryThatCannotBeMadeStopsTheProgram) {
    const fs::path home = options.home;
    fs::create_directories(home);
    // A plain file in the place of the work directory makes its creation fail.
    std::ofstream(home / "TVCFGWRK") << "a file in the way";
    EXPECT_EQ(Program::start(options, prompter), nullptr);
    expectOneMessage(kCaptionError,
                     "Could not create working directory: " + (home / "TVCFGWRK").string());
}

}  // namespace
}  // namespace tv
