// The MultiFetch entries file: an account's lines found in any letter case, and every change
// keeping the other lines byte for byte, all or nothing.
#include "store/multifetch_entries.h"

#include "common/atomic_file.h"
#include "file_key_store.h"
#include "store/file_ids.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tv {
namespace {

// Two lines of jsmith (the second in other letter case, with blanks and a bare LF), one of
// pjones, a line of jsmith's address that is no entry, a comment, an account whose address
// merely begins with jsmith's, and a last line without its break.
constexpr std::string_view kOther = "pjones@example.test, pop.two.test, pj, cGo=, No, Yes, No\r\n";
// Four fields where an entry has seven. The line begins with jsmith's address but is not one of
// jsmith's entries, and every change keeps it.
constexpr std::string_view kMalformed = "jsmith@example.test, half, an, entry\r\n";
// Because this last line has no break, appending entries after it first adds a CRLF.
constexpr std::string_view kTail =
    "# kept as it stands\r\n"
    "jsmith@example.test.uk, pop.four.test, uk, dWs=, No, No, No";
// The third line has blanks around its fields and a bare LF. Reading trims the blanks to give
// kThree, while moving keeps the line byte for byte apart from the address.
const std::string kFile =
    std::string("jsmith@example.test, pop.one.test, js, anM=, Yes, No, No\r\n") +
    std::string(kOther) + "JSmith@Example.TEST,  pop.three.test , js3 , anMz, Yes, Yes, Yes\n" +
    std::string(kMalformed) + std::string(kTail);

// An entry holds the six fields that follow the account address on its line, in line order.
const MultiFetchEntry kOne{"pop.one.test", "js", "anM=", "Yes", "No", "No"};
const MultiFetchEntry kThree{"pop.three.test", "js3", "anMz", "Yes", "Yes", "Yes"};
const MultiFetchEntry kNew{"mail.new.test", "me", "bWU=", "No", "Yes", "No"};

class MultiFetchEntriesTest : public ::testing::Test {
  protected:
    std::string content() {
        std::string text;
        EXPECT_TRUE(readWholeFile(path(), text));
        return text;
    }
    std::filesystem::path path() { return store.path(fileid::kMultiFetch); }

    test::FileKeyStore store;
};

TEST_F(MultiFetchEntriesTest, AnAccountsLinesAreThoseOfItsAddressInAnyCaseWithSevenFields) {
    store.writeFile(fileid::kMultiFetch, kFile);
    const struct {
        const char* account;
        std::vector<MultiFetchEntry> entries;
    } cases[] = {
        {"jsmith@example.test", {kOne, kThree}},
        {"JSMITH@EXAMPLE.TEST", {kOne, kThree}},
        {"pjones@example.test", {{"pop.two.test", "pj", "cGo=", "No", "Yes", "No"}}},
        {"jsmith@example.test.uk", {{"pop.four.test", "uk", "dWs=", "No", "No", "No"}}},
        {"smith@example.test", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account);
        EXPECT_EQ(readMultiFetchEntries(store, c.account), c.entries);
    }
    // A missing file reads as no entries.
    std::filesystem::remove(path());
    EXPECT_TRUE(readMultiFetchEntries(store, "jsmith@example.test").empty());
}

TEST_F(MultiFetchEntriesTest, ChangesKeepEveryOtherLineByteForByte) {
    const std::vector<MultiFetchEntry> two{kNew, kOne};
    // Writing removes every line of the account, in any letter case, and appends the new ones at
    // the end under the address as given to the call. Moving rewrites the address in place.
    // Dropping removes only that account's lines.
    const struct {
        const char* name;
        std::function<std::string()> change;
        std::string expected;
    } cases[] = {
        {"the account's lines replaced at the end",
         [&] { return writeMultiFetchEntries(store, "JSMITH@example.test", two); },
         std::string(kOther) + std::string(kMalformed) + std::string(kTail) +
             "\r\nJSMITH@example.test, mail.new.test, me, bWU=, No, Yes, No\r\n"
             "JSMITH@example.test, pop.one.test, js, anM=, Yes, No, No\r\n"},
        {"the account's lines written as none",
         [&] { return writeMultiFetchEntries(store, "jsmith@example.test", {}); },
         std::string(kOther) + std::string(kMalformed) + std::string(kTail)},
        {"moved where they stand",
         [&] { return moveMultiFetchEntries(store, "jsmith@example.test", "john@example.test"); },
         "john@example.test, pop.one.test, js, anM=, Yes, No, No\r\n" + std::string(kOther) +
             "john@example.test,  pop.three.test , js3 , anMz, Yes, Yes, Yes\n" +
             std::string(kMalformed) + std::string(kTail)},
        {"dropped", [&] { return dropMultiFetchEntries(store, "pjones@example.test"); },
         std::string(kFile).erase(kFile.find(kOther), kOther.size())},
        {"an account without lines", [&] { return dropMultiFetchEntries(store, "x@example.test"); },
         kFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from kFile, since every change rewrites the file.
        store.writeFile(fileid::kMultiFetch, kFile);
        EXPECT_EQ(c.change(), "");
        EXPECT_EQ(content(), c.expected);
    }
}

// Calls that have no entry to write leave a missing file missing.
TEST_F(MultiFetchEntriesTest, AMissingFileIsCreatedOnlyForEntries) {
    EXPECT_EQ(dropMultiFetchEntries(store, "jsmith@example.test"), "");
    EXPECT_EQ(moveMultiFetchEntries(store, "jsmith@example.test", "john@example.test"), "");
    EXPECT_EQ(writeMultiFetchEntries(store, "jsmith@example.test", {}), "");
    EXPECT_FALSE(std::filesystem::exists(path()));

    EXPECT_EQ(writeMultiFetchEntries(store, "jsmith@example.test", std::vector{kNew}), "");
    EXPECT_EQ(content(), "jsmith@example.test, mail.new.test, me, bWU=, No, Yes, No\r\n");
    // Masking with 077 keeps the group and other permission bits, and all of them must be clear.
    struct stat info {};
    ASSERT_EQ(::stat(path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 077, 0u);  // it holds passwords
}

// While it lives no file grows past a few bytes, whoever runs the test: a replacement fails.
class FileSizeLimit {
  public:
    // Lowers the soft file-size limit to 16 bytes. SIGXFSZ is ignored so that an oversized write
    // fails with an error instead of ending the process. The destructor restores both the limit
    // and the handler.
    FileSizeLimit() {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        signal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved_;
        // Only the soft limit changes. The hard limit stays as it was, so the destructor can raise
        // the soft limit back.
        small.rlim_cur = 16;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, signal_);
    }

  private:
    rlimit saved_{};
    void (*signal_)(int) = nullptr;
};

TEST_F(MultiFetchEntriesTest, AFailedChangeIsReportedAndLeavesTheFileAsItWas) {
    store.writeFile(fileid::kMultiFetch, kFile);
    {
        const FileSizeLimit limit;
        // Every replacement is longer than 16 bytes, so both calls must fail and return a
        // non-empty error text.
        EXPECT_NE(writeMultiFetchEntries(store, "jsmith@example.test", std::vector{kNew}), "");
        EXPECT_NE(dropMultiFetchEntries(store, "pjones@example.test"), "");
    }
    // Once the limit is lifted, the file is unchanged and the directory holds only that one entry,
    // so no partial replacement was left behind.
    EXPECT_EQ(content(), kFile);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(store.dir()), {}), 1);

    // A file that is there but cannot be read is never rewritten without its lines.
    std::filesystem::remove(path());
    // A directory at the file's path exists but does not read as a file. The write must fail and
    // leave the directory in place.
    std::filesystem::create_directory(path());
    EXPECT_NE(writeMultiFetchEntries(store, "jsmith@example.test", std::vector{kNew}), "");
    EXPECT_TRUE(std::filesystem::is_directory(path()));
}

TEST(MultiFetchLine, AnEntryIsStoredOnlyWhenItsLineReadsBackAsIt) {
    constexpr const char* kAccount = "jsmith@example.test";
    // An entry is stored only if splitting its line on ", " and trimming gives back the same
    // fields. "a,b" survives, but "a, b" splits and a leading blank is trimmed. The 462-letter
    // server makes a 500-character line; one more letter makes 501, which is refused.
    const struct {
        const char* name;
        MultiFetchEntry entry;
        bool stored;
    } cases[] = {
        {"plain", kNew, true},
        {"empty texts", {"", "", "", "No", "Yes", "No"}, true},
        {"commas without blanks", {"a,b", "c,", "bWU=", "No", "Yes", "No"}, true},
        {"the separator in the server", {"a, b", "me", "bWU=", "No", "Yes", "No"}, false},
        {"a blank around the logon", {"srv", " me", "bWU=", "No", "Yes", "No"}, false},
        {"a line break", {"srv", "me\nyou", "bWU=", "No", "Yes", "No"}, false},
        {"the longest line", {std::string(462, 's'), "", "", "No", "Yes", "No"}, true},
        {"a line too long", {std::string(463, 's'), "", "", "No", "Yes", "No"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readsBackAsWritten(kAccount, c.entry), c.stored);
    }
    // The line form is the address and the six fields joined by comma and blank, with no line
    // break.
    EXPECT_EQ(multiFetchLine(kAccount, kNew),
              "jsmith@example.test, mail.new.test, me, bWU=, No, Yes, No");
}

}  // namespace
}  // namespace tv
