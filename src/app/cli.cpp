/*
 * Runs the program's subcommands from the command line without the window. runCommandLine answers
 * --help and --version itself, checks the rest against a table of per-subcommand grammars in
 * parse, and runs list-settings, diff and history before any Qt application exists. Every other
 * subcommand runs after a QCoreApplication is made, because runSession needs its instance and
 * event loop. Download and upload build a Workplace from the home directory, wrap it with a
 * console connect dialog into a SessionEnvironment and run one ConfigWnd session on the event
 * loop, turning its failure kind into the exit status. Upload and the settings, export and restore
 * commands first require that a download left its session file.
 */
#include "app/cli.h"

#include <QCoreApplication>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/console_session.h"
#include "app/export_commands.h"
#include "app/review_commands.h"
#include "app/server_commands.h"
#include "app/setting_commands.h"
#include "platform/app_home.h"
#include "session/config_wnd.h"
#include "session/logon_info.h"
#include "session/program_libraries.h"
#include "session/server_check.h"
#include "session/update_builder.h"
#include "session/work_dir.h"
#include "shell/pane_wnd.h"
#include "shell/server_switches.h"
#include "store/file_ids.h"
#include "store/settings.h"
#include "store/write_failure.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

// The usage text is split into pieces because printUsage places kTransferUsage and a generated
// list of server command names between them; the pieces are printed in the order they are defined.
constexpr const char* kUsageHead =
    "Usage:\n"
    "  tvconfig [--home DIR] [--connect-host HOST] [--connect-port PORT]\n"
    "           [--connect-logon NAME] [--no-splash]\n"
    "                                start the window (the --connect-* values fill the\n"
    "                                connect dialog; its password comes from TVCONFIG_PASSWORD)\n"
    "  tvconfig download --host HOST [--port PORT] --logon NAME [--version V] [--home DIR]\n"
    "  tvconfig update [--force] [--home DIR]\n"
    "  tvconfig command NAME [--home DIR]\n"
    "  tvconfig get SECTION KEY [--file NAME] [--raw] [--home DIR]\n"
    "  tvconfig set SECTION KEY VALUE [--file NAME] [--raw] [--home DIR]\n"
    "  tvconfig list-settings [WORDS]\n"
    "  tvconfig diff [--after-download] [--home DIR]\n"
    "  tvconfig history [--home DIR]\n"
    "  tvconfig restore N [--home DIR]\n";

// The text ends with "NAME is one of:" because printUsage follows it directly with the wrapped
// names from serverCommands().
constexpr const char* kUsageCommands =
    "  tvconfig --help | --version\n"
    "\n"
    "download  logs on and downloads the server's configuration into the work directory,\n"
    "          replacing what it held. PORT is 1 to 65535 (default 3002); V is the version\n"
    "          to connect as (default the program's). The password comes from the environment\n"
    "          variable TVCONFIG_PASSWORD, else it is asked on the terminal; it is never taken\n"
    "          as an argument. Without either, nothing is downloaded.\n"
    "update    uploads the full configuration of the work directory to the server of the last\n"
    "          download. It logs on with the host, port, logon and password that the download\n"
    "          kept (scrambled, in the work directory) and asks for none. First it fetches\n"
    "          the server's configuration and merges what changed there since the download;\n"
    "          where both sides changed one item it lists the conflicts and uploads nothing,\n"
    "          unless --force, which keeps this copy's side ([Options] CheckServerChanges=No\n"
    "          in TVCONFIG.INI turns the check off).\n"
    "command   sends one server command to the server of the last download, logging on as\n"
    "          update does. NAME is one of:\n";

constexpr const char* kUsageSettings =
    "get       prints a server setting of the work directory as the editors read it, its\n"
    "          default when the file has none. NAME is the file (default Tervane.ini).\n"
    "          Scrambled settings are never shown.\n"
    "set       writes a server setting into the work directory, checked as the editors check\n"
    "          it (Yes or No, numbers, its most characters, no line breaks); the next update\n"
    "          uploads it. Without --raw only the settings list-settings lists are taken.\n"
    "list-settings  lists the known settings as \"File [Section] Key (default)\", those whose\n"
    "          file, section or key hold every word (ignoring case).\n"
    "export    writes what the work directory holds to FILE, replacing it. accounts: one line\n"
    "          \"full name,mailbox[,password]\" each, as the account import reads them, the\n"
    "          server's own account left out; passwords only with --with-passwords, and then\n"
    "          FILE is readable by its owner only. An account the import could not read back\n"
    "          unchanged (a comma, a control character, a blank at either end) is left out and\n"
    "          named. members: the list LIST (its address) as the member import reads it.\n"
    "          aliases, ip-shield, ip-screen, host-screen, trusted-hosts: comma-separated\n"
    "          tables with a first line naming the columns. hosts: the host book of the home,\n"
    "          without passwords. Files are UTF-8 with CR LF.\n"
    "import    hosts: remembers the hosts of a file that export hosts wrote; a host already\n"
    "          remembered keeps its password.\n"
    "diff      lists what the work directory holds beyond the last download: INI keys as\n"
    "          \"[Section] Key: old -> new\", other files as unified diffs, accounts by address\n"
    "          and field; secrets only as \"(changed)\". --after-download lists instead what\n"
    "          the program itself changed while loading the download. Exit status 0 when\n"
    "          nothing changed, 1 when something did, 2 when nothing was downloaded.\n"
    "history   lists the snapshots kept of earlier downloads and accepted updates, newest\n"
    "          first: number, time, kind, host, logon name and size. [Options] HistoryCount\n"
    "          (default 20) and HistoryMaxKB (default no bound) of TVCONFIG.INI limit them.\n"
    "restore   puts snapshot N back into the work directory, to be reviewed with diff and\n"
    "          uploaded with update like any other change.\n";

constexpr const char* kUsageTail =
    "\n"
    "The home directory (program settings, host book, work directory TVCFGWRK) is --home, else\n"
    "$TVCONFIG_HOME, else $XDG_DATA_HOME/tvconfig, else ~/.local/share/tvconfig. A download\n"
    "creates it; a download that fails removes it again when it created it.\n"
    "The session log goes to standard error; what was done, to standard output.\n"
    "\n"
    "Exit status:\n"
    "  0  the session did what was asked\n"
    "  1  any other failure: nothing downloaded yet, files that could not be read or written,\n"
    "     the run-time libraries, a command the logon of the last download may not give\n"
    "  2  wrong or incomplete arguments, no password, or a setting or value get or set\n"
    "     refuses\n"
    "  3  the server refused the logon (logon name or password); for update also: the\n"
    "     server's configuration changed where this copy changed too\n"
    "  4  network failure: the host was not found, could not be reached or the connection\n"
    "     was lost\n"
    "  5  the server refused a request or broke off the exchange\n";

void printUsage() {
    std::fputs(kUsageHead, stdout);
    std::fputs(kTransferUsage, stdout);
    std::fputs(kUsageCommands, stdout);
    // Names are wrapped into lines of at most kWidth characters, each starting with kIndent
    // blanks. For example, a line already 85 long cannot take a 5-letter name, since 85 + 1 + 5 =
    // 91 > 90, so it is printed and the name starts a fresh indented line.
    constexpr std::size_t kIndent = 10, kWidth = 90;
    std::string line(kIndent, ' ');
    for (const ServerCommand& c : serverCommands()) {
        if (line.size() + 1 + std::string(c.name).size() > kWidth) {
            std::puts(line.c_str());
            line.assign(kIndent, ' ');
        }
        // Only a line that already holds a name gets a separating blank, so the first name on each
        // line sits right at the indent.
        if (line.size() > kIndent) line += ' ';
        line += c.name;
    }
    // The last, partly filled line is printed here; with no commands at all this prints just the
    // indent.
    std::puts(line.c_str());
    std::fputs(kUsageSettings, stdout);
    std::fputs(kUsageTail, stdout);
}

// The result of parse. Flags are stored in values with an empty string, so their presence is
// tested with values.count; value() also returns an empty string for an absent key, so it cannot
// tell the two apart.
struct Options {
    std::string command;
    std::vector<std::string> arguments;  // the words before the options
    std::map<std::string, std::string> values;

    // Looks the key up without inserting it, unlike operator[], so a const Options can be queried.
    std::string value(const std::string& key) const {
        const auto found = values.find(key);
        return found == values.end() ? std::string() : found->second;
    }
};

// What a subcommand takes: its words before the options, the options with a value and the
// options without one.
struct Grammar {
    // How many words must follow the subcommand before its first option.
    std::size_t words;
    const char* wordsNamed;  // for the message when words are missing
    std::vector<std::string> keys;
    std::vector<std::string> flags;
    bool lastMayBeDashed = false;  // a value such as "-5"
    std::size_t moreWords = 0;     // words that may follow the required ones
};

// Parses "SUB [WORDS] --key value ..."; nullopt after printing the problem.
std::optional<Options> parse(int argc, char** argv) {
    Options o;
    o.command = argv[1];
    // Built once on the first call. Only set allows a dashed last word (a VALUE such as "-5"), and
    // only export takes one optional word after its two required ones.
    static const std::map<std::string, Grammar> allowed{
        {"download", {0, "", {"--host", "--port", "--logon", "--version", "--home"}, {}}},
        {"update", {0, "", {"--home"}, {"--force"}}},
        {"command", {1, "a NAME", {"--home"}, {}}},
        {"get", {2, "SECTION and KEY", {"--file", "--home"}, {"--raw"}}},
        {"set", {3, "SECTION, KEY and VALUE", {"--file", "--home"}, {"--raw"}, true}},
        {"export",
         {2, "what to export and a FILE", {"--domain", "--home"}, {"--with-passwords"}, false, 1}},
        {"import", {2, "what to import and a FILE", {"--home"}, {}}},
        {"diff", {0, "", {"--home"}, {"--after-download"}}},
        {"history", {0, "", {"--home"}, {}}},
        {"restore", {1, "a snapshot number N", {"--home"}, {}}},
    };
    // list-settings takes no options at all: every remaining argument is a search word, and only
    // one starting with "--" is refused, so "-x" passes as a word.
    if (o.command == "list-settings") {
        o.arguments.assign(argv + 2, argv + argc);
        for (const std::string& word : o.arguments)
            if (word.starts_with("--")) {
                usageError("unexpected argument '" + word + "'");
                return std::nullopt;
            }
        return o;
    }
    const auto known = allowed.find(o.command);
    if (known == allowed.end()) {
        usageError("unknown command '" + o.command + "'");
        return std::nullopt;
    }
    const Grammar& grammar = known->second;
    int i = 2;
    // Takes argv words until the required count is reached; i ends up at the first argument after
    // them.
    for (; o.arguments.size() < grammar.words; ++i) {
        const bool last = o.arguments.size() + 1 == grammar.words;
        // A missing word or one starting with '-' is a usage error, except for the last required
        // word when the grammar allows a dashed value. For "set S K -5", the third word has last
        // true and is accepted.
        if (i >= argc || (argv[i][0] == '-' && !(last && grammar.lastMayBeDashed))) {
            usageError(o.command + " needs " + grammar.wordsNamed);
            return std::nullopt;
        }
        o.arguments.push_back(argv[i]);
    }
    // Optional words stop at the first argument starting with '-', so an option can follow
    // directly without being taken as a word.
    for (std::size_t more = 0; more < grammar.moreWords && i < argc && argv[i][0] != '-'; ++more)
        o.arguments.push_back(argv[i++]);
    while (i < argc) {
        const std::string key = argv[i];
        // Checked before the grammar so that --password gets its own message instead of
        // "unexpected argument".
        if (key == "--password") {
            usageError(
                "the password is never taken as an argument: set TVCONFIG_PASSWORD or type it");
            return std::nullopt;
        }
        const auto& flags = grammar.flags;
        if (std::find(flags.begin(), flags.end(), key) != flags.end()) {
            // operator[] inserts the key with an empty value, which is all a flag records;
            // repeating a flag changes nothing.
            o.values[key];
            ++i;
            continue;
        }
        const auto& keys = grammar.keys;
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            usageError("unexpected argument '" + key + "'");
            return std::nullopt;
        }
        // A value starting with "--" is taken for the next option and refused, while a single dash
        // such as "-5" is still accepted as an option value.
        if (i + 1 >= argc || std::string(argv[i + 1]).starts_with("--")) {
            usageError(key + " needs a value");
            return std::nullopt;
        }
        // A key given twice keeps its last value.
        o.values[key] = argv[i + 1];
        i += 2;
    }
    return o;
}

// A TCP port as text, normalised; none unless it is a number from 1 to 65535.
std::optional<std::string> checkedPort(const std::string& text) {
    // Validity is left to checkPort; stoul then drops leading zeros, so an accepted "0080" is
    // returned as "80".
    if (checkPort(text).verdict != ConnectOutcome::Accepted) return std::nullopt;
    return std::to_string(std::stoul(text));
}

// The session a download is to open, every value checked and the password last, so that no
// one types a password for arguments that are then refused; nullopt after printing why.
std::optional<SessionInfo> downloadTarget(const Options& o) {
    // The port and version keep the defaults of SessionInfo unless their options were given.
    SessionInfo given;
    given.host = o.value("--host");
    given.logon = o.value("--logon");
    if (given.host.empty() || given.logon.empty()) {
        usageError("download needs --host and --logon");
        return std::nullopt;
    }
    if (o.values.count("--port")) {
        const auto port = checkedPort(o.value("--port"));
        if (!port) {
            usageError("--port must be a number from 1 to 65535, not '" + o.value("--port") + "'");
            return std::nullopt;
        }
        given.port = *port;
    }
    if (o.values.count("--version")) given.version = o.value("--version");
    // The version is checked even when --version was absent, so a default version is checked too.
    if (const ConnectOutcome verdict = checkVersion(given.version);
        verdict.verdict != ConnectOutcome::Accepted) {
        usageError("--version " + given.version + ": " + verdict.message);
        return std::nullopt;
    }
    // The environment variable wins over the terminal; the terminal is asked only when it is
    // unset, and the password comes last, after every other check.
    if (const char* password = std::getenv("TVCONFIG_PASSWORD")) {
        given.password = password;
    } else if (auto typed = readPasswordFromTerminal("Password for " + given.logon + ": ")) {
        given.password = *typed;
    } else {
        usageError("no password: set TVCONFIG_PASSWORD or run tvconfig on a terminal");
        return std::nullopt;
    }
    return given;
}

// Only the three kinds with their own exit status are mapped; None, Local, Cancelled and any
// unlisted kind all give kExitFailed.
int exitStatusOf(ConfigWnd::FailureKind kind) {
    switch (kind) {
        case ConfigWnd::FailureKind::LogonRefused:
            return kExitLogonRefused;
        case ConfigWnd::FailureKind::Network:
            return kExitNetworkFailure;
        case ConfigWnd::FailureKind::ServerRefused:
            return kExitServerRefused;
        case ConfigWnd::FailureKind::None:
        case ConfigWnd::FailureKind::Local:
        case ConfigWnd::FailureKind::Cancelled:
            break;
    }
    return kExitFailed;
}

// What one run works on: the home and the objects a session is made of.
struct Workplace {
    // The members are built in declaration order, and home is declared first, so workDir, settings
    // and libraries can all be built from it here.
    explicit Workplace(fs::path homeDir)
        : home(std::move(homeDir)),
          workDir(home / workdir::kName),
          settings(home / kProgramSettingsFile),
          libraries(home) {
        // The scramble key is installed as soon as the program settings are built, before any
        // session uses them.
        settings.installScrambleKey();
    }

    fs::path home;
    fs::path workDir;
    ProgramSettings settings;
    ConsoleHost host;
    ConsoleProgress progress;
    ConsolePrompter prompter;
    ProgramLibraries libraries;
};

// The session timeout and history limits are read from the program settings when the environment
// is built, so each session uses the values in force at that moment.
SessionEnvironment environment(Workplace& place, ConnectDialog& dialog) {
    return {place.host,
            place.progress,
            dialog,
            place.prompter,
            place.libraries,
            place.home,
            place.workDir,
            place.settings.sessionTimeoutSeconds(),
            place.settings.historyLimits()};
}

// Runs one session on an event loop until it ends; the exit status.
int runSession(ConfigWnd& session) {
    // The queued connection posts quit to the event loop instead of calling it at once, so a
    // session that ends inside start() still stops the exec that follows.
    QObject::connect(&session, &ConfigWnd::ended, QCoreApplication::instance(),
                     &QCoreApplication::quit, Qt::QueuedConnection);
    if (!session.start()) {
        std::fprintf(stderr, "tvconfig: the session did not start\n");
        return kExitFailed;
    }
    // Blocks until the session emits ended.
    QCoreApplication::exec();
    // A session that started but failed gets its status from the failure kind, and its failure
    // text goes to standard error.
    if (!session.succeeded()) {
        std::fprintf(stderr, "tvconfig: failed: %s\n", session.failure().c_str());
        return exitStatusOf(session.failureKind());
    }
    return kExitOk;
}

// Refuses bad arguments before touching the disk, then creates the home and its work directory as
// private directories before the session opens.
int download(const Options& o) {
    const auto target = downloadTarget(o);
    if (!target) return kExitUsage;
    const fs::path home = applicationHome(o.value("--home"));
    std::error_code ec;
    // Whether the home existed is noted before it is created, so that a failed download removes
    // only a home it made itself.
    const bool fresh = !fs::exists(home, ec);
    if (!ensurePrivateDirectory(home) || !ensurePrivateDirectory(home / workdir::kName)) {
        std::fprintf(stderr, "tvconfig: Could not create working directory: %s\n",
                     (home / workdir::kName).c_str());
        return kExitFailed;
    }
    int status = kExitFailed;
    {
        Workplace place(home);
        ConsoleConnect dialog(*target);
        ConfigWnd session(environment(place, dialog), SessionMode::Gather);
        status = runSession(session);
        // The access level and list count are read from the console host after the session, which
        // has filled them in.
        if (status == kExitOk)
            std::printf("Configuration of %s:%s downloaded into %s (%s, %zu mailing lists)\n",
                        target->host.c_str(), target->port.c_str(), place.workDir.c_str(),
                        accessLevelName(place.host.accessLevel()), place.host.listCount());
    }
    // A home that holds nothing downloaded is of no use, and would hide a mistyped --home.
    if (status != kExitOk && fresh) fs::remove_all(home, ec);
    // On success, or when the home existed before, the directories stay as they are.
    return status;
}

// The server switch that mode turns over; null for a mode that turns over none.
const SwitchDef* switchOfMode(SessionMode mode) {
    // The first entry of the switch table with this mode is taken.
    const auto& switches = switchTable();
    const auto found = std::find_if(switches.begin(), switches.end(),
                                    [mode](const SwitchDef& s) { return s.mode == mode; });
    return found == switches.end() ? nullptr : &*found;
}

// After the server turned a switch over, the downloaded copy follows, as in the window, so that
// the next update does not turn it back; the report names the state the copy now holds.
std::string recordSwitch(const SwitchDef& turned, KeyStore& keys, ConsolePrompter& prompter) {
    // The copy's setting is flipped from its current value, and on holds the new state; the result
    // starts with "; " because upload appends it to its report line.
    Settings settings(keys);
    const bool on = !settings.getBool(turned.setting);
    // When the write fails, the prompter reports which file could not be written, and the report
    // says that the change was not recorded.
    if (!settings.setBool(turned.setting, on)) {
        prompter.fail(writeFailedText(keys.path(settingDef(turned.setting).fileId)));
        return "; the work directory could not record it";
    }
    return std::string("; the work directory now records it as ") + (on ? "on" : "off");
}

// Whether a download filled the work directory; says so when none did.
bool downloaded(const fs::path& workDir) {
    // The session file that a download writes serves as the mark that one happened.
    std::error_code ec;
    if (fs::exists(session_file::path(workDir), ec)) return true;
    std::fprintf(stderr,
                 "tvconfig: no configuration has been downloaded into %s yet; run "
                 "'tvconfig download' first\n",
                 workDir.c_str());
    return false;
}

// The settings of the downloaded configuration, through its user library; null after saying
// why it could not be loaded.
KeyStore* serveDownload(Workplace& place) {
    // A nonzero error code from loading the library is turned into a message for the user, and
    // nothing is served.
    if (int err = place.libraries.loadConfiguredUserLibrary(); err != 0) {
        place.prompter.inform(tvUserLoadFailureText(err));
        return nullptr;
    }
    // Serving starts before the key store is taken, in this order.
    place.libraries.startServing();
    return place.libraries.keyStore();
}

// Before an update: fetches the server's configuration and merges what changed there since the
// download into the work directory. A conflict stops the update unless forced, which keeps this
// copy's side of each.
int mergeServerChanges(Workplace& place, ConnectDialog& dialog, bool force) {
    // The server copy is fetched into its own directory in the home by a separate session, run to
    // its end before anything is compared.
    place.host.log(kFetchingServerCopy);
    const auto copy =
        ConfigWnd::serverCopy(environment(place, dialog), serverCopyDirectory(place.home));
    const int fetched = runSession(*copy);
    const auto changes =
        fetched == kExitOk ? compareWithServerCopy(place.home, place.workDir) : std::nullopt;
    // The server copy is discarded whether or not the fetch succeeded, before any of the returns
    // below.
    discardServerCopy(place.home);
    // A failed fetch returns that session's own status, such as a network failure, and stops the
    // update.
    if (fetched != kExitOk) {
        std::fprintf(stderr,
                     "tvconfig: the server's configuration could not be fetched to check it for "
                     "changes; nothing was uploaded\n");
        return fetched;
    }
    place.host.log(serverCheckSummary(changes));
    // Without a comparison result, or when the server changed nothing, the update goes on with the
    // work directory unchanged.
    if (!changes || !changes->serverChanged()) return kExitOk;
    // Conflicts stop the update with status 3, which it shares with a refused logon; with --force
    // the merge goes ahead.
    if (changes->conflictCount() > 0 && !force) {
        std::fprintf(stderr,
                     "tvconfig: the server's configuration changed since the download where this "
                     "copy changed too; nothing was uploaded (--force uploads this copy's side):\n"
                     "%s",
                     conflictListing(*changes).c_str());
        return kExitConflict;
    }
    // A nonempty string means the merge failed; the message is printed and nothing is uploaded.
    if (std::string error = applyServerChanges(*changes, {}, place.workDir); !error.empty()) {
        std::fprintf(stderr, "tvconfig: %s\n", error.c_str());
        return kExitFailed;
    }
    place.host.log(kMergedServerChanges);
    return kExitOk;
}

// "update" and the server commands: an upload to the server of the last download. command is
// null for the update.
int upload(const Options& o, const ServerCommand* command) {
    // Serves both update and the server commands, in this order: the download is checked for, the
    // session file is read, the access level is checked, the library is loaded, the server is
    // checked for changes (for update only), and then one session runs.
    const fs::path home = applicationHome(o.value("--home"));
    const fs::path workDir = home / workdir::kName;
    if (!downloaded(workDir)) return kExitFailed;
    Workplace place(home);
    const auto stored = session_file::read(workDir);
    if (!stored) {
        std::fprintf(stderr, "tvconfig: %s could not be read\n",
                     session_file::path(workDir).c_str());
        return kExitFailed;
    }
    const SessionMode mode = command ? command->mode : SessionMode::Update;
    // A command for which the stored access level has no directive is refused locally, before any
    // connection; update is never checked here.
    if (command && modeDirective(mode, stored->access).empty()) {
        std::fprintf(stderr,
                     "tvconfig: %s is for administrators only; the last download logged on as "
                     "%s\n",
                     command->name, accessLevelName(stored->access));
        return kExitFailed;
    }
    // The access level comes from the stored session, not from a new logon.
    place.host.setAccessLevel(stored->access);
    // The upload resolves its files through the user library of the downloaded configuration.
    if (!serveDownload(place)) return kExitFailed;

    // The session reads the session file itself; the dialog only stands in for the window's.
    ConsoleConnect dialog(*stored);
    // Only update, and only while the program settings ask for it, fetches and merges the server's
    // changes first; --force matters only here.
    if (!command && place.settings.checkServerChanges())
        if (const int checked = mergeServerChanges(place, dialog, o.values.count("--force") > 0);
            checked != kExitOk)
            return checked;
    ConfigWnd session(environment(place, dialog), mode);
    const int status = runSession(session);
    if (status != kExitOk) return status;
    const std::string server = "The server at " + stored->host + ":" + stored->port;
    if (!command) {
        std::printf("%s accepted the configuration uploaded from %s (%s)\n", server.c_str(),
                    workDir.c_str(), accessLevelName(stored->access));
        return kExitOk;
    }
    // Only a command whose mode turns over a switch, and only when a key store is at hand, updates
    // the work directory; for every other command the report has no suffix.
    const SwitchDef* turned = switchOfMode(mode);
    KeyStore* keys = place.libraries.keyStore();
    const std::string recorded =
        turned && keys ? recordSwitch(*turned, *keys, place.prompter) : std::string();
    std::printf("%s accepted the request to %s%s\n", server.c_str(), command->request,
                recorded.c_str());
    return kExitOk;
}

// "get" and "set" on the work directory of the last download. Nothing records a change for
// the next update: it uploads the whole work directory.
int settingCommand(const Options& o) {
    // get and set both need a download and its user library; the file name is empty when --file is
    // absent.
    const fs::path home = applicationHome(o.value("--home"));
    if (!downloaded(home / workdir::kName)) return kExitFailed;
    Workplace place(home);
    KeyStore* keys = serveDownload(place);
    if (!keys) return kExitFailed;
    const SettingAddress at{o.value("--file"), o.arguments[0], o.arguments[1],
                            o.values.count("--raw") > 0};
    // arguments[2] is read only for set, whose grammar requires three words.
    return o.command == "get" ? getSetting(*keys, at) : setSetting(*keys, at, o.arguments[2]);
}

// "export" and "import": the host book of the home, or what the work directory of the last
// download holds.
int transfer(const Options& o) {
    // An optional keeps an absent --domain apart from one given with an empty value, which value()
    // alone could not do.
    const auto domain =
        o.values.count("--domain") ? std::optional(o.value("--domain")) : std::nullopt;
    const auto request = transferRequest(o.command == "import", o.arguments, domain,
                                         o.values.count("--with-passwords") > 0);
    if (!request) return kExitUsage;
    const fs::path home = applicationHome(o.value("--home"));
    // A host book transfer works on the home alone, so it runs before the check for a download.
    if (isHostBookTransfer(*request)) return transferHostBook(*request, home);
    if (!downloaded(home / workdir::kName)) return kExitFailed;
    Workplace place(home);
    KeyStore* keys = serveDownload(place);
    if (!keys) return kExitFailed;
    return exportFromWorkDir(*request, place.libraries, *keys);
}

// "restore": a snapshot back into the work directory of the last download, loaded again as a
// download is, so that only what differs from it is left to upload.
int restore(const Options& o) {
    // The snapshot number is passed on as text; a failed restore returns its own status before the
    // library is loaded.
    const fs::path home = applicationHome(o.value("--home"));
    if (!downloaded(home / workdir::kName)) return kExitFailed;
    if (const int status = restoreFromHistory(home, o.arguments[0]); status != kExitOk)
        return status;
    Workplace place(home);
    KeyStore* keys = serveDownload(place);
    if (!keys) return kExitFailed;
    // After the restore the main settings are normalised as after a download; if that cannot be
    // written, the main file is named as the one that failed.
    if (!Settings(*keys).normalizeAfterDownload()) {
        place.prompter.fail(writeFailedText(keys->path(fileid::kMain)));
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace

// Returns kExitUsage so a caller can report and return in one statement.
int usageError(const std::string& what) {
    std::fprintf(stderr, "tvconfig: %s\nRun 'tvconfig --help' for the usage.\n", what.c_str());
    return kExitUsage;
}

// Reads argv[1] unconditionally, so it must be called with argc of at least 2.
int runCommandLine(int argc, char** argv) {
    const std::string first = argv[1];
    if (first == "--help" || first == "-h") {
        printUsage();
        return kExitOk;
    }
    if (first == "--version") {
        // As the About box says it.
        std::printf("%s\nVersion %s\n", PaneWnd::kTitle, kServerVersion);
        return kExitOk;
    }
    const auto options = parse(argc, argv);
    if (!options) return kExitUsage;
    // list-settings, diff and history run before any QCoreApplication exists.
    if (options->command == "list-settings") return listSettings(options->arguments);
    if (options->command == "diff")
        return printChanges(applicationHome(options->value("--home")),
                            options->values.count("--after-download") > 0);
    if (options->command == "history")
        return printHistory(applicationHome(options->value("--home")));
    const ServerCommand* command = nullptr;
    if (options->command == "command") {
        // The name is looked up before Qt starts, so an unknown server command fails with a usage
        // error without starting the application.
        command = findServerCommand(options->arguments[0]);
        if (!command) return usageError("unknown server command '" + options->arguments[0] + "'");
    }
    // Qt gets its own argument list with only the program name, so that it does not read the
    // user's arguments as its own options; qtArgc and qtArgv are declared before app and so
    // outlive it, as QCoreApplication needs them to.
    int qtArgc = 1;
    char name[] = "tvconfig";
    char* qtArgv[] = {name, nullptr};
    QCoreApplication app(qtArgc, qtArgv);
    if (options->command == "download") return download(*options);
    if (options->command == "get" || options->command == "set") return settingCommand(*options);
    if (options->command == "export" || options->command == "import") return transfer(*options);
    if (options->command == "restore") return restore(*options);
    // Of the subcommands in the grammar table, only update and command get this far; command is
    // null for update.
    return upload(*options, command);
}

}  // namespace tv
