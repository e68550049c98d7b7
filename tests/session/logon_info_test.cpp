/*
 * Tests the settings file, the host book, the session file and the connect check that uses all
 * three. confirmConnect checks the form's host, version and port. On acceptance it records the
 * host in the settings and, while remember is set, in the book. Each test runs in its own
 * temporary directory.
 */
#include "session/logon_info.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "common/atomic_file.h"
#include "platform/profile.h"

namespace tv {
namespace {

class LogonInfoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The directory name joins the process id and the test name, so parallel runs and separate
        // tests do not share files.
        dir_ = std::filesystem::temp_directory_path() /
               ("logon-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers from an earlier run are removed first.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Returns whatever readWholeFile left in content for the named file in the test directory.
    std::string text(const char* name) {
        std::string content;
        readWholeFile(dir_ / name, content);
        return content;
    }
    std::filesystem::path dir_;
};

// Constructing the settings rewrites the file without the old logon, password and port keys of the
// last session, and keeps RemoteHost.
TEST_F(LogonInfoTest, SettingsDropOldCredentialKeysAndKeepTheHost) {
    std::ofstream(dir_ / "TVCONFIG.INI") << "[LastSession]\r\nRemoteHost=mail.test\r\n"
                                            "LogonName=admin\r\nLogonPassword=x\r\nPort=3002\r\n";
    ProgramSettings settings(dir_ / "TVCONFIG.INI");
    // Only RemoteHost is left in the file after construction.
    EXPECT_EQ(text("TVCONFIG.INI"), "[LastSession]\r\nRemoteHost=mail.test\r\n");
    EXPECT_EQ(settings.remoteHost(), "mail.test");
}

TEST_F(LogonInfoTest, DownloadWarningReadsYesInAnyCaseOrALeadingCapitalY) {
    ProgramSettings settings(dir_ / "TVCONFIG.INI");
    // No file means the default, which is on.
    EXPECT_TRUE(settings.downloadWarning());  // missing file: default Yes
    struct Case {
        const char* value;
        bool on;
    } cases[] = {{"Yes", true},  {"yES", true}, {"Yup", true},
                 {"yup", false}, {"No", false}, {"", false}};
    for (const auto& c : cases) {
        profile::writeString(dir_ / "TVCONFIG.INI", "Options", "DownloadWarning", c.value);
        // The same settings object sees each new value, so it does not keep an earlier read.
        EXPECT_EQ(settings.downloadWarning(), c.on) << c.value;
    }
}

TEST_F(LogonInfoTest, HostBookKeepsCredentialsScrambledAndNotesOnSeveralLines) {
    HostBook book(dir_ / "HOSTS.DAT");
    HostEntry entry{"admin", "s3cret", "4000", "6.8.5", "first line\r\nsecond line"};
    book.remember("mail.test", entry);
    // An entry with only default-constructed fields is still remembered as a host.
    book.remember("Alpha.test", HostEntry{});

    const std::string stored = text("HOSTS.DAT");
    EXPECT_EQ(stored.find("s3cret"), std::string::npos);
    EXPECT_EQ(stored.find("admin"), std::string::npos);
    // The notes keep their line break as "%e", so they fit on one line in the stored file.
    EXPECT_NE(stored.find("Notes=first line%esecond line\r\n"), std::string::npos);

    HostEntry back = book.entry("mail.test");
    EXPECT_EQ(back.logon, "admin");
    EXPECT_EQ(back.password, "s3cret");
    EXPECT_EQ(back.port, "4000");
    EXPECT_EQ(back.notes, "first line\r\nsecond line");
    // Alpha.test is listed before mail.test although it was remembered second, so hosts() is not
    // in insertion order.
    EXPECT_EQ(book.hosts(), (std::vector<std::string>{"Alpha.test", "mail.test"}));

    struct stat st {};
    ASSERT_EQ(::stat((dir_ / "HOSTS.DAT").c_str(), &st), 0);
    // The host book file may be read and written only by its owner.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(LogonInfoTest, UnknownHostGivesDefaults) {
    HostBook book(dir_ / "HOSTS.DAT");
    HostEntry e = book.entry("nowhere");
    // An unknown host gets port 3002 and version 6.8.5 with an empty logon.
    EXPECT_EQ(e.port, "3002");
    EXPECT_EQ(e.version, "6.8.5");
    EXPECT_TRUE(e.logon.empty());
}

TEST_F(LogonInfoTest, SessionFileRoundTripsWithScrambledCredentials) {
    // With no HOST.INI there is no session.
    EXPECT_FALSE(session_file::read(dir_).has_value());
    SessionInfo info{"127.0.0.1", "admin", "pw", "3100", "6.8.5", AccessLevel::Supervisor};
    ASSERT_TRUE(session_file::write(dir_, info));
    // The password must not be stored as a plain line of its own.
    EXPECT_EQ(text("HOST.INI").find("pw\r\n"), std::string::npos);
    auto back = session_file::read(dir_);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->host, "127.0.0.1");
    EXPECT_EQ(back->logon, "admin");
    EXPECT_EQ(back->password, "pw");
    EXPECT_EQ(back->port, "3100");
    EXPECT_EQ(back->access, AccessLevel::Supervisor);
}

// Well-formed versions inside the accepted range pass, and those outside it cancel the connect. A
// version that is not three dot-separated numbers, or is empty, keeps the form open with a
// message.
TEST_F(LogonInfoTest, ConnectChecksFollowTheVersionRules) {
    struct Case {
        const char* version;
        ConnectOutcome::Verdict verdict;
        const char* message;
    } cases[] = {
        {"6.8.5", ConnectOutcome::Accepted, ""},
        {"6.0.0", ConnectOutcome::Accepted, ""},
        {"7.0.0", ConnectOutcome::Accepted, ""},
        {"4.0.0", ConnectOutcome::Cancelled,
         "This version of TVConfig can only connect to Tervane v6.8.5 or higher."},
        {"10.0.0", ConnectOutcome::Cancelled,
         "This version of TVConfig can only connect to Tervane v6.8.5 or higher."},
        {"7.1", ConnectOutcome::StayOpen, "Minimum version must be 4.0.0."},
        {"6.9", ConnectOutcome::StayOpen, "Minimum version must be 4.0.0."},
        {"", ConnectOutcome::StayOpen, "Minimum version must be 4.0.0."},
    };
    ProgramSettings settings(dir_ / "TVCONFIG.INI");
    HostBook book(dir_ / "HOSTS.DAT");
    for (const auto& c : cases) {
        ConnectForm form;
        form.host = "mail.test";
        form.entry.version = c.version;
        ConnectOutcome out = confirmConnect(form, settings, book);
        EXPECT_EQ(out.verdict, c.verdict) << c.version;
        EXPECT_EQ(out.message, c.message) << c.version;
    }
}

// A port over 65535 would wrap round to another one on the socket.
TEST_F(LogonInfoTest, ThePortMustBeANumberFrom1To65535) {
    // Leading zeros are accepted. Zero, values over 65535, an empty value, letters, a sign, a
    // leading space and a digit string too long for any integer are refused.
    const struct {
        const char* port;
        bool accepted;
    } cases[] = {{"1", true},         {"3002", true},   {"65535", true},
                 {"000003002", true}, {"0", false},     {"65536", false},
                 {"70000", false},    {"", false},      {"30a2", false},
                 {"-1", false},       {" 3002", false}, {"99999999999999999999", false}};
    ProgramSettings settings(dir_ / "TVCONFIG.INI");
    HostBook book(dir_ / "HOSTS.DAT");
    for (const auto& c : cases) {
        ConnectForm form;
        form.host = "mail.test";
        form.entry.port = c.port;
        // The host is forgotten before each case, so an empty book after the call proves that this
        // case remembered nothing.
        book.forget(form.host);
        const ConnectOutcome out = confirmConnect(form, settings, book);
        EXPECT_EQ(out.verdict, c.accepted ? ConnectOutcome::Accepted : ConnectOutcome::StayOpen)
            << c.port;
        // Each refusal gives the same kPortRefused message.
        EXPECT_EQ(out.message, c.accepted ? "" : kPortRefused) << c.port;
        EXPECT_EQ(book.hosts().empty(), !c.accepted) << "a refused port remembers nothing";
    }
}

TEST_F(LogonInfoTest, ForgettingAPasswordKeepsTheRestOfTheEntry) {
    HostBook book(dir_ / "HOSTS.DAT");
    book.remember("mail.test", {"admin", "wrong", "3100", "7.0.0", "one\r\ntwo"});
    book.forgetPassword("mail.test");
    // Forgetting the password of an unknown host adds no entry for it.
    book.forgetPassword("other.test");
    EXPECT_EQ(book.hosts(), std::vector<std::string>{"mail.test"});
    const HostEntry after = book.entry("mail.test");
    EXPECT_EQ(after.password, "");
    EXPECT_EQ(after.logon, "admin");
    EXPECT_EQ(after.port, "3100");
    EXPECT_EQ(after.version, "7.0.0");
    EXPECT_EQ(after.notes, "one\r\ntwo");
}

TEST_F(LogonInfoTest, EmptyHostStaysOpenSilently) {
    ProgramSettings settings(dir_ / "TVCONFIG.INI");
    HostBook book(dir_ / "HOSTS.DAT");
    // An empty host keeps the form open with no message and writes no host book file.
    ConnectOutcome out = confirmConnect(ConnectForm{}, settings, book);
    EXPECT_EQ(out.verdict, ConnectOutcome::StayOpen);
    EXPECT_TRUE(out.message.empty());
    EXPECT_FALSE(std::filesystem::exists(dir_ / "HOSTS.DAT"));
}

// remember starts on: an accepted connect stores the host in both the settings and the book.
// Turned off, the next accepted connect clears RemoteHost and removes the host from the book.
TEST_F(LogonInfoTest, RememberOffForgetsTheHost) {
    ProgramSettings settings(dir_ / "TVCONFIG.INI");
    HostBook book(dir_ / "HOSTS.DAT");
    ConnectForm form;
    form.host = "mail.test";
    form.entry.logon = "admin";
    ASSERT_EQ(confirmConnect(form, settings, book).verdict, ConnectOutcome::Accepted);
    EXPECT_EQ(settings.remoteHost(), "mail.test");
    EXPECT_EQ(book.hosts(), std::vector<std::string>{"mail.test"});

    form.remember = false;
    ASSERT_EQ(confirmConnect(form, settings, book).verdict, ConnectOutcome::Accepted);
    EXPECT_EQ(settings.remoteHost(), "");
    EXPECT_TRUE(book.hosts().empty());
}

}  // namespace
}  // namespace tv
