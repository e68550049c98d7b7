// The simulated configuration port, driven over a real socket as the client would.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "session/packet_codec.h"
#include "session/packet_zip.h"
#include "store/tvuser_loader.h"
#include "store/user_info.h"
#include "support/sim_process.h"

namespace {

namespace fs = std::filesystem;

// A fresh directory under gtest's temporary directory, removed with everything in it when the
// object goes; mkdtemp replaces the six X's with characters that make the name unique and creates
// the directory.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (fs::path(testing::TempDir()) / "tvsim-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// The whole file as raw bytes: binary mode keeps CR LF pairs and NUL bytes as they are; a file
// that cannot be opened reads as an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the file's content byte for byte; binary mode writes "\r\n" as two bytes on every
// platform.
void writeFile(const fs::path& path, std::string_view content) {
    std::ofstream(path, std::ios::binary) << content;
}

// Name to content for each entry directly in `dir`, not recursive; the map is ordered by name, so
// two directories compare equal however the iterator happened to list them.
std::map<std::string, std::string> filesIn(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir))
        files[entry.path().filename().string()] = readFile(entry.path());
    return files;
}

using Process = tv::test::SimProcess;

class Client {
  public:
    explicit Client(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        timeval timeout{30, 0};  // a hung server fails the test instead of stalling it
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A failed connect is only recorded; the reads that follow on such a socket come back
        // empty.
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~Client() { ::close(fd_); }
    bool connected() const { return connected_; }

    // MSG_NOSIGNAL turns a send on a connection the server already closed into an error return
    // instead of SIGPIPE, which would end the whole test program; the result is ignored, and the
    // failure shows as an empty reply later.
    void send(std::string_view bytes) { ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // The reply to a command line; empty when the server closed the connection.
    std::string command(std::string_view line) {
        // Commands end in CR LF, as the server expects.
        send(std::string(line) + "\r\n");
        return readLine();
    }
    std::string readLine() {
        for (;;) {
            // A line ends at LF; a CR just before it is dropped, so "+OK ready\r\n" gives "+OK
            // ready".
            if (const std::size_t lf = buffer_.find('\n'); lf != std::string::npos) {
                std::string line = buffer_.substr(0, lf);
                buffer_.erase(0, lf + 1);
                if (!line.empty() && line.back() == '\r') line.pop_back();
                return line;
            }
            // An empty result stands both for a closed connection and for an empty line from the
            // server; callers treat both as no acceptance.
            if (!receive()) return {};
        }
    }
    // The next line without taking it; empty when the connection closed first.
    std::string peekLine() {
        // Unlike readLine, this leaves the buffer whole, so the line can still be read or become
        // part of a block.
        while (buffer_.find('\n') == std::string::npos)
            if (!receive()) return {};
        return buffer_.substr(0, buffer_.find('\n'));
    }
    // Everything up to and including CR LF "." CR LF; complete=false when the connection
    // closed first (then the partial data is returned).
    std::string readBlock(bool& complete) {
        // The block keeps its 5-byte terminator: from a buffer holding "AB\r\n.\r\nX", end is 2,
        // the block is "AB\r\n.\r\n" (7 bytes) and "X" stays for the next read.
        std::size_t end;
        while ((end = buffer_.find("\r\n.\r\n")) == std::string::npos)
            if (!receive()) {
                complete = false;
                // Hands back what arrived and empties the buffer, so no partial data is seen
                // twice.
                return std::exchange(buffer_, {});
            }
        complete = true;
        std::string block = buffer_.substr(0, end + 5);
        buffer_.erase(0, end + 5);
        return block;
    }

    // Greeting, VERS, USER, PASS: the reply to PASS.
    std::string logOn(std::string_view logon, std::string_view password) {
        // Each failed step returns a description that does not begin with "+OK" or "-ERR", so
        // callers that test the reply's prefix see it as a failure.
        if (!readLine().starts_with("+OK")) return "no greeting";
        if (!command("VERS 6.8.5").starts_with("+OK")) return "VERS refused";
        if (!command("USER " + std::string(logon)).starts_with("+OK")) return "USER refused";
        return command("PASS " + std::string(password));
    }

  private:
    // Appends up to 4096 bytes; false on an orderly close (0), an error or the 30-second receive
    // timeout (-1).
    bool receive() {
        char chunk[4096];
        const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0) return false;
        buffer_.append(chunk, static_cast<std::size_t>(n));
        return true;
    }

    int fd_;
    bool connected_ = false;
    std::string buffer_;
};

// The text form of an upload packet holding these files (TVCONFIG.DIS among them).
std::string uploadText(const fs::path& scratch, const std::map<std::string, std::string>& files) {
    // Each file is written into a scratch folder, the paths joined by '|' are zipped into up.zip,
    // and the archive is encoded as text; the scratch files are removed afterwards, so repeated
    // calls start clean.
    const fs::path dir = scratch / "upload";
    fs::create_directories(dir);
    std::string list;
    for (const auto& [name, content] : files) {
        writeFile(dir / name, content);
        // No separator before the first path: files "A" and "B" give ".../upload/A|.../upload/B",
        // in name order since the map is sorted.
        list += (list.empty() ? "" : "|") + (dir / name).string();
    }
    EXPECT_EQ(tv::packet::zipFiles(list, scratch / "up.zip"), tv::packet::kZipOk);
    const std::string text = tv::packet::encodeText(readFile(scratch / "up.zip"));
    fs::remove_all(dir);
    fs::remove(scratch / "up.zip");
    return text;
}

// "SIZE", "SETF Update", the block as the client frames it: the reply to the block.
std::string upload(Client& client, const std::string& text) {
    // The size announced is that of the encoded text alone, without the CR LF "." CR LF the client
    // adds after it.
    if (!client.command("SIZE " + std::to_string(text.size())).starts_with("+OK"))
        return "SIZE refused";
    if (!client.command("SETF Update").starts_with("+OK")) return "SETF refused";
    client.send(text + "\r\n.\r\n");
    // The reply that comes after the terminator is the server's verdict on the whole packet.
    return client.readLine();
}

// Tervane.ini for each test: the Domain and Templates sections are what a supervisor's directives
// must carry, and EnableSmtpServer=Yes is what the SMTP toggle turns to "No".
constexpr std::string_view kMainIni =
    "[Domain]\r\nDomainName=example.test\r\nDomainIP=192.0.2.10\r\n\r\n"
    "[Templates]\r\nMailboxName=$USERFIRSTINITIAL$$USERLASTNAME$\r\n\r\n"
    "[Transfer]\r\nEnableSmtpServer=Yes\r\n";
// alias.dat as the site starts with; the fault test writes it back after each case.
constexpr std::string_view kAliases =
    "# Alias Translation Table\r\na@example.test = b@example.test\r\n";

// Each test gets its own temporary root with a small hand-written site and users file; `server_`
// holds the one simulator that start() launched.
class SimulatorTest : public testing::Test {
  protected:
    SimulatorTest() {
        site_ = root_.path() / "site";
        fs::create_directory(site_);
        writeFile(site_ / "Tervane.ini", kMainIni);
        writeFile(site_ / "alias.dat", kAliases);
        writeFile(site_ / "staff@example.test.grp",
                  "; Private = N\r\n\r\nann@example.test Ann\r\n");
        writeFile(site_ / "old@example.test.grp", "; Private = N\r\n\r\n");
        writeFile(site_ / "PubFolders.dat", "[Announcements]\r\nDescription=Company news\r\n");
        users_ = root_.path() / "users";
        // Lines of the users file are logon:password:level; the second logon's password holds
        // colons, and the logon test expects "pw:with:colons" to be accepted, so only the last
        // field is the level.
        writeFile(users_,
                  "# test logons\nadmin:s3cret:administrator\nsuper:pw:with:colons:supervisor\n");
    }

    // Starts the simulator on a free port; 0 when it did not come up.
    int start(std::vector<std::string> extra = {}) {
        // "--port 0" has the simulator take a free port and report it as its first line of output.
        std::vector<std::string> args{"--site",        site_.string(), "--users",
                                      users_.string(), "--port",       "0"};
        args.insert(args.end(), extra.begin(), extra.end());
        // Assigning a new process destroys the one held before, which sends it SIGTERM and waits
        // for it to end.
        server_ = std::make_unique<Process>(args);
        // If the child never starts, its output pipe closes and readLine returns an empty line,
        // which gives port 0.
        const std::string line = server_->readLine();
        const std::string prefix = "listening on 127.0.0.1:";
        return line.starts_with(prefix) ? std::stoi(line.substr(prefix.size())) : 0;
    }

    // Logs on and downloads; the unpacked files of the packet.
    std::map<std::string, std::string> download(int port, std::string_view logon,
                                                std::string_view password) {
        // GETF is sent without waiting for a reply line: the data block follows it at once, and
        // readBlock reads it whole.
        Client client(port);
        EXPECT_TRUE(client.logOn(logon, password).starts_with("+OK"));
        EXPECT_TRUE(client.command("GETS Size").starts_with("+OK <"));
        client.send("GETF Collect\r\n");
        bool complete = false;
        const std::string block = client.readBlock(complete);
        EXPECT_TRUE(complete);
        EXPECT_TRUE(client.command("QUIT").starts_with("+OK"));
        return unpack(block);
    }

    std::map<std::string, std::string> unpack(const std::string& block) {
        const fs::path zip = root_.path() / "down.zip";
        const fs::path dir = root_.path() / "down";
        // Cleared first, so files left by an earlier unpack in the same test cannot pass for this
        // packet's.
        fs::remove_all(dir);
        fs::create_directory(dir);
        // The block is decoded together with its terminator line.
        writeFile(zip, tv::packet::decodeText(block));
        EXPECT_EQ(tv::packet::unzipTo(zip, dir), tv::packet::kZipOk);
        return filesIn(dir);
    }

    std::string iniValue(std::string_view file, std::string_view section, std::string_view key) {
        // Cleared so the value is read from the file as the simulator left it rather than from an
        // earlier read of the same file.
        tv::profile::clearCache();
        return tv::profile::getString(site_ / file, section, key);
    }

    TempDir root_;
    fs::path site_;
    fs::path users_;
    std::unique_ptr<Process> server_;
};

// Logon names are compared without case and passwords with it; each case must get exactly one of
// "+OK" and "-ERR".
TEST_F(SimulatorTest, LogonIsCheckedAgainstTheUsersFile) {
    const int port = start();
    ASSERT_NE(port, 0);
    const struct {
        std::string logon, password;
        bool accepted;
    } cases[] = {
        {"admin", "s3cret", true},
        {"ADMIN", "s3cret", true},  // logon names ignore case,
                                    // passwords do not
        {"admin", "S3CRET", false},
        {"super", "pw:with:colons", true},
        {"nobody", "s3cret", false},
    };
    for (const auto& c : cases) {
        Client client(port);
        const std::string reply = client.logOn(c.logon, c.password);
        EXPECT_EQ(reply.starts_with("+OK"), c.accepted) << c.logon << " " << reply;
        EXPECT_EQ(reply.starts_with("-ERR"), !c.accepted) << c.logon << " " << reply;
        EXPECT_TRUE(client.command("QUIT").starts_with("+OK"));
    }
    // Nothing but the logon opens the configuration.
    {
        // Only the greeting is taken, with no logon, so GETS must be refused.
        Client client(port);
        client.readLine();
        EXPECT_TRUE(client.command("GETS Size").starts_with("-ERR"));
    }
    // The simulator ends with exit code 0 when stopped with SIGTERM.
    EXPECT_EQ(server_->stop(), 0);
}

TEST_F(SimulatorTest, DownloadCarriesEverySiteFileAndTheDirectives) {
    // The record of applied directives is the simulator's own, not configuration.
    std::ofstream(site_ / "directives.log") << "+APPLY\r\n";
    const int port = start();
    ASSERT_NE(port, 0);
    Client client(port);
    ASSERT_TRUE(client.logOn("admin", "s3cret").starts_with("+OK"));
    const std::string size = client.command("GETS Size");
    ASSERT_TRUE(size.starts_with("+OK <") && size.ends_with(">")) << size;
    client.send("GETF Collect\r\n");
    bool complete = false;
    const std::string block = client.readBlock(complete);
    ASSERT_TRUE(complete);
    // The size counts the text that comes before the terminating dot line.
    EXPECT_EQ(std::stoul(size.substr(5)), block.size() - 3);
    EXPECT_TRUE(client.command("QUIT").starts_with("+OK"));

    std::map<std::string, std::string> files = unpack(block);
    const std::string directives = files["TVCONFIG.DIS"];
    // An administrator's directives begin with the access level and the domain, list the public
    // folders from PubFolders.dat, and carry no Templates section.
    EXPECT_TRUE(directives.starts_with("+ACCESS ADMINISTRATOR\r\n+DOMAIN example.test\r\n"))
        << directives;
    EXPECT_NE(directives.find("\r\n+PUBLIC_FOLDER Announcements, Company news\r\n"),
              std::string::npos);
    EXPECT_EQ(directives.find("[Templates]"), std::string::npos);
    files.erase("TVCONFIG.DIS");
    // The rest of the packet must equal the site's files byte for byte, less the simulator's own
    // directives.log.
    std::map<std::string, std::string> configuration = filesIn(site_);
    configuration.erase("directives.log");
    EXPECT_EQ(files, configuration);
}

TEST_F(SimulatorTest, SupervisorDownloadCarriesTemplatesAndDomain) {
    const int port = start();
    ASSERT_NE(port, 0);
    // The supervisor's directives carry the Templates and then the Domain section of Tervane.ini,
    // copied whole.
    const std::string directives = download(port, "super", "pw:with:colons")["TVCONFIG.DIS"];
    EXPECT_TRUE(directives.starts_with("+ACCESS SUPERVISOR\r\n")) << directives;
    EXPECT_NE(directives.find("\r\n[Templates]\r\nMailboxName=$USERFIRSTINITIAL$$USERLASTNAME$\r\n"
                              "[Domain]\r\nDomainName=example.test\r\nDomainIP=192.0.2.10\r\n"),
              std::string::npos)
        << directives;
}

TEST_F(SimulatorTest, UploadReplacesNamedFilesAndItsGroups) {
    const int port = start();
    ASSERT_NE(port, 0);
    // Binary content, and a line holding a single dot, must arrive as sent.
    const std::string aliases = std::string("x@example.test = y@example.test\r\n.\r\n\0\xff", 38);
    const std::string staff =
        "; Private = Y\r\n\r\nann@example.test Ann\r\nbob@example.test Bob\r\n";
    const std::string text =
        uploadText(root_.path(),
                   {{"TVCONFIG.DIS",
                     "+FILE Tervane.ini\r\n+FILE ALIAS.DAT\r\n+UPDATE *.GRP\r\n"
                     "+DELETE USER old@example.test\r\n+APPLY\r\n+ADD USER new@example.test\r\n"},
                    {"ALIAS.DAT", aliases},
                    {"staff@example.test.grp", staff},
                    {"new@example.test.grp", "; Private = N\r\n\r\n"}});
    Client client(port);
    ASSERT_TRUE(client.logOn("admin", "s3cret").starts_with("+OK"));
    EXPECT_TRUE(upload(client, text).starts_with("+OK"));
    EXPECT_TRUE(client.command("QUIT").starts_with("+OK"));

    const auto files = filesIn(site_);
    // A file uploaded as ALIAS.DAT replaces alias.dat without a second file appearing, so names
    // are matched without case.
    EXPECT_EQ(files.at("alias.dat"), aliases);  // replaced under the site's own spelling
    EXPECT_FALSE(files.contains("ALIAS.DAT"));
    EXPECT_EQ(files.at("Tervane.ini"), kMainIni);  // named but not uploaded: kept
    EXPECT_EQ(files.at("staff@example.test.grp"), staff);
    EXPECT_TRUE(files.contains("new@example.test.grp"));
    EXPECT_FALSE(files.contains("old@example.test.grp"));  // the group no longer has it
    // The log receives the lines from +DELETE onward in the order sent; the +FILE and +UPDATE
    // lines are not recorded in it.
    EXPECT_EQ(files.at("directives.log"),
              "+DELETE USER old@example.test\r\n+APPLY\r\n+ADD USER new@example.test\r\n");
}

TEST_F(SimulatorTest, UploadsAreLimitedToTheAccessLevel) {
    const int port = start();
    ASSERT_NE(port, 0);
    // Written without UseDomainFetch, so toggling the DomainFetch server leaves "Yes".
    writeFile(site_ / "DomainFetch.ini", "[DomainFetch]\r\nHostName=pop.example.test\r\n");
    // Each case is a toggle sent by one logon and the value the key holds afterwards; the
    // supervisor's IMAP toggle leaves the key empty while its Multifetch toggle leaves "No".
    const struct {
        std::string logon, password, directive, file, section, key, expected;
    } cases[] = {
        {"admin", "s3cret", "+TOGGLE_SMTPSERVER", "Tervane.ini", "Transfer", "EnableSmtpServer",
         "No"},
        {"admin", "s3cret", "+TOGGLE_POPSERVER", "Tervane.ini", "Transfer", "EnablePOP3Server",
         "No"},
        {"admin", "s3cret", "+TOGGLE_DOMAINFETCHSERVER", "DomainFetch.ini", "DomainFetch",
         "UseDomainFetch", "Yes"},
        {"super", "pw:with:colons", "+TOGGLE_IMAPSERVER", "Tervane.ini", "Transfer",
         "EnableImapServer", ""},
        {"super", "pw:with:colons", "+TOGGLE_MULTIFETCHSERVER", "Tervane.ini", "Transfer",
         "EnableMultifetchServer", "No"},
    };
    for (const auto& c : cases) {
        Client client(port);
        ASSERT_TRUE(client.logOn(c.logon, c.password).starts_with("+OK"));
        // A supervisor's packet cannot replace the administrator's files either.
        const std::string text =
            uploadText(root_.path(), {{"TVCONFIG.DIS", c.directive + "\r\n+FILE Tervane.ini\r\n"},
                                      {"Tervane.ini", "[Domain]\r\nDomainName=x\r\n"}});
        EXPECT_TRUE(upload(client, text).starts_with("+OK")) << c.directive;
        client.command("QUIT");
        EXPECT_EQ(iniValue(c.file, c.section, c.key), c.expected) << c.logon << c.directive;
        // The same packet also names Tervane.ini: an administrator's replaces DomainName with "x",
        // a supervisor's leaves it as it was.
        EXPECT_EQ(iniValue("Tervane.ini", "Domain", "DomainName"),
                  c.logon == "admin" ? "x" : "example.test");
        // Restored before the next case; DomainFetch.ini is not, and only one case touches it.
        writeFile(site_ / "Tervane.ini", kMainIni);
    }
}

TEST_F(SimulatorTest, BrokenUploadIsRefusedAndChangesNothing) {
    const int port = start();
    ASSERT_NE(port, 0);
    const auto before = filesIn(site_);
    // Encoded text that is not an archive; the second packet is a real archive without
    // TVCONFIG.DIS. Both must be refused and leave every site file as it was.
    const std::string notAZip = tv::packet::encodeText("+FILE alias.dat\r\nnot an archive");
    const std::string noDirectives = uploadText(root_.path(), {{"alias.dat", "changed"}});
    for (const std::string& text : {notAZip, std::string(noDirectives)}) {
        Client client(port);
        ASSERT_TRUE(client.logOn("admin", "s3cret").starts_with("+OK"));
        EXPECT_TRUE(upload(client, text).starts_with("-ERR"));
    }
    EXPECT_EQ(filesIn(site_), before);
}

TEST_F(SimulatorTest, HostileInputEndsOnlyItsOwnSession) {
    const int port = start();
    ASSERT_NE(port, 0);
    // Seven bytes, NUL included, which a C string literal alone would cut at the first byte.
    const std::string garbage = std::string("\0\xff\x01 \r\r\n", 7);
    const struct {
        const char* what;
        bool logOn;
        std::string input;
    } cases[] = {
        {"endless line", false, std::string(100000, 'A')},
        {"binary noise", false, garbage + garbage + "\r\n"},
        {"data without SIZE", true, "SETF Update\r\n"},
        {"bad size", true, "SIZE -5\r\nSIZE 99999999999999999999\r\n"},
        {"block beyond its size", true, "SIZE 10\r\nSETF Update\r\n" + std::string(200000, 'A')},
    };
    for (const auto& c : cases) {
        Client client(port);
        if (c.logOn) {
            ASSERT_TRUE(client.logOn("admin", "s3cret").starts_with("+OK"));
        } else {
            // Cases sent before logon only take the greeting.
            client.readLine();
        }
        // Each case ends with QUIT so a session that survives its input still closes, and the
        // reading loop below ends.
        client.send(c.input + "\r\nQUIT\r\n");  // ends the sessions that survive the input
        std::string reply;
        bool refused = false;
        while (!(reply = client.readLine()).empty()) refused = refused || reply.starts_with("-ERR");
        EXPECT_TRUE(refused) << c.what;
    }
    // A new logon after all the cases shows the server still serves other sessions.
    Client client(port);
    EXPECT_TRUE(client.logOn("admin", "s3cret").starts_with("+OK"));
}

// Runs a whole download or upload and reports the first step that was not accepted.
struct Outcome {
    // Stays "none" when every step was accepted.
    std::string step = "none";
    bool closed = false;   // the server dropped the connection there (else it refused)
    bool gotData = false;  // some download data arrived before that
};

// Each step is tried only if the ones before it were accepted, since || stops at the first
// failure; `failed` records that step and whether the reply was empty, that is, whether the
// connection closed.
Outcome exchange(Client& client, bool isUpload, const std::string& uploadText) {
    Outcome outcome;
    auto failed = [&](std::string step, const std::string& reply) {
        if (reply.starts_with("+OK")) return false;
        outcome.step = std::move(step);
        outcome.closed = reply.empty();
        return true;
    };
    if (failed("greeting", client.readLine()) || failed("vers", client.command("VERS 6.8.5")) ||
        failed("user", client.command("USER admin")) ||
        failed("pass", client.command("PASS s3cret")))
        return outcome;
    if (isUpload) {
        if (failed("size", client.command("SIZE " + std::to_string(uploadText.size()))) ||
            failed("setf", client.command("SETF Update")))
            return outcome;
        client.send(uploadText + "\r\n.\r\n");
        if (failed("data", client.readLine())) return outcome;
    } else {
        if (failed("gets", client.command("GETS Size"))) return outcome;
        client.send("GETF Collect\r\n");
        // A refusal comes instead of the data; base64 lines never begin with '-'.
        if (client.peekLine().starts_with("-ERR")) {
            failed("getf", client.readLine());
            return outcome;
        }
        bool complete = false;
        // True when any bytes arrived, even if the block was cut before its terminator.
        outcome.gotData = !client.readBlock(complete).empty();
        if (!complete) {
            // An empty reply marks the step as closed, not refused.
            failed("getf", "");
            return outcome;
        }
    }
    // QUIT counts as the failed step only if it is refused or the connection closes there.
    failed("quit", client.command("QUIT"));
    return outcome;
}

TEST_F(SimulatorTest, FaultsBreakTheExchangeWhereAsked) {
    const struct {
        std::string option, step;
        bool isUpload, closed;
    } cases[] = {
        {"--refuse-at", "greeting", false, false}, {"--close-at", "greeting", false, true},
        {"--refuse-at", "vers", false, false},     {"--close-at", "user", false, true},
        {"--refuse-at", "pass", false, false},     {"--refuse-at", "gets", false, false},
        {"--refuse-at", "getf", false, false},     {"--close-at", "getf", false, true},
        {"--refuse-at", "size", true, false},      {"--close-at", "setf", true, true},
        {"--refuse-at", "data", true, false},      {"--close-at", "data", true, true},
        {"--refuse-at", "quit", true, false},
    };
    const std::string text =
        uploadText(root_.path(),
                   {{"TVCONFIG.DIS", "+FILE Alias.dat\r\n+APPLY\r\n"}, {"Alias.dat", "changed"}});
    for (const auto& c : cases) {
        // "--once" lets the server take one connection and then exit, so wait() below returns its
        // exit code without a signal; assigning `server_` stops the previous case's server.
        const int port = start({c.option, c.step, "--once"});
        ASSERT_NE(port, 0);
        const Outcome outcome = [&] {
            Client client(port);
            return exchange(client, c.isUpload, text);
        }();
        const std::string what = c.option + " " + c.step;
        EXPECT_EQ(outcome.step, c.step) << what;
        EXPECT_EQ(outcome.closed, c.closed) << what;
        if (c.step == "getf" && c.closed) {
            EXPECT_TRUE(outcome.gotData) << "cut mid-download";
        }
        EXPECT_EQ(server_->wait(), 0) << what;
        // Only when the failure is the refusal of QUIT has the packet been accepted, so alias.dat
        // holds the uploaded content in that case alone.
        const bool applied = c.step == "quit";
        EXPECT_EQ(readFile(site_ / "alias.dat") == "changed", applied) << what;
        // Written back so the next case starts from the original content.
        writeFile(site_ / "alias.dat", kAliases);
    }
}

TEST_F(SimulatorTest, DownloadFramingFaults) {
    const struct {
        std::vector<std::string> options;
        bool bracketed, unzips;
    } cases[] = {
        {{"--split-terminator"}, true, true},    {{"--split-terminator=line"}, true, true},
        {{"--split-terminator=cr"}, true, true}, {{"--no-size-brackets"}, false, true},
        {{"--corrupt-packet"}, true, false},
    };
    // The split terminator variants still end the block, since readBlock searches the whole
    // accumulated buffer; without brackets the size reply carries no '<' or '>'; a corrupt packet
    // is framed correctly but does not unzip.
    for (const auto& c : cases) {
        const int port = start(c.options);
        ASSERT_NE(port, 0);
        Client client(port);
        ASSERT_TRUE(client.logOn("admin", "s3cret").starts_with("+OK"));
        const std::string size = client.command("GETS Size");
        EXPECT_EQ(size.starts_with("+OK <"), c.bracketed) << size;
        EXPECT_EQ(size.find_first_of("<>") == std::string::npos, !c.bracketed) << size;
        client.send("GETF Collect\r\n");
        bool complete = false;
        const std::string block = client.readBlock(complete);
        EXPECT_TRUE(complete) << c.options[0];
        const fs::path zip = root_.path() / "framing.zip";
        writeFile(zip, tv::packet::decodeText(block));
        const fs::path dir = root_.path() / "framing";
        // Created again each time because the previous case removed it.
        fs::create_directories(dir);
        EXPECT_EQ(tv::packet::unzipTo(zip, dir) == tv::packet::kZipOk, c.unzips) << c.options[0];
        fs::remove_all(dir);
    }
}

TEST(SiteGeneratorTest, GeneratedSiteIsServed) {
    TempDir root;
    const fs::path site = root.path() / "site";
    // A generated site of 30 accounts and 4 lists; wait() gives the generator's exit code.
    Process make({"--make-site", site.string(), "--accounts", "30", "--lists", "4"});
    ASSERT_EQ(make.wait(), 0);

    // Every file an administrator's update carries is there.
    for (const char* name :
         {"Tervane.ini",  "DomainFetch.ini", "DfetchXtra.dat",     "Tarpit.dat",
          "CFilter.ini",  "TVSTATS.INI",     "UserList.dat",       "WebAcces.dat",
          "AutoResp.dat", "Guardian.dat",    "GroupWareUsers.dat", "Locations.dat",
          "Calendar.dat", "Alias.dat",       "Translat.dat",       "Domains.dat",
          "IPShield.dat", "IPScreen.dat",    "SpamBlck.dat",       "SpamXcpt.dat",
          "SpamCach.dat", "Forward.dat",     "Formats.dat",        "MultiFetch.dat",
          "IPCache.dat",  "NoCache.dat",     "Schedule.dat",       "AvSchedule.dat",
          "Priority.dat", "Gateways.dat",    "DlUnless.dat",       "FwUnless.dat",
          "Excption.dat", "Relay.dat"})
        EXPECT_TRUE(fs::is_regular_file(site / name)) << name;
    std::vector<std::string> lists;
    for (const auto& entry : fs::directory_iterator(site))
        if (entry.path().extension() == ".grp") lists.push_back(entry.path().filename().string());
    // The 4 lists asked for plus the Everyone list the generator adds.
    EXPECT_GE(lists.size(), 4u + 1u);  // the lists asked for, and at least one Everyone list
    EXPECT_TRUE(fs::exists(site / "Everyone@example.test.grp"));
    tv::profile::clearCache();
    EXPECT_EQ(tv::profile::getString(site / "Tervane.ini", "Domain", "DomainName"), "example.test");
    EXPECT_EQ(tv::profile::getString(site / "Tervane.ini", "Transfer", "EnableSmtpServer"), "Yes");

    const fs::path users = root.path() / "users";
    writeFile(users, "admin:s3cret:administrator\n");
    Process server({"--site", site.string(), "--users", users.string(), "--port", "0", "--once"});
    const std::string line = server.readLine();
    ASSERT_TRUE(line.starts_with("listening on 127.0.0.1:")) << line;
    Client client(std::stoi(line.substr(line.find(':') + 1)));
    ASSERT_TRUE(client.logOn("admin", "s3cret").starts_with("+OK"));
    ASSERT_TRUE(client.command("GETS Size").starts_with("+OK <"));
    client.send("GETF Collect\r\n");
    bool complete = false;
    const std::string block = client.readBlock(complete);
    ASSERT_TRUE(complete);
    const fs::path zip = root.path() / "site.zip";
    writeFile(zip, tv::packet::decodeText(block));
    const fs::path dir = root.path() / "down";
    fs::create_directory(dir);
    ASSERT_EQ(tv::packet::unzipTo(zip, dir), tv::packet::kZipOk);
    auto files = filesIn(dir);
    EXPECT_NE(files["TVCONFIG.DIS"].find("+PUBLIC_FOLDER Announcements, Company announcements\r\n"),
              std::string::npos);
    files.erase("TVCONFIG.DIS");
    // Apart from the directives, the download equals the generated site file for file.
    EXPECT_EQ(files, filesIn(site));
}

TEST(SiteGeneratorTest, GeneratedAccountsLoadInTheUserDatabase) {
    TempDir home;
    // The site is generated under the home's TVCFGWRK folder, where the user library loaded below
    // over that home reads its accounts.
    const fs::path site = home.path() / "TVCFGWRK";
    Process make({"--make-site", site.string(), "--accounts", "30", "--lists", "0"});
    ASSERT_EQ(make.wait(), 0);

    tv::TvUserLibrary library(home.path(), TV_BIN_DIR);
    ASSERT_EQ(library.load(), 0) << library.lastError();
    const tv::TvUserApi& api = library.api();
    api.TV_ReloadUsers();
    // All 30 generated accounts load and no line of the account data is skipped.
    EXPECT_EQ(api.TV_UserCount(), 30);
    EXPECT_EQ(api.TV_SkippedUserLines(), 0);
    // -1 is the lookup's result for an address it did not find.
    for (const char* address : {"Tervane@example.test", "ada.abbott@example.test"})
        EXPECT_NE(api.TV_GetByEmail(address), -1) << address;
    const int account = api.TV_GetByEmail("ada.abbott@example.test");
    UserInfo record{};
    // A nonzero return means the record was filled.
    ASSERT_NE(api.TV_GetUserInfo(account, &record), 0);
    EXPECT_STREQ(record.FullName, "Ada Abbott");
    EXPECT_STREQ(record.Password, "aabbott1");
    EXPECT_STREQ(record.MailDir, "C:\\TERVANE\\USERS\\example.test\\ada.abbott\\");
    api.TV_GetFree(account);
}

}  // namespace
