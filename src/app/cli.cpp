#include "app/cli.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/console_session.h"
#include "app/version.h"
#include "platform/app_home.h"
#include "session/config_wnd.h"
#include "session/logon_info.h"
#include "session/program_libraries.h"
#include "session/work_dir.h"

namespace tv {
namespace {

constexpr const char* kUsage =
    "Usage:\n"
    "  tvconfig [--home DIR] [--connect-host HOST] [--connect-port PORT]\n"
    "           [--connect-logon NAME] [--no-splash]\n"
    "                                start the window (the --connect-* values fill the\n"
    "                                connect dialog; its password comes from TVCONFIG_PASSWORD)\n"
    "  tvconfig download --host HOST [--port PORT] --logon NAME [--version V] [--home DIR]\n"
    "  tvconfig update [--home DIR]\n"
    "  tvconfig command NAME [--home DIR]\n"
    "  tvconfig --help | --version\n"
    "\n"
    "download  logs on and downloads the server's configuration into the work directory.\n"
    "          The password comes from the environment variable TVCONFIG_PASSWORD, else it is\n"
    "          asked on the terminal; it is never taken as an argument.\n"
    "update    uploads the full configuration to the server of the last download.\n"
    "command   sends one server command to the server of the last download. NAME is one of:\n"
    "          process-queues process-retry process-bad toggle-smtp toggle-pop\n"
    "          toggle-domainfetch toggle-multifetch toggle-helmweb toggle-quillweb toggle-imap\n"
    "          toggle-ldap toggle-antivirus update-av\n"
    "\n"
    "The home directory (program settings, host book, work directory TVCFGWRK) is --home, else\n"
    "$TVCONFIG_HOME, else $XDG_DATA_HOME/tvconfig, else ~/.local/share/tvconfig.\n"
    "The session log goes to standard error. The exit status is 0 only when the session did\n"
    "what was asked.\n";

const std::map<std::string, SessionMode>& commandModes() {
    static const std::map<std::string, SessionMode> modes{
        {"process-queues", SessionMode::ProcessQueues},
        {"process-retry", SessionMode::ProcessRetry},
        {"process-bad", SessionMode::ProcessBad},
        {"toggle-smtp", SessionMode::ToggleSmtp},
        {"toggle-pop", SessionMode::TogglePop},
        {"toggle-domainfetch", SessionMode::ToggleDomainFetch},
        {"toggle-multifetch", SessionMode::ToggleMultiFetch},
        {"toggle-helmweb", SessionMode::ToggleHelmweb},
        {"toggle-quillweb", SessionMode::ToggleQuillweb},
        {"toggle-imap", SessionMode::ToggleImap},
        {"toggle-ldap", SessionMode::ToggleLdap},
        {"toggle-antivirus", SessionMode::ToggleAntivirus},
        {"update-av", SessionMode::UpdateAntivirus},
    };
    return modes;
}

int usageError(const std::string& what) {
    std::fprintf(stderr, "tvconfig: %s\n\n%s", what.c_str(), kUsage);
    return 2;
}

struct Options {
    std::string command;
    std::string argument;  // the NAME of "command"
    std::map<std::string, std::string> values;
};

// Parses "SUB [NAME] --key value ..."; nullopt after printing the problem.
std::optional<Options> parse(int argc, char** argv, int& status) {
    Options o;
    o.command = argv[1];
    static const std::map<std::string, std::vector<std::string>> allowed{
        {"download", {"--host", "--port", "--logon", "--version", "--home"}},
        {"update", {"--home"}},
        {"command", {"--home"}},
    };
    auto known = allowed.find(o.command);
    if (known == allowed.end()) {
        status = usageError("unknown command '" + o.command + "'");
        return std::nullopt;
    }
    int i = 2;
    if (o.command == "command") {
        if (argc < 3 || argv[2][0] == '-') {
            status = usageError("command needs a NAME");
            return std::nullopt;
        }
        o.argument = argv[i++];
    }
    for (; i < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--password") {
            status = usageError(
                "the password is never taken as an argument: set TVCONFIG_PASSWORD or type it");
            return std::nullopt;
        }
        const auto& keys = known->second;
        if (std::find(keys.begin(), keys.end(), key) == keys.end() || i + 1 >= argc) {
            status = usageError("unexpected argument '" + key + "'");
            return std::nullopt;
        }
        o.values[key] = argv[i + 1];
    }
    return o;
}

// Runs one session on an event loop until it ends; the exit status.
int runSession(const Options& o, SessionMode mode) {
    int argc = 1;
    char name[] = "tvconfig";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    const auto home = applicationHome(o.values.count("--home") ? o.values.at("--home") : "");
    const auto workDir = home / workdir::kName;
    if (!ensurePrivateDirectory(home) || !ensurePrivateDirectory(workDir)) {
        std::fprintf(stderr, "tvconfig: Could not create working directory: %s\n", workDir.c_str());
        return 1;
    }
    ProgramSettings settings(home / kProgramSettingsFile);
    settings.installScrambleKey();

    ConsoleHost host;
    ConsoleProgress progress;
    ConsolePrompter prompter;
    ProgramLibraries libraries(home);

    SessionInfo given;
    if (mode == SessionMode::Gather) {
        given.host = o.values.count("--host") ? o.values.at("--host") : "";
        given.logon = o.values.count("--logon") ? o.values.at("--logon") : "";
        if (given.host.empty() || given.logon.empty())
            return usageError("download needs --host and --logon");
        if (o.values.count("--port")) given.port = o.values.at("--port");
        if (o.values.count("--version")) given.version = o.values.at("--version");
        if (const char* pw = std::getenv("TVCONFIG_PASSWORD"))
            given.password = pw;
        else
            given.password = readPasswordFromTerminal("Password for " + given.logon + ": ");
    } else {
        auto stored = session_file::read(workDir);
        if (!stored) {
            std::fprintf(stderr,
                         "tvconfig: no configuration has been downloaded into %s yet; run "
                         "'tvconfig download' first\n",
                         workDir.c_str());
            return 1;
        }
        host.setAccessLevel(stored->access);
        // The upload resolves its files through the user library of the downloaded
        // configuration.
        if (int err = libraries.loadConfiguredUserLibrary(); err != 0) {
            prompter.inform(tvUserLoadFailureText(err));
            return 1;
        }
        libraries.startServing();
    }
    ConsoleConnect dialog(given, prompter);

    SessionEnvironment env{host,      progress, dialog,  prompter,
                           libraries, home,     workDir, settings.sessionTimeoutSeconds()};
    ConfigWnd session(env, mode);
    QObject::connect(&session, &ConfigWnd::ended, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    if (!session.start()) {
        std::fprintf(stderr, "tvconfig: the session did not start\n");
        return 1;
    }
    app.exec();

    if (!session.succeeded()) {
        std::fprintf(stderr, "tvconfig: failed: %s\n", session.failure().c_str());
        return 1;
    }
    if (mode == SessionMode::Gather)
        std::printf("Configuration downloaded into %s (%s, %zu mailing lists)\n", workDir.c_str(),
                    accessLevelName(host.accessLevel()), host.listCount());
    else
        std::printf("Upload accepted by the server\n");
    return 0;
}

}  // namespace

int runCommandLine(int argc, char** argv) {
    const std::string first = argv[1];
    if (first == "--help" || first == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (first == "--version") {
        std::printf("%s %s\n", kProgramName, kProgramVersion);
        return 0;
    }
    int status = 0;
    auto options = parse(argc, argv, status);
    if (!options) return status;
    if (options->command == "download") return runSession(*options, SessionMode::Gather);
    if (options->command == "update") return runSession(*options, SessionMode::Update);
    auto mode = commandModes().find(options->argument);
    if (mode == commandModes().end())
        return usageError("unknown server command '" + options->argument + "'");
    return runSession(*options, mode->second);
}

}  // namespace tv
