// The host book carried to another home through a comma-separated file, without passwords.
#include "session/host_book_transfer.h"

#include "common/atomic_file.h"
#include "session/scratch_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

namespace fs = std::filesystem;

// Exports one book to CSV and imports it into another that already knows one host.
TEST(HostBookTransfer, HostsGoWithoutPasswordsAndComeBackWithWhatTheBookKnew) {
    test::ScratchDir dir;
    HostBook from(dir.path() / "from" / "HOSTS.DAT");
    fs::create_directories(dir.path() / "from");
    from.remember("mail.example.test", {"admin", "hunter2", "3002", "6.8.5", "first\r\nsecond"});
    // A host with a non-ASCII byte, a comma and quotes checks that the CSV quoting round-trips.
    from.remember("Jos\xE9's, \"box\"", {"r\xF6ot", "pw", "4000", "7.0.0", ""});
    const std::string text = hostBookText(from);
    EXPECT_EQ(text.find("hunter2"), std::string::npos);
    // The header row is fixed, uses CRLF and has no password column.
    EXPECT_TRUE(text.starts_with("\"Host\",\"Logon\",\"Port\",\"Version\",\"Notes\"\r\n")) << text;
    const fs::path file = dir.write("hosts.csv", text);

    // The other home already knows one of the hosts, in other letters, with its password.
    fs::create_directories(dir.path() / "to");
    HostBook to(dir.path() / "to" / "HOSTS.DAT");
    // The same host in other letter case counts as known. Import keeps its password and takes the
    // other fields from the file, so the book still holds two hosts.
    to.remember("MAIL.example.test", {"old", "kept", "1", "6.8.5", ""});
    const HostBookImport result = importHostBook(file, to);
    EXPECT_TRUE(result.error.empty()) << result.error;
    EXPECT_TRUE(result.refused.empty());
    EXPECT_EQ(result.remembered, 2);
    for (const std::string& host : from.hosts()) {
        const HostEntry was = from.entry(host), now = to.entry(host);
        EXPECT_EQ(now.logon, was.logon) << host;
        EXPECT_EQ(now.port, was.port) << host;
        EXPECT_EQ(now.version, was.version) << host;
        EXPECT_EQ(now.notes, was.notes) << host;
    }
    EXPECT_EQ(to.entry("mail.example.test").password, "kept");
    // A host new to this book comes in with no password.
    EXPECT_EQ(to.entry("Jos\xE9's, \"box\"").password, "");
    EXPECT_EQ(to.hosts().size(), 2u);
}

TEST(HostBookTransfer, LinesThatCannotBeRememberedAreNamedAndTheOthersTaken) {
    test::ScratchDir dir;
    HostBook book(dir.path() / "HOSTS.DAT");
    // A byte order mark, LF line endings, a short row and a blank last line are all accepted as
    // input.
    const fs::path file =
        dir.write("hosts.csv",
                  "\xEF\xBB\xBF\"Host\",\"Logon\",\"Port\",\"Version\",\"Notes\"\n"
                  "\"good.test\",\"a\",\"3002\",\"6.8.5\",\"\"\n"
                  "\"[bad]\",\"a\",\"3002\",\"6.8.5\",\"\"\n"
                  "\"port.test\",\"a\",\"70000\",\"6.8.5\",\"\"\n"
                  ",\"a\",\"3002\"\n"
                  "\n");
    const HostBookImport result = importHostBook(file, book);
    EXPECT_EQ(result.remembered, 1);
    EXPECT_EQ(result.refused,
              (std::vector<std::string>{"line 3: '[' or ']' in the host",
                                        "line 4: the port is not a number from 1 to 65535",
                                        "line 5: no host"}));
    EXPECT_EQ(book.hosts(), (std::vector<std::string>{"good.test"}));

    // A first line that names other fields rejects the whole file, and nothing is imported.
    const fs::path other = dir.write("other.csv", "Name,Address\n");
    EXPECT_EQ(importHostBook(other, book).error,
              "The file " + other.string() +
                  " is no host book export: its first line does not name the fields "
                  "\"Host\",\"Logon\",\"Port\",\"Version\",\"Notes\".");
    EXPECT_EQ(importHostBook(dir.path() / "missing.csv", book).error,
              "The file " + (dir.path() / "missing.csv").string() + " could not be read.");
}

}  // namespace
}  // namespace tv
