// Whole sessions of the controller against the simulated configuration port on 127.0.0.1.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "common/atomic_file.h"
#include "platform/profile.h"
#include "session/config_history.h"
#include "session/config_wnd.h"
#include "session/download_directives.h"
#include "session/pristine_copy.h"
#include "session/program_libraries.h"
#include "support/dir_snapshot.h"
#include "support/fixed_connect.h"
#include "support/scripted_prompter.h"
#include "support/sim_process.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

class RecordingHost : public SessionHost {
  public:
    AccessLevel accessLevel() const override { return access; }
    void setAccessLevel(AccessLevel level) override { access = level; }
    PendingDirectives& pendingDirectives() override { return pending; }
    void setChangesNotUploaded(bool changed) override { changes = changed; }
    void log(const std::string& text) override { lines.push_back(text); }
    void configurationLoaded(const std::vector<std::string>& names) override {
        loaded = true;
        lists = names;
    }
    bool logged(const std::string& text) const {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }

    AccessLevel access = AccessLevel::None;
    PendingDirectives pending;
    bool changes = true;
    bool loaded = false;
    std::vector<std::string> lists;
    std::vector<std::string> lines;
};

class SilentProgress : public ProgressSink {
  public:
    void open() override {}
    void setText(const std::string&) override {}
    void setPercent(int) override {}
    void close() override {}
};

using FixedDialog = test::FixedConnect;

std::string readFile(const fs::path& file) {
    std::string content;
    readWholeFile(file, content);
    return content;
}

class SessionFlowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    }

    SessionFlowTest() {
        std::string pattern = (fs::temp_directory_path() / "flow.XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        site_ = root_ / "site";
        home_ = root_ / "home";
        work_ = home_ / "TVCFGWRK";
        fs::copy(TV_FIXTURES_DIR "/site", site_);
        std::ofstream(site_ / "PubFolders.dat") << "[Announcements]\r\nDescription=News\r\n";
        fs::create_directories(work_);
        std::ofstream(root_ / "users") << "admin:s3cret:administrator\nsuper:pw:supervisor\n";
        libraries_ = std::make_unique<ProgramLibraries>(home_, TV_BIN_DIR);
    }
    ~SessionFlowTest() override {
        libraries_.reset();
        profile::clearCache();
        fs::remove_all(root_);
    }

    // Starts the simulator for one session with extra options; false when it did not come up.
    bool serve(std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--site", site_.string(), "--users",
                                      (root_ / "users").string(), "--once"};
        args.insert(args.end(), extra.begin(), extra.end());
        port_ = test::SimProcess::serve(server_, args);
        return port_ != 0;
    }

    // Runs one session to its end; whether it succeeded. With cancelAt the user cancels the
    // session as soon as it waits in that state.
    bool run(SessionMode mode, const std::string& logon = "admin",
             const std::string& password = "s3cret",
             std::optional<ConfigWnd::ReplyState> cancelAt = std::nullopt) {
        dialog_.values = SessionInfo{"127.0.0.1", logon, password, std::to_string(port_), "6.8.5"};
        // Each session gets a new server port; the session file keeps the one of the download.
        if (fs::exists(work_ / "HOST.INI"))
            profile::writeString(work_ / "HOST.INI", "ThisSession", "Port", std::to_string(port_));
        SessionEnvironment env{host_, progress_, dialog_,         prompter_, *libraries_,
                               home_, work_,     timeoutSeconds_, {}};
        const auto made = copyInto_ ? ConfigWnd::serverCopy(env, *copyInto_)
                                    : std::make_unique<ConfigWnd>(env, mode);
        ConfigWnd& session = *made;
        QEventLoop loop;
        QObject::connect(&session, &ConfigWnd::ended, &loop, &QEventLoop::quit);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            if (cancelAt && session.replyState() == *cancelAt) session.cancel();
            if (whileRunning_) whileRunning_();
        });
        user.start(20);
        if (!session.start()) return false;
        if (session.isActive()) loop.exec();
        EXPECT_FALSE(session.isActive()) << "the session did not end";
        failure_ = session.failure();
        cancelled_ = session.cancelled();
        server_->stop();
        return session.succeeded();
    }

    bool download(const std::string& logon = "admin", const std::string& password = "s3cret") {
        return serve() && run(SessionMode::Gather, logon, password);
    }

    fs::path root_, site_, home_, work_;
    std::unique_ptr<test::SimProcess> server_;
    int port_ = 0;
    RecordingHost host_;
    SilentProgress progress_;
    FixedDialog dialog_;
    test::ScriptedPrompter prompter_;
    std::unique_ptr<ProgramLibraries> libraries_;
    std::string failure_;
    bool cancelled_ = false;
    int timeoutSeconds_ = kDefaultSessionTimeout;
    std::function<void()> whileRunning_;  // looks on while a session runs
    std::optional<fs::path> copyInto_;    // runs server copies there instead
};

// The check before an update fetches the server's configuration with the logon the download
// kept, and leaves the work directory, the libraries and the configuration state alone.
TEST_F(SessionFlowTest, AServerCopyLeavesTheLoadedConfigurationAlone) {
    ASSERT_TRUE(download());
    ASSERT_TRUE(profile::writeString(site_ / "Tervane.ini", "Disk", "SendWarningTo", "There"));
    ASSERT_TRUE(serve());
    ASSERT_TRUE(
        profile::writeString(work_ / "HOST.INI", "ThisSession", "Port", std::to_string(port_)));
    const auto work = test::snapshotDir(work_);
    host_.changes = true;
    host_.loaded = false;
    host_.pending.append("+ADD USER new@example.com");
    const int dialogRuns = dialog_.runs;

    copyInto_ = root_ / "copy";
    ASSERT_TRUE(run(SessionMode::Gather)) << failure_;
    profile::clearCache();
    EXPECT_EQ(profile::getString(*copyInto_ / "Tervane.ini", "Disk", "SendWarningTo"), "There");
    EXPECT_EQ(readFile(*copyInto_ / "Domains.dat"), readFile(site_ / "Domains.dat"));
    EXPECT_EQ(test::snapshotDir(work_), work);
    EXPECT_EQ(dialog_.runs, dialogRuns);
    EXPECT_TRUE(host_.changes);
    EXPECT_FALSE(host_.loaded);
    EXPECT_EQ(host_.pending.lines().size(), 1u);
    EXPECT_EQ(host_.access, AccessLevel::Administrator);
    EXPECT_TRUE(libraries_->user().isLoaded());
}

TEST_F(SessionFlowTest, AdministratorDownloadsAndUploadsAChangedFileByteForByte) {
    ASSERT_TRUE(download()) << failure_;
    EXPECT_TRUE(host_.loaded);
    EXPECT_EQ(host_.access, AccessLevel::Administrator);
    const std::vector<std::string> folders = announcedPublicFolders(work_);
    EXPECT_EQ(folders, std::vector<std::string>{"Announcements"});
    EXPECT_FALSE(host_.changes);
    EXPECT_EQ(readFile(work_ / "Domains.dat"), readFile(site_ / "Domains.dat"));
    EXPECT_TRUE(fs::exists(work_ / "HOST.INI"));
    // The base of a later review: the files as loaded, and the packet they came in.
    EXPECT_EQ(readFile(pristineDirectory(home_) / "Domains.dat"), readFile(site_ / "Domains.dat"));
    EXPECT_FALSE(fs::exists(pristineDirectory(home_) / "HOST.INI"));
    ASSERT_TRUE(fs::exists(downloadedPacket(home_)));
    const auto packetBytes = fs::file_size(downloadedPacket(home_));
    EXPECT_EQ(host_.lists.size(), 2u);
    EXPECT_TRUE(host_.logged("PASS ******"));
    for (const auto& line : host_.lines) EXPECT_EQ(line.find("s3cret"), std::string::npos);

    // A change made offline, then a full update from the session file without the dialog.
    const std::string changed = "[sales.example.test]\r\nNote=changed offline\r\n";
    ASSERT_TRUE(replaceFileAtomically(work_ / "Domains.dat", changed).empty());
    host_.changes = true;
    host_.pending.append("+ADD USER new@example.test");
    const int dialogRuns = dialog_.runs;
    ASSERT_TRUE(serve());
    ASSERT_TRUE(run(SessionMode::Update)) << failure_;
    EXPECT_EQ(dialog_.runs, dialogRuns);
    EXPECT_EQ(readFile(site_ / "Domains.dat"), changed);
    EXPECT_FALSE(host_.changes);
    EXPECT_TRUE(host_.pending.empty());
    EXPECT_TRUE(host_.logged("Transfer Complete."));
    // Both are kept in the history, no larger than the packets that carried them.
    const auto snapshots = listSnapshots(home_);
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(snapshots[0].kind, Snapshot::Kind::Update);
    EXPECT_EQ(snapshots[1].kind, Snapshot::Kind::Download);
    EXPECT_EQ(snapshots[1].logon, "admin");
    EXPECT_LE(snapshots[1].bytes, packetBytes);
    // The next update's check compares with what the server was given.
    EXPECT_EQ(readFile(pristineDirectory(home_) / "Domains.dat"), changed);
    EXPECT_FALSE(fs::exists(pendingUpload(home_)));
    EXPECT_TRUE(compareWithWork(snapshots[0], work_)->empty());
    // The upload replaced TVCONFIG.DIS; what the download announced is still there.
    EXPECT_EQ(announcedPublicFolders(work_), folders);
}

// Directives queued for one configuration never reach the server of the next download; a
// connect dialog closed with Cancel starts no session and keeps them.
TEST_F(SessionFlowTest, AGatherStartsWithoutThePendingDirectivesOfTheLastConfiguration) {
    host_.pending.append("+DELETE USER gone@example.test");
    dialog_.cancel = true;
    EXPECT_FALSE(run(SessionMode::Gather));
    EXPECT_EQ(host_.pending.lines().size(), 1u);
    dialog_.cancel = false;
    ASSERT_TRUE(download()) << failure_;
    EXPECT_TRUE(host_.pending.empty());
}

TEST_F(SessionFlowTest, SupervisorGetsTemplatesAndUploadsItsOwnSet) {
    // A line without '=' is part of the section Windows copies.
    const std::string header = "[Templates]\r\n";
    std::string tervane = readFile(site_ / "Tervane.ini");
    const std::size_t templates = tervane.find(header);
    ASSERT_NE(templates, std::string::npos);
    tervane.insert(templates + header.size(), "NoValueLine\r\n");
    ASSERT_TRUE(replaceFileAtomically(site_ / "Tervane.ini", tervane).empty());

    ASSERT_TRUE(download("super", "pw")) << failure_;
    EXPECT_EQ(host_.access, AccessLevel::Supervisor);
    profile::clearCache();
    EXPECT_EQ(profile::getString(work_ / "Tervane.ini", "Domain", "DomainName"),
              profile::getString(site_ / "Tervane.ini", "Domain", "DomainName"));
    // The server's lines come first as they were; the defaults of keys it lacks follow.
    const profile::Entries copied = profile::readSection(work_ / "Tervane.ini", "Templates");
    const profile::Entries served = profile::readSection(site_ / "Tervane.ini", "Templates");
    ASSERT_GE(copied.size(), served.size());
    EXPECT_TRUE(std::equal(served.begin(), served.end(), copied.begin()));
    EXPECT_EQ(copied.at(0), (profile::Entry{"NoValueLine", std::nullopt}));

    const std::string before = readFile(site_ / "Domains.dat");
    ASSERT_TRUE(replaceFileAtomically(work_ / "Domains.dat", "[x]\r\n").empty());
    ASSERT_TRUE(serve());
    ASSERT_TRUE(run(SessionMode::Update, "super", "pw")) << failure_;
    EXPECT_EQ(readFile(site_ / "Domains.dat"), before)
        << "Domains.dat is not in the supervisor set";
}

// A command or a switch uploads no edited files: what the next full update is to send stays.
TEST_F(SessionFlowTest, CommandSessionsKeepThePendingDirectivesAndTheChangesFlag) {
    ASSERT_TRUE(download()) << failure_;
    host_.pending.append("+DELETE USER gone@example.test");
    host_.changes = true;
    const bool smtpBefore =
        profile::getString(site_ / "Tervane.ini", "Transfer", "EnableSmtpServer", "Yes") != "No";
    for (SessionMode mode :
         {SessionMode::ProcessQueues, SessionMode::ProcessRetry, SessionMode::ProcessBad,
          SessionMode::ToggleSmtp, SessionMode::TogglePop, SessionMode::ToggleDomainFetch,
          SessionMode::ToggleMultiFetch, SessionMode::ToggleHelmweb, SessionMode::ToggleQuillweb,
          SessionMode::ToggleImap, SessionMode::ToggleLdap, SessionMode::ToggleAntivirus,
          SessionMode::UpdateAntivirus}) {
        ASSERT_TRUE(serve());
        EXPECT_TRUE(run(mode)) << static_cast<int>(mode) << " " << failure_;
        EXPECT_TRUE(host_.changes) << static_cast<int>(mode);
    }
    EXPECT_EQ(host_.pending.lines().size(), 1u);
    profile::clearCache();
    const bool smtpAfter =
        profile::getString(site_ / "Tervane.ini", "Transfer", "EnableSmtpServer", "Yes") != "No";
    EXPECT_NE(smtpBefore, smtpAfter);
}

TEST_F(SessionFlowTest, ARefusalAtAnyStepSendsQuitAndLoadsNothing) {
    for (const char* step : {"greeting", "vers", "user", "pass", "gets"}) {
        host_ = RecordingHost{};
        ASSERT_TRUE(serve({"--refuse-at", step}));
        EXPECT_FALSE(run(SessionMode::Gather)) << step;
        EXPECT_FALSE(host_.loaded) << step;
        ASSERT_GE(host_.lines.size(), 2u);
        auto quit = std::find(host_.lines.begin(), host_.lines.end(), "QUIT");
        ASSERT_NE(quit, host_.lines.end()) << step;
        EXPECT_TRUE((quit - 1)->starts_with("-ERR")) << step << ": QUIT follows the refusal";
        EXPECT_EQ(*(quit + 1), "Closing transmission channel...") << step;
    }
    EXPECT_FALSE(host_.logged("GETF Collect"));
}

TEST_F(SessionFlowTest, ARefusedUploadKeepsTheChangesForTheNextAttempt) {
    ASSERT_TRUE(download()) << failure_;
    for (const char* step : {"size", "setf", "data"}) {
        host_.changes = true;
        host_.pending.clear();
        host_.pending.append("+ADD USER new@example.test");
        ASSERT_TRUE(serve({"--refuse-at", step}));
        EXPECT_FALSE(run(SessionMode::Update)) << step;
        EXPECT_TRUE(host_.changes) << step;
        EXPECT_EQ(host_.pending.lines().size(), 1u) << step;
    }
}

// An upload's packet is made in the temporary folder from a name reserved for the whole
// session: were the reservation given up at once, another program could take the name and write
// its packet over this one. Sent or cut off, the session leaves none of its files behind.
TEST_F(SessionFlowTest, AnUploadKeepsItsNameReservedAndLeavesNoPacketBehind) {
    const fs::path temp = root_ / "temp";
    fs::create_directory(temp);
    const QByteArray before = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.c_str());
    ASSERT_TRUE(download()) << failure_;
    timeoutSeconds_ = 1;
    // The program's names in the folder while the upload waits for the host to accept its
    // size (the simulator keeps its scratch there too).
    std::set<std::string> seen;
    whileRunning_ = [&] {
        for (const auto& entry : fs::directory_iterator(temp)) {
            if (entry.path().filename().string().starts_with("TVC"))
                seen.insert(entry.path().filename().string());
        }
    };
    for (const std::vector<std::string>& fault :
         {std::vector<std::string>{"--stall-at", "size"}, std::vector<std::string>{}}) {
        host_.changes = true;
        ASSERT_TRUE(serve(fault));
        EXPECT_EQ(run(SessionMode::Update), fault.empty()) << failure_;
        for (const auto& entry : fs::directory_iterator(temp))
            EXPECT_FALSE(entry.path().filename().string().starts_with("TVC")) << entry.path();
    }
    ASSERT_FALSE(seen.empty());
    for (const std::string& name : seen) {
        const std::string stem = fs::path(name).stem().string();
        EXPECT_TRUE(seen.contains(stem + ".TMP")) << name << " was made from no reserved name";
    }
    whileRunning_ = {};
    if (before.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", before);
}

TEST_F(SessionFlowTest, BrokenDownloadsAreFailuresAndLoadNothing) {
    struct Case {
        std::vector<std::string> options;
        bool reported;  // shown to the administrator as an error
    } cases[] = {{{"--close-at", "getf"}, false}, {{"--corrupt-packet"}, true}};
    for (const auto& c : cases) {
        host_ = RecordingHost{};
        prompter_.shown.clear();
        ASSERT_TRUE(serve(c.options));
        EXPECT_FALSE(run(SessionMode::Gather)) << c.options[0];
        EXPECT_FALSE(host_.loaded) << c.options[0];
        EXPECT_EQ(!prompter_.shown.empty(), c.reported) << c.options[0];
        // Nothing of the packet is left where a later start could load it.
        EXPECT_FALSE(fs::exists(work_ / "UserList.dat")) << c.options[0];
        EXPECT_EQ(fs::exists(work_ / "Packet.zip"), c.reported) << c.options[0];
        for (const auto& entry : fs::directory_iterator(work_))
            EXPECT_FALSE(entry.is_directory()) << entry.path();
    }
    ASSERT_FALSE(prompter_.shown.empty());
    EXPECT_EQ(prompter_.shown[0].caption, kCaptionError);
}

// Lines of the account database that the user library cannot read are counted in the log and
// shown once; a clean database shows nothing.
TEST_F(SessionFlowTest, UnreadableAccountLinesAreLoggedAndShownOnce) {
    ASSERT_TRUE(download()) << failure_;
    EXPECT_TRUE(prompter_.shown.empty());

    std::ofstream(site_ / "UserList.dat", std::ios::app | std::ios::binary)
        << "damaged line\r\nnot|an|account\r\n";
    host_ = RecordingHost{};
    ASSERT_TRUE(serve());
    ASSERT_TRUE(run(SessionMode::Gather)) << failure_;
    const std::string text =
        "UserList.dat holds 2 lines that could not be read as accounts.  They are kept as they "
        "are and go back to the server unchanged with the next Update.";
    EXPECT_TRUE(host_.logged(text));
    ASSERT_EQ(prompter_.shown.size(), 1u);
    EXPECT_EQ(prompter_.shown[0].caption, kCaptionInformation);
    EXPECT_EQ(prompter_.shown[0].text, text);
}

TEST_F(SessionFlowTest, SplitTerminatorsAndASizeWithoutBracketsStillDownload) {
    for (std::vector<std::string> options : {std::vector<std::string>{"--split-terminator=dot"},
                                             {"--split-terminator=line"},
                                             {"--split-terminator=cr"},
                                             {"--no-size-brackets"}}) {
        host_ = RecordingHost{};
        ASSERT_TRUE(serve(options));
        EXPECT_TRUE(run(SessionMode::Gather)) << options[0] << " " << failure_;
        EXPECT_TRUE(host_.loaded) << options[0];
    }
}

TEST_F(SessionFlowTest, AGatherStartsFromAnEmptyWorkDirectory) {
    ASSERT_TRUE(serve());
    std::ofstream(work_ / "leftover.tmp") << "x";
    ASSERT_TRUE(run(SessionMode::Gather)) << failure_;
    EXPECT_FALSE(fs::exists(work_ / "leftover.tmp")) << "a gather empties the work directory";
}

// The settings the server needs are put right by the session itself, so that an update from
// the command line carries them as one from the window does; nothing present is cut.
TEST_F(SessionFlowTest, ADownloadRaisesTheMinimumsAndKeepsWhatIsPresent) {
    profile::writeString(site_ / "Tervane.ini", "RAS", "MinutesActive", "-3");
    profile::writeString(site_ / "Tervane.ini", "Disk", "LowDiskThreshold", "123456789012");
    ASSERT_TRUE(download()) << failure_;
    const fs::path settings = work_ / "Tervane.ini";
    EXPECT_EQ(profile::getString(settings, "RAS", "MinutesActive"), "0");
    EXPECT_EQ(profile::getString(settings, "Disk", "LowDiskThreshold"), "123456789012");
    EXPECT_EQ(profile::getString(settings, "AccountManager", "Match", "<absent>"), "<absent>");
}

// A host that accepts and then goes silent, at any step of a download or an upload, ends the
// session after the time-out; an upload that never finished keeps what it was to send.
TEST_F(SessionFlowTest, AHostThatStopsAnsweringEndsTheSessionAfterTheTimeout) {
    ASSERT_TRUE(download()) << failure_;
    timeoutSeconds_ = 1;
    const std::string text = "No answer from the host for 1 second.";
    for (const auto& [mode, step] :
         {std::pair{SessionMode::Update, "data"}, std::pair{SessionMode::Gather, "greeting"},
          std::pair{SessionMode::Gather, "getf"}}) {
        host_.lines.clear();
        host_.changes = true;
        host_.pending.clear();
        host_.pending.append("+ADD USER new@example.test");
        ASSERT_TRUE(serve({"--stall-at", step}));
        EXPECT_FALSE(run(mode)) << step;
        EXPECT_EQ(failure_, "the host did not answer for 1 second") << step;
        EXPECT_TRUE(host_.logged(text)) << step;
        if (mode == SessionMode::Update) {
            EXPECT_TRUE(host_.changes);
            EXPECT_EQ(host_.pending.lines().size(), 1u);
        }
    }
}

TEST_F(SessionFlowTest, ACancelledSessionSaysQuitAndKeepsTheChanges) {
    ASSERT_TRUE(download()) << failure_;
    host_.changes = true;
    host_.pending.append("+ADD USER new@example.test");
    const std::string before = readFile(site_ / "Domains.dat");
    ASSERT_TRUE(replaceFileAtomically(work_ / "Domains.dat", "[x]\r\n").empty());
    ASSERT_TRUE(serve({"--stall-at", "setf"}));
    EXPECT_FALSE(run(SessionMode::Update, "admin", "s3cret",
                     ConfigWnd::ReplyState::AwaitingUploadAcceptance));
    EXPECT_TRUE(cancelled_);
    EXPECT_TRUE(host_.logged("Session cancelled."));
    EXPECT_TRUE(host_.logged("QUIT"));
    EXPECT_TRUE(host_.changes);
    EXPECT_EQ(host_.pending.lines().size(), 1u);
    EXPECT_EQ(readFile(site_ / "Domains.dat"), before);

    // A download cancelled while it waits for the data leaves no part of a packet behind.
    host_ = RecordingHost{};
    ASSERT_TRUE(serve({"--stall-at", "getf"}));
    EXPECT_FALSE(
        run(SessionMode::Gather, "admin", "s3cret", ConfigWnd::ReplyState::AwaitingEndOfTransfer));
    EXPECT_TRUE(cancelled_);
    EXPECT_FALSE(host_.loaded);
    for (const auto& file : fs::directory_iterator(work_))
        ADD_FAILURE() << "left in the work directory: " << file.path().filename();
}

// The port of the session file is not checked by any dialog.
TEST_F(SessionFlowTest, AStoredPortOutsideTheRangeIsRefusedBeforeConnecting) {
    ASSERT_TRUE(download()) << failure_;
    port_ = 70000;  // its low 16 bits would be port 4464
    host_.lines.clear();
    EXPECT_FALSE(run(SessionMode::Update));
    EXPECT_EQ(failure_, "the port 70000 is not a number from 1 to 65535");
    for (const auto& line : host_.lines) EXPECT_FALSE(line.starts_with("Attempting TCP")) << line;
}

}  // namespace
}  // namespace tv
