// The program's command line, run as its own process without a terminal (in a session of its
// own, standard input from /dev/null), against the simulated configuration port.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/cli.h"
#include "common/atomic_file.h"
#include "common/csv.h"
#include "editors/rules/alias_file.h"
#include "platform/profile.h"
#include "session/logon_info.h"
#include "shell/line_list_file.h"
#include "shell/pane_wnd.h"
#include "support/sim_site.h"

// The test's own environment, copied into each child after filtering.
extern char** environ;

namespace tv {
namespace {

namespace fs = std::filesystem;

// status is the child's exit code, or -1 when it could not be spawned or did not exit normally;
// out and err hold what it wrote.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// The result of readWholeFile is not checked; the string holds whatever it read.
std::string slurp(const fs::path& file) {
    std::string content;
    readWholeFile(file, content);
    return content;
}

// Each test gets a fresh simulated site in sim_, and every path the tests use lies under its root.
class CommandLineTest : public ::testing::Test {
  protected:
    // Runs tvconfig with args; the password, when given, in TVCONFIG_PASSWORD.
    Outcome tvconfig(const std::vector<std::string>& args,
                     const std::optional<std::string>& password = std::nullopt) {
        // Every TVCONFIG_ variable of the test's environment is dropped, so settings of the
        // machine running the tests cannot reach the child; only the variables added below are
        // set.
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (!entry.starts_with("TVCONFIG_")) env.push_back(entry);
        }
        // Where a run would put its home when none is given: it must not appear either.
        env.push_back("TVCONFIG_HOME=" + defaultHome().string());
        if (password) env.push_back("TVCONFIG_PASSWORD=" + *password);

        // Output goes to files rather than pipes, so the parent can simply wait for the child;
        // O_TRUNC clears the previous run's output.
        const fs::path out = sim_.root() / "stdout", err = sim_.root() / "stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // With standard input at /dev/null, any read of it gets end of file at once.
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        // A session of its own has no controlling terminal: /dev/tty cannot be opened.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

        // TV_BIN_DIR comes from the build; the program is run by full path, not looked up through
        // PATH.
        const std::string program = std::string(TV_BIN_DIR) + "/tvconfig";
        // posix_spawn takes non-const char pointers; program and args stay in scope until the
        // spawn has returned.
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        // data() gives the mutable buffer of each env string, which stays alive until the call
        // returns.
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);

        Outcome run;
        pid_t pid = -1;
        if (posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data()) ==
            0) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            // A child ended by a signal reports -1, which matches no expected exit code.
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        run.out = slurp(out);
        run.err = slurp(err);
        return run;
    }

    // Downloads from the local simulator into home(), with the password passed through the
    // environment when given.
    Outcome download(const std::string& logon, const std::optional<std::string>& password,
                     int port) {
        return tvconfig({"download", "--host", "127.0.0.1", "--port", std::to_string(port),
                         "--logon", logon, "--home", home().string()},
                        password);
    }

    // home() sits two levels below the root so a test can check that removing it leaves its parent
    // in place.
    fs::path home() const { return sim_.root() / "new" / "home"; }
    fs::path defaultHome() const { return sim_.root() / "default-home"; }
    // The cache is cleared first because the site file is changed by the child processes, not
    // through this process's profile calls.
    std::string smtpSwitch() {
        profile::clearCache();
        return profile::getString(sim_.site() / "Tervane.ini", "Transfer", "EnableSmtpServer");
    }

    test::SimSite sim_;
};

TEST_F(CommandLineTest, VersionIsTheOneTheAboutBoxShows) {
    const Outcome run = tvconfig({"--version"});
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.out, std::string(PaneWnd::kTitle) + "\nVersion " + kServerVersion + "\n");
}

// Each refused before anything is created or anyone is asked for a password, in one short
// message rather than the whole usage.
TEST_F(CommandLineTest, ArgumentProblemsAreOneLineAndCreateNoHome) {
    const std::string h = home().string();
    const std::vector<std::string> to{"download", "--host", "127.0.0.1", "--logon", "admin"};
    // with appends the extra arguments to a download that already has --host and --logon.
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = to;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    // Each case holds the arguments and a piece of text the one-line message must contain.
    struct Case {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {with({"--port", "0", "--home", h}), "--port must be a number from 1 to 65535, not '0'"},
        {with({"--port", "65536", "--home", h}), "not '65536'"},
        {with({"--port", "30x2", "--home", h}), "not '30x2'"},
        {with({"--port", "-1", "--home", h}), "not '-1'"},
        {with({"--home"}), "--home needs a value"},
        {with({"--home", "--port", "3002"}), "--home needs a value"},
        {{"--home"}, "--home needs a value"},
        {{"--no-splash", "--home"}, "--home needs a value"},
        {{"download", "--host", "127.0.0.1", "--home", h}, "download needs --host and --logon"},
        {with({"--version", "5.2.0", "--home", h}),
         "This version of TVConfig can only connect to Tervane v6.8.5 or higher."},
        {{"command", "reboot", "--home", h}, "unknown server command 'reboot'"},
        {{"list-settings", "disk", "--home", h}, "unexpected argument '--home'"},
        {with({"--password", "x", "--home", h}), "the password is never taken as an argument"},
        {{"export", "--home", h}, "export needs what to export and a FILE"},
        {{"export", "accounts", "--home", h}, "export needs what to export and a FILE"},
        {{"export", "things", "f", "--home", h},
         "unknown export 'things': one of accounts, members, aliases, ip-shield, ip-screen, "
         "host-screen, trusted-hosts, hosts"},
        {{"export", "members", "f", "--home", h}, "export members needs LIST and FILE"},
        {{"export", "aliases", "a", "b", "--home", h}, "export aliases takes one FILE"},
        {{"export", "aliases", "a", "b", "c", "--home", h}, "unexpected argument 'c'"},
        {{"export", "hosts", "f", "--with-passwords", "--home", h},
         "--domain and --with-passwords are for export accounts only"},
        {{"export", "accounts", "f", "--domain", "--home", h}, "--domain needs a value"},
        {{"import", "accounts", "f", "--home", h}, "import takes only hosts"},
        // Neither TVCONFIG_PASSWORD nor a terminal to ask on.
        {with({"--port", "3002", "--home", h}),
         "no password: set TVCONFIG_PASSWORD or run tvconfig on a terminal"},
    };
    // For each case: usage status, the expected words, no usage text, exactly two line breaks on
    // standard error, and neither the given home nor the default home created.
    for (const Case& c : cases) {
        const Outcome run = tvconfig(c.args);
        const std::string args = ::testing::PrintToString(c.args);
        EXPECT_EQ(run.status, kExitUsage) << args;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << args << "\n" << run.err;
        EXPECT_EQ(run.err.find("Usage:"), std::string::npos) << args;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << args << run.err;
        // defaultHome is what TVCONFIG_HOME names, so a run that fell back to it would create it.
        EXPECT_FALSE(fs::exists(home())) << args;
        EXPECT_FALSE(fs::exists(defaultHome())) << args;
    }
}

TEST_F(CommandLineTest, UploadsNeedADownloadFirstAndCreateNoHome) {
    // A password is given so the refusal can only come from the missing download.
    for (std::vector<std::string> args :
         {std::vector<std::string>{"update"},
          {"command", "process-queues"},
          {"export", "accounts", (sim_.root() / "a.txt").string()}}) {
        // args is a fresh copy in each iteration, so appending --home does not accumulate.
        args.insert(args.end(), {"--home", home().string()});
        const Outcome run = tvconfig(args, "secret");
        EXPECT_EQ(run.status, kExitFailed) << args[0];
        EXPECT_NE(run.err.find("no configuration has been downloaded"), std::string::npos);
        EXPECT_FALSE(fs::exists(home())) << args[0];
    }
}

TEST_F(CommandLineTest, AFailedDownloadExitsWithItsKindAndRemovesTheHomeItMade) {
    ASSERT_TRUE(sim_.made());
    // Each case starts its own simulator with these options; status is the exit code the failure
    // kind must map to.
    struct Case {
        std::vector<std::string> serverOptions;  // empty: nothing listens on the port
        std::string logon, password;
        int status;
    } cases[] = {
        {{"--once"}, "admin", "wrong", kExitLogonRefused},
        {{"--refuse-at", "user"}, "admin", "secret", kExitLogonRefused},
        {{"--refuse-at", "pass"}, "admin", "secret", kExitLogonRefused},
        {{"--refuse-at", "vers"}, "admin", "secret", kExitServerRefused},
        {{"--refuse-at", "gets"}, "admin", "secret", kExitServerRefused},
        {{"--close-at", "getf"}, "admin", "secret", kExitNetworkFailure},
        {{}, "admin", "secret", kExitNetworkFailure},
    };
    for (const Case& c : cases) {
        // For the empty case a --once server is started only to obtain a port and is stopped at
        // once, so the connection finds nothing listening.
        const int port = sim_.serve(c.serverOptions.empty() ? std::vector<std::string>{"--once"}
                                                            : c.serverOptions);
        ASSERT_NE(port, 0);
        if (c.serverOptions.empty()) sim_.stop();
        const Outcome run = download(c.logon, c.password, port);
        const std::string label = ::testing::PrintToString(c.serverOptions) + " " + c.password;
        EXPECT_EQ(run.status, c.status) << label << "\n" << run.err;
        // Every failure kind shares this prefix on standard error and writes nothing to standard
        // output.
        EXPECT_NE(run.err.find("tvconfig: failed: "), std::string::npos) << label;
        EXPECT_TRUE(run.out.empty()) << label;
        EXPECT_FALSE(fs::exists(home())) << label;
        EXPECT_TRUE(fs::exists(home().parent_path())) << "only what the run made is removed";
    }
}

// Update and the commands log on with what the download kept: no password is given to them,
// and there is no terminal to ask on.
TEST_F(CommandLineTest, EachStepSaysWhatTheServerAccepted) {
    ASSERT_TRUE(sim_.made());
    const int port = sim_.serve();
    ASSERT_NE(port, 0);
    const std::string server = "The server at 127.0.0.1:" + std::to_string(port);
    // The work directory is TVCFGWRK inside the home.
    const std::string work = (home() / "TVCFGWRK").string();

    Outcome run = download("admin", "secret", port);
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_TRUE(run.out.starts_with("Configuration of 127.0.0.1:" + std::to_string(port) +
                                    " downloaded into " + work + " (administrator, "))
        << run.out;

    run = tvconfig({"command", "process-queues", "--home", home().string()});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.out, server +
                           " accepted the request to deliver the mail waiting in its local and "
                           "remote queues now\n");
    // The simulated server logs the request line +PROCNOW to the site's directives.log.
    EXPECT_NE(slurp(sim_.site() / "directives.log").find("+PROCNOW"), std::string::npos);

    // The expected wording depends on the switch before the toggle: Yes before means off after.
    const std::string smtpBefore = smtpSwitch();
    run = tvconfig({"command", "toggle-smtp", "--home", home().string()});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.out, server +
                           " accepted the request to switch its SMTP server(s) on or off; the "
                           "work directory now records it as " +
                           (smtpBefore == "Yes" ? "off" : "on") + "\n");
    const std::string smtpAfter = smtpSwitch();
    EXPECT_NE(smtpAfter, smtpBefore);

    // The full update uploads the work directory, which already records the toggled value, so the
    // site keeps it.
    run = tvconfig({"update", "--home", home().string()});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.out,
              server + " accepted the configuration uploaded from " + work + " (administrator)\n");
    EXPECT_EQ(smtpSwitch(), smtpAfter) << "the full update turned the switch back";
}

// A supervisor's upload would carry no switch command: reporting it as done would be false.
TEST_F(CommandLineTest, ASupervisorsDownloadCannotSendAnAdministratorsSwitch) {
    ASSERT_TRUE(sim_.made());
    const int port = sim_.serve();
    ASSERT_NE(port, 0);
    // The "super" logon is the supervisor of the simulated users, as the error wording below
    // confirms.
    ASSERT_EQ(download("super", "secret", port).status, kExitOk);
    const std::string smtpBefore = smtpSwitch();
    const Outcome run = tvconfig({"command", "toggle-smtp", "--home", home().string()});
    EXPECT_EQ(run.status, kExitFailed);
    EXPECT_EQ(run.err,
              "tvconfig: toggle-smtp is for administrators only; the last download logged on as "
              "supervisor\n");
    EXPECT_EQ(smtpSwitch(), smtpBefore);
    // MultiFetch is the one switch a supervisor may send.
    EXPECT_EQ(tvconfig({"command", "toggle-multifetch", "--home", home().string()}).status,
              kExitOk);
}

// Each step runs on the work directory as the steps before it left it.
TEST_F(CommandLineTest, SettingsAreReadAndWrittenAsTheEditorsDo) {
    ASSERT_TRUE(sim_.made());
    const int port = sim_.serve();
    ASSERT_NE(port, 0);
    ASSERT_EQ(download("admin", "secret", port).status, kExitOk);
    const fs::path settings = home() / "TVCFGWRK" / "Tervane.ini";
    // With Lang deleted, the first get must report the value the program falls back to.
    ASSERT_TRUE(profile::deleteKey(settings, "Version", "Lang"));
    const std::string h = home().string();
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;   // exactly
        std::string says;  // within standard error
    } cases[] = {
        {{"get", "Version", "Lang"}, kExitOk, "en\n", ""},
        {{"set", "Templates", "AutoDecode", "maybe"}, kExitUsage, "", "takes Yes or No"},
        {{"set", "templates", "autodecode", "yes"}, kExitOk, "", ""},
        {{"get", "Templates", "AutoDecode", "--file", "tervane.INI"}, kExitOk, "Yes\n", ""},
        {{"set", "Disk", "SendWarningTo", std::string(256, 'x')},
         kExitUsage,
         "",
         "holds at most 255 characters"},
        {{"set", "Disk", "SendWarningTo", "a\nb"}, kExitUsage, "", "line break"},
        {{"set", "Disk", "LowDiskThreshold", "12x"}, kExitUsage, "", "takes a whole number"},
        {{"set", "Disk", "LowDiskThreshold", "-5"}, kExitOk, "", ""},
        {{"get", "Disk", "LowDiskThreshold"}, kExitOk, "-5\n", ""},
        {{"set", "Nowhere", "Thing", "x"}, kExitUsage, "", "is not a known setting"},
        {{"set", "Nowhere", "Thing", "x", "--raw"}, kExitOk, "", ""},
        {{"get", "Nowhere", "Thing", "--raw"}, kExitOk, "x\n", ""},
        {{"get", "Nowhere", "Thing"}, kExitUsage, "", "is not a known setting"},
        {{"set", "Nowhere", "A=B", "x", "--raw"}, kExitUsage, "", "a settings file can hold"},
        {{"set", "POPBeforeSMTP", "Password", "hunter2"}, kExitOk, "", ""},
        {{"get", "POPBeforeSMTP", "Password", "--raw"}, kExitUsage, "", "is not shown"},
        {{"set", "DomainFetch", "SkipCount", "3"}, kExitUsage, "", "is not a known setting"},
        {{"set", "DomainFetch", "SkipCount", "3", "--file", "DomainFetch.ini"}, kExitOk, "", ""},
        {{"get", "DomainFetch", "SkipCount", "--file", "DomainFetch.ini"}, kExitOk, "3\n", ""},
        {{"get", "Disk", "LowDiskThreshold", "--file", "Nope.ini"},
         kExitUsage,
         "",
         "'Nope.ini' is not a file of the work directory"},
        {{"get", "Disk"}, kExitUsage, "", "get needs SECTION and KEY"},
        {{"set", "Disk", "-x", "1"}, kExitUsage, "", "set needs SECTION, KEY and VALUE"},
    };
    // Cases run in order on one work directory, so each get sees the sets before it:
    // LowDiskThreshold set to -5 reads back "-5", and the raw key under Nowhere reads back "x"
    // with --raw but is refused without it.
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--home", h});
        const Outcome run = tvconfig(args);
        const std::string label = ::testing::PrintToString(c.args);
        EXPECT_EQ(run.status, c.status) << label << "\n" << run.err;
        EXPECT_EQ(run.out, c.out) << label;
        // An empty says is found at position 0, so those cases check only the status and standard
        // output.
        EXPECT_NE(run.err.find(c.says), std::string::npos) << label << "\n" << run.err;
    }
    profile::clearCache();
    // Read straight from the INI after clearing the cache: the password must be stored, but not as
    // the text that was set.
    const std::string secret = profile::getString(settings, "POPBeforeSMTP", "Password");
    EXPECT_FALSE(secret.empty());
    EXPECT_EQ(secret.find("hunter2"), std::string::npos) << "stored in clear";
}

TEST_F(CommandLineTest, ASetValueIsUploadedByTheNextUpdate) {
    ASSERT_TRUE(sim_.made());
    const int port = sim_.serve();
    ASSERT_NE(port, 0);
    ASSERT_EQ(download("admin", "secret", port).status, kExitOk);
    const std::vector<std::string> set{"set",       "Disk",   "SendWarningTo",
                                       "Operators", "--home", home().string()};
    ASSERT_EQ(tvconfig(set).status, kExitOk);
    const Outcome run = tvconfig({"update", "--home", home().string()});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    profile::clearCache();
    // Read from the site after the update, with the cache cleared since the child wrote the file.
    EXPECT_EQ(profile::getString(sim_.site() / "Tervane.ini", "Disk", "SendWarningTo"),
              "Operators");
}

// Each export of a download, and the host book carried to another home.
TEST_F(CommandLineTest, ExportsWriteWhatTheWorkDirectoryHolds) {
    ASSERT_TRUE(sim_.made());
    const int port = sim_.serve();
    ASSERT_NE(port, 0);
    ASSERT_EQ(download("admin", "secret", port).status, kExitOk);
    const std::string h = home().string();
    const fs::path out = sim_.root() / "out";
    fs::create_directory(out);
    // Full path of an output file under out, as passed on the command line.
    const auto file = [&](const char* name) { return (out / name).string(); };
    // Each case gives arguments, expected status, text in the relevant stream, and the first line
    // of the file written, empty when not checked.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string says;    // within standard output, or standard error on failure
        std::string header;  // the file's first line
    } cases[] = {
        {{"export", "accounts", file("all.txt"), "--with-passwords"},
         kExitOk,
         "7 accounts written to " + file("all.txt") + " with their passwords\n",
         ""},
        {{"export", "accounts", file("primary.txt"), "--domain", "EXAMPLE.test"},
         kExitOk,
         " accounts of EXAMPLE.test written to " + file("primary.txt") + "\n",
         ""},
        {{"export", "members", "Everyone@example.test", file("members.csv")},
         kExitOk,
         " of Everyone@example.test written to ",
         "\"Email\",\"FullName\",\"Type\""},
        {{"export", "members", "nolist@example.test", file("none.csv")},
         kExitFailed,
         "tvconfig: there is no mailing list nolist@example.test\n",
         ""},
        {{"export", "aliases", file("aliases.csv")},
         kExitOk,
         "written to " + file("aliases.csv"),
         "\"Alias\",\"Actual address\""},
        {{"export", "ip-shield", file("shield.csv")},
         kExitOk,
         "written to ",
         "\"Domain\",\"IP address\""},
        {{"export", "ip-screen", file("ipscreen.csv")},
         kExitOk,
         "written to ",
         "\"Local IP\",\"Remote IP\",\"Access\""},
        {{"export", "host-screen", file("hostscreen.csv")},
         kExitOk,
         "written to ",
         "\"Local IP\",\"Remote host\",\"Access\""},
        {{"export", "trusted-hosts", file("relay.csv")},
         kExitOk,
         "written to ",
         "\"Kind\",\"Entry\""},
        {{"export", "aliases", (out / "missing" / "a.csv").string()},
         kExitFailed,
         "tvconfig: Could not create a temporary file for ",
         ""},
    };
    // The last case writes into a directory that does not exist, so no temporary file can be made
    // beside the target and the export fails.
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--home", h});
        const Outcome run = tvconfig(args);
        const std::string label = ::testing::PrintToString(c.args);
        EXPECT_EQ(run.status, c.status) << label << "\n" << run.err;
        // The expected text is looked for on standard output for a success and on standard error
        // otherwise.
        EXPECT_NE((c.status == kExitOk ? run.out : run.err).find(c.says), std::string::npos)
            << label << "\n"
            << run.out << run.err;
        // The written file is the first argument under out; it is dereferenced only for cases with
        // a header, each of which names such a file.
        const auto written = std::find_if(c.args.begin(), c.args.end(), [&](const std::string& a) {
            return a.starts_with(out.string());
        });
        if (!c.header.empty()) {
            // Each CSV export starts with its quoted header followed by CRLF.
            EXPECT_TRUE(slurp(*written).starts_with(c.header + "\r\n")) << label;
        }
    }
    // The aliases read back are those of the work directory's table, in its order.
    std::vector<std::vector<std::string>> aliases;
    // Expected rows come from the work directory's Alias.dat, split into alias and actual address.
    for (const std::string& line : readLineList(home() / "TVCFGWRK" / "Alias.dat"))
        aliases.push_back({aliasPart(line), actualPart(line)});
    ASSERT_FALSE(aliases.empty());
    std::vector<std::vector<std::string>> read;
    for (const std::string& line : readLineList(file("aliases.csv")))
        read.push_back(csvFields(line));
    ASSERT_FALSE(read.empty());
    // The CSV's header row is dropped before comparing the rows in order.
    read.erase(read.begin());
    EXPECT_EQ(read, aliases);

    struct stat st {};
    ASSERT_EQ(::stat(file("all.txt").c_str(), &st), 0);
    // An export with passwords is readable and writable by its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The host book: exported without passwords, imported into a fresh home.
    HostBook book(home() / "HOSTS.DAT");
    // Notes holding CRLF check that line breaks survive the CSV round trip.
    book.remember("mail.example.test", {"admin", "hunter2", "3002", "6.8.5", "a\r\nb"});
    Outcome run = tvconfig({"export", "hosts", file("hosts.csv"), "--home", h});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.out, "1 host written to " + file("hosts.csv") + "\n");
    EXPECT_EQ(slurp(file("hosts.csv")).find("hunter2"), std::string::npos);
    const fs::path other = sim_.root() / "other-home";
    // Imported into a separate home: logon and notes carry over, while the password stays empty
    // because the export left it out.
    run = tvconfig({"import", "hosts", file("hosts.csv"), "--home", other.string()});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.out, "1 host remembered in " + (other / "HOSTS.DAT").string() + "\n");
    const HostEntry imported = HostBook(other / "HOSTS.DAT").entry("mail.example.test");
    EXPECT_EQ(imported.logon, "admin");
    EXPECT_EQ(imported.notes, "a\r\nb");
    EXPECT_EQ(imported.password, "");
    // A CSV with another header is refused.
    run = tvconfig({"import", "hosts", file("aliases.csv"), "--home", other.string()});
    EXPECT_EQ(run.status, kExitFailed);
    EXPECT_NE(run.err.find("is no host book export"), std::string::npos) << run.err;
}

// Two administrators with homes of their own on one server: each update first merges what the
// other uploaded since its download; where both changed one key it stops with the listing
// unless forced. With the check off an update speaks as it always did: one logon, no download.
TEST_F(CommandLineTest, AnUpdateMergesWhatTheServerGotSinceTheDownload) {
    ASSERT_TRUE(sim_.made());
    const int port = sim_.serve();
    ASSERT_NE(port, 0);
    // Two independent homes, a and b, both logged on as admin to the same simulator.
    const std::string a = home().string(), b = (sim_.root() / "other" / "home").string();
    ASSERT_EQ(download("admin", "secret", port).status, kExitOk);
    ASSERT_EQ(tvconfig({"download", "--host", "127.0.0.1", "--port", std::to_string(port),
                        "--logon", "admin", "--home", b},
                       "secret")
                  .status,
              kExitOk);
    auto set = [&](const std::string& at, const std::string& key, const std::string& value) {
        ASSERT_EQ(tvconfig({"set", "Disk", key, value, "--home", at}).status, kExitOk);
    };
    auto onServer = [&](const std::string& key) {
        profile::clearCache();
        return profile::getString(sim_.site() / "Tervane.ini", "Disk", key);
    };

    set(b, "SendWarningTo", "Operators");
    // b changes SendWarningTo and uploads; a then changes a different key, and its update must
    // bring in b's change rather than overwrite it.
    ASSERT_EQ(tvconfig({"update", "--home", b}).status, kExitOk);
    set(a, "LowDiskThreshold", "7");
    Outcome run = tvconfig({"update", "--home", a});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(onServer("SendWarningTo"), "Operators");
    EXPECT_EQ(onServer("LowDiskThreshold"), "7");

    set(b, "SendWarningTo", "Night shift");
    // Now both change SendWarningTo: a's downloaded value is Operators, the one its last update
    // merged, while the server holds b's Night shift.
    ASSERT_EQ(tvconfig({"update", "--home", b}).status, kExitOk);
    set(a, "SendWarningTo", "Day shift");
    const std::string workFile = slurp(home() / "TVCFGWRK" / "Tervane.ini");
    run = tvconfig({"update", "--home", a});
    EXPECT_EQ(run.status, kExitConflict);
    // The listing shows the downloaded, local and server values of the key.
    EXPECT_NE(run.err.find("Tervane.ini [Disk] SendWarningTo\n"
                           "  downloaded: Operators\n"
                           "  this copy:  Day shift\n"
                           "  server:     Night shift\n"),
              std::string::npos)
        << run.err;
    // Standard error also shows the exchange with the server, so the absent upload command shows
    // nothing was sent; the server and a's work file stay as they were.
    EXPECT_EQ(run.err.find("SETF Update"), std::string::npos) << "uploaded on a conflict";
    EXPECT_EQ(onServer("SendWarningTo"), "Night shift");
    EXPECT_EQ(slurp(home() / "TVCFGWRK" / "Tervane.ini"), workFile);

    // --force uploads a's copy despite the conflict.
    run = tvconfig({"update", "--force", "--home", a});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(onServer("SendWarningTo"), "Day shift");

    // With CheckServerChanges off in b's program settings, the update logs on once, fetches no
    // sizes, and uploads b's copy unchecked.
    ASSERT_TRUE(profile::writeString(fs::path(b) / kProgramSettingsFile, "Options",
                                     "CheckServerChanges", "No"));
    run = tvconfig({"update", "--home", b});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    // Counts occurrences of what in standard error, restarting one character after each hit.
    auto count = [&](const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = run.err.find(what); at != std::string::npos;
             at = run.err.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count(": VERS "), 1u);
    EXPECT_EQ(count("GETS Size"), 0u);
    EXPECT_EQ(onServer("SendWarningTo"), "Night shift") << "b's copy, unchecked";
}

TEST_F(CommandLineTest, ListedSettingsMatchEveryWordIgnoringCase) {
    // Every word must match the listed setting ignoring case, across file, section and key
    // together.
    const Outcome run = tvconfig({"list-settings", "tervane", "DISK", "Warning"});
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.out,
              "Tervane.ini [Disk] SendWarningTo (Postmaster)\n"
              "Tervane.ini [Disk] SendLowDiskWarning (Yes)\n");
    // tervane and domainfetch.ini never both match one setting, so nothing is listed.
    EXPECT_EQ(tvconfig({"list-settings", "tervane", "domainfetch.ini"}).out, "");
}

TEST_F(CommandLineTest, DiffListsTheChangesSinceTheDownloadWithoutSecrets) {
    ASSERT_TRUE(sim_.made());
    const std::vector<std::string> diff{"diff", "--home", home().string()};
    // diff exits 2 when nothing has been downloaded, 0 with no changes and 1 with changes.
    EXPECT_EQ(tvconfig(diff).status, 2) << "nothing downloaded yet";
    const int port = sim_.serve();
    ASSERT_NE(port, 0);
    ASSERT_EQ(download("admin", "secret", port).status, kExitOk);
    Outcome run = tvconfig(diff);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // Loading the download wrote the settings the server's files left to their defaults.
    run = tvconfig({"diff", "--after-download", "--home", home().string()});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.out.find("--- before/Tervane.ini\n+++ after/Tervane.ini\n["), std::string::npos)
        << run.out;

    // Each key holds section and key separated by one blank, split below into the set arguments.
    for (const auto& [key, value] : {std::pair{"Disk SendWarningTo", "Operators"},
                                     std::pair{"POPBeforeSMTP Password", "hunter2"}}) {
        const std::string words = key;
        const std::size_t blank = words.find(' ');
        ASSERT_EQ(tvconfig({"set", words.substr(0, blank), words.substr(blank + 1), value, "--home",
                            home().string()})
                      .status,
                  kExitOk);
    }
    run = tvconfig(diff);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.out.find("+++ after/Tervane.ini\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("[Disk] SendWarningTo: "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" -> Operators\n"), std::string::npos) << run.out;
    // A secret setting shows only that it changed, never its value.
    EXPECT_NE(run.out.find("[POPBeforeSMTP] Password: (changed)\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("hunter2"), std::string::npos);
}

TEST_F(CommandLineTest, HistoryListsSnapshotsAndRestoreBringsOneBack) {
    ASSERT_TRUE(sim_.made());
    const int port = sim_.serve();
    ASSERT_NE(port, 0);
    ASSERT_EQ(download("admin", "secret", port).status, kExitOk);
    const std::string h = home().string();
    ASSERT_EQ(tvconfig({"set", "Disk", "SendWarningTo", "Operators", "--home", h}).status, kExitOk);
    ASSERT_EQ(tvconfig({"update", "--home", h}).status, kExitOk);

    Outcome run = tvconfig({"history", "--home", h});
    EXPECT_EQ(run.status, kExitOk);
    // Snapshots are numbered from 1; the update made snapshot 2 after the download's 1, and the
    // list puts the newest first.
    const std::size_t update = run.out.find("   2  "), download = run.out.find("   1  ");
    ASSERT_NE(update, std::string::npos) << run.out;
    ASSERT_NE(download, std::string::npos) << run.out;
    EXPECT_LT(update, download) << "newest first";
    EXPECT_NE(run.out.find("  update    127.0.0.1  admin  "), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("secret"), std::string::npos);

    // Restoring a snapshot that does not exist is a usage error.
    EXPECT_EQ(tvconfig({"restore", "9", "--home", h}).status, kExitUsage);
    run = tvconfig({"restore", "1", "--home", h});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_NE(run.out.find("Snapshot 1 (download of 127.0.0.1"), std::string::npos) << run.out;
    profile::clearCache();
    // Restoring the download's snapshot brings back the work file from before the set, so
    // SendWarningTo is no longer Operators.
    EXPECT_NE(profile::getString(home() / "TVCFGWRK" / "Tervane.ini", "Disk", "SendWarningTo"),
              "Operators");
}

}  // namespace
}  // namespace tv
