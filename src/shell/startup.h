#pragma once
// Start-up of the window program, in the order the program has always followed: the home
// directory, the registry values, the two database libraries, the work directory, then the
// settings and the main window. Each failure is shown and ends the program with 1.
#include <QString>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/module_loader.h"
#include "session/logon_info.h"
#include "session/program_libraries.h"
#include "shell/connect_dialog.h"

namespace tv {

class PaneWnd;
class Prompter;

struct StartOptions {
    std::string home;  // --home; empty for the usual application home
    ConnectPrefill prefill;
    bool splash = true;
    std::filesystem::path moduleDir = executableDir();  // the libraries and the content filter
};

inline constexpr int kStartupFailed = 1;

// The registry of the platform the program was made for lives in "registry.ini" in the home,
// one section per key path.
std::filesystem::path registryFile(const std::filesystem::path& home);
// The key under which the main window keeps its placement between runs.
inline constexpr const char* kWindowPlacementKey = "Software\\Exampleco\\TVConfig\\Window";
// Records the program's directory (every start) and the server's paths (only while missing).
void writeRegistryValues(const std::filesystem::path& home);

// The application object: the libraries, the program's own settings and the main window.
// Releases the libraries when it goes.
class Program {
  public:
    // Runs the start-up steps; null after their failure message.
    static std::unique_ptr<Program> start(const StartOptions& options, Prompter& prompter);
    ~Program();

    PaneWnd& window() { return *window_; }
    ProgramLibraries& libraries() { return libraries_; }
    ProgramSettings& settings() { return *settings_; }
    const std::filesystem::path& home() const { return home_; }

  private:
    Program(std::filesystem::path home, const std::filesystem::path& moduleDir);

    std::filesystem::path home_;
    std::filesystem::path moduleDir_;
    ProgramLibraries libraries_;
    std::optional<ProgramSettings> settings_;
    std::optional<HostBook> hosts_;
    std::unique_ptr<PaneWnd> window_;
};

}  // namespace tv
