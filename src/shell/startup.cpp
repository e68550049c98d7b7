/*
 * Runs the window program's start-up and owns what it produces. start resolves the home, records
 * the directory values in the registry file, loads the user and list libraries, and makes the work
 * directory. It then opens the settings and host book and builds the main window. Any failure is
 * reported through the prompter and gives null. The destructor releases the window first, then
 * both libraries.
 */
#include "shell/startup.h"

#include "platform/app_home.h"
#include "platform/profile.h"
#include "session/prompter.h"
#include "session/work_dir.h"
#include "shell/pane_wnd.h"
#include "store/tvlist_loader.h"

namespace tv {

namespace {

constexpr const char* kProgramKey = "Software\\Exampleco\\TVConfig";
constexpr const char* kRootPathKey = "Software\\Exampleco\\TVConfig\\RootPath";
constexpr const char* kServerKey = "SOFTWARE\\Exampleco\\Tervane";

// The number is the error the user library's load returned.
std::string userLibraryFailureText(int error) {
    return "Account database DLL could not be loaded, err:" + std::to_string(error) +
           "\r\n\r\nIf you are using LDAP as the backend database be sure your LDAP server is "
           "running BEFORE you start Tervane.\r\n\r\nTervane can not continue.";
}

// The program directory as the values have always held it: ending in its separator.
std::string directoryText(const std::filesystem::path& dir) {
    // Appends '/' unless the text already ends in one, so "/opt/app" gives "/opt/app/" and an
    // empty path gives "/".
    std::string text = dir.string();
    if (text.empty() || text.back() != '/') text += '/';
    return text;
}

}  // namespace

std::filesystem::path registryFile(const std::filesystem::path& home) {
    return home / "registry.ini";
}

void writeRegistryValues(const std::filesystem::path& home) {
    const auto file = registryFile(home);
    const std::string dir = directoryText(home);
    // The program's own directory values are rewritten at every start.
    profile::writeString(file, kProgramKey, "AppPath", dir);
    profile::writeString(file, kRootPathKey, "TVConfig", dir);
    // The server's paths are written only when empty, so a path already set is kept.
    if (profile::getString(file, kServerKey, "AppPath").empty())
        profile::writeString(file, kServerKey, "AppPath", dir);
    if (profile::getString(file, kServerKey, "IniPath").empty())
        profile::writeString(file, kServerKey, "IniPath", dir + "Tervane.ini");
}

// libraries_ is declared after home_, so it sees the already moved path.
Program::Program(std::filesystem::path home, const std::filesystem::path& moduleDir)
    : home_(std::move(home)), moduleDir_(moduleDir), libraries_(home_, moduleDir) {}

Program::~Program() {
    // The window goes before the libraries it may still call into.
    window_.reset();
    libraries_.user().unload();
    libraries_.list().unload();
}

std::unique_ptr<Program> Program::start(const StartOptions& options, Prompter& prompter) {
    const auto home = applicationHome(options.home);
    const auto workDir = home / workdir::kName;
    // The home must exist before the registry file inside it is written.
    if (!ensurePrivateDirectory(home)) {
        prompter.fail("Could not create working directory: " + workDir.string());
        return nullptr;
    }
    writeRegistryValues(home);

    std::unique_ptr<Program> program(new Program(home, options.moduleDir));
    if (int err = program->libraries_.user().load(); err != 0) {
        prompter.inform(userLibraryFailureText(err));
        return nullptr;
    }
    if (program->libraries_.list().load() != 0) {
        prompter.inform(tvListLoadFailureText());
        return nullptr;
    }
    // The work directory is made only once both libraries have loaded.
    if (!ensurePrivateDirectory(workDir)) {
        program->libraries_.user().unload();
        prompter.fail("Could not create working directory: " + workDir.string());
        return nullptr;
    }

    program->settings_.emplace(home / kProgramSettingsFile);
    // The key is installed right after the settings open, before the window can read them.
    program->settings_->installScrambleKey();
    program->hosts_.emplace(home / kHostBookFile);
    // The window receives references into settings_ and hosts_, which outlive it because window_
    // is destroyed first.
    program->window_ = std::make_unique<PaneWnd>(ShellContext{
        home, options.moduleDir, program->libraries_, *program->settings_, *program->hosts_});
    program->window_->connectWindow().setPrefill(options.prefill);
    return program;
}

}  // namespace tv
