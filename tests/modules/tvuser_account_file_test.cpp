// The account database file (UserList.dat): every byte of a record survives saving and
// reading, the sample site is in the library's own format, and damaged lines are counted and
// kept.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "account_site.h"
#include "common/scramble.h"

namespace tv::test {
namespace {

using AccountFile = AccountSite;

std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields;
    for (std::size_t begin = 0;;) {
        const std::size_t end = line.find('|', begin);
        fields.push_back(line.substr(begin, end - begin));
        if (end == std::string::npos) return fields;
        begin = end + 1;
    }
}

std::string joinFields(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? "|" : "") + fields[i];
    return line;
}

// The account lines of a database file, without their line ends.
std::vector<std::string> accountLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t begin = 0; begin < text.size();) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(begin, end - begin);
        begin = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() != '#') lines.push_back(line);
    }
    return lines;
}

// Records of every kind of content: random bytes everywhere (reserved bytes and bytes after a
// text's NUL included), all bits set, and every field filled to its width with the exclusion
// list at its 5000-byte limit.
UserInfo patternRecord(int pattern) {
    UserInfo r;
    if (pattern < 3) {
        std::mt19937 random(static_cast<unsigned>(pattern + 1));
        auto* bytes = reinterpret_cast<unsigned char*>(&r);
        for (std::size_t i = 0; i < sizeof r; ++i) bytes[i] = static_cast<unsigned char>(random());
    } else if (pattern == 3) {
        std::memset(&r, 0xFF, sizeof r);
    } else {
        std::memset(&r, 'x', sizeof r);
        for (char* field :
             {r.Email, r.Mailbox, r.Domain, r.FullName, r.MailDir, r.Password, r.ForwardingAddress,
              r.ForwardHost, r.ForwardEnvelope, r.ForwardPort, r.MailFormat, r.AutoRespScript,
              r.AutoRespProgram, r.AutoRespAddToList, r.AutoRespRemoveFromList, r.Comments})
            field[0] = '|';
        r.Comments[sizeof r.Comments - 1] = '\0';
        for (std::size_t i = 9; i < TV_AUTORESP_EXCLUSIONS_MAX; i += 10)
            r.AutoRespExclusions[i] = '\0';
        r.AutoRespExclusions[TV_AUTORESP_EXCLUSIONS_MAX] = '\0';
    }
    // The address must name the account: its text is fixed, the bytes after its NUL are not.
    static constexpr char kAddress[] = "full@example.test";
    std::memcpy(r.Email, kAddress, sizeof kAddress);
    return r;
}

TEST_F(AccountFile, EveryByteSurvivesSavingReadingAndSavingAgain) {
    for (int pattern = 0; pattern < 5; ++pattern) {
        SCOPED_TRACE(pattern);
        emptyDatabase();
        UserInfo plain = newAccount("full", "example.test", "Full Record");
        ASSERT_EQ(api().TV_AddUser(&plain, 0), 0);
        const UserInfo wanted = patternRecord(pattern);

        int h = api().TV_GetByEmail("full@example.test");
        ASSERT_EQ(api().TV_SetUserInfo(h, &wanted), 0);
        UserInfo read{};
        ASSERT_EQ(api().TV_GetUserInfo(h, &read), 1);
        EXPECT_EQ(std::memcmp(&read, &wanted, sizeof read), 0);
        api().TV_GetFree(h);
        const std::string saved = readFile(file("UserList.dat"));

        ASSERT_EQ(api().TV_ReloadUsers(), 1);
        EXPECT_EQ(api().TV_SkippedUserLines(), 0);
        h = api().TV_GetByEmail("full@example.test");
        std::memset(&read, 0, sizeof read);
        ASSERT_EQ(api().TV_GetUserInfo(h, &read), 1);
        EXPECT_EQ(std::memcmp(&read, &wanted, sizeof read), 0);
        ASSERT_EQ(api().TV_SetUserInfo(h, &read), 0);
        api().TV_GetFree(h);
        EXPECT_EQ(readFile(file("UserList.dat")), saved);
    }
}

TEST_F(AccountFile, TheSampleSiteIsInTheLibrarysOwnFormat) {
    const std::string sample = readFile(file("UserList.dat"));
    for (const std::string& address : addresses()) {
        const UserInfo r = recordOf(address);
        const int h = api().TV_GetByEmail(address.c_str());
        ASSERT_EQ(api().TV_SetUserInfo(h, &r), 0) << address;
        api().TV_GetFree(h);
    }
    const std::string written = readFile(file("UserList.dat"));
    EXPECT_EQ(written, sample);
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (written[i] == '\n') {
            ASSERT_EQ(written[i - 1], '\r') << "at " << i;
        }
    }
    EXPECT_EQ(written.substr(0, 2), "# ");
    // Passwords are not there in plain text.
    EXPECT_EQ(written.find("jsmith1"), std::string::npos);
    EXPECT_EQ(written.find("Pa55word"), std::string::npos);
}

// Lines that hold no readable account are counted, and every rewrite keeps them byte for byte
// in front of the account that followed them: the file goes back to the server, where a line
// left out would be an account deleted.
TEST_F(AccountFile, DamagedLinesAreCountedAndKeptInTheirPlace) {
    const std::vector<std::string> good = accountLines(readFile(file("UserList.dat")));
    ASSERT_EQ(good.size(), 6u);
    const std::vector<std::string> jsmith = splitFields(good[1]);
    ASSERT_EQ(jsmith.size(), 50u);

    // Each damaged copy of a good line gets an address of its own, so that only its damage can
    // make it fail.
    struct Damage {
        std::size_t field;
        std::string text;
    };
    const Damage damages[] = {
        {3, "John%G0Smith"},        // escape without hex digits
        {3, "John Smith%4"},        // escape cut short
        {3, "John\x01Smith"},       // raw control character
        {3, std::string(32, 'x')},  // wider than the field
        {5, "abc"},                 // not a scrambled text
        {6, "256"},                 // flag beyond a byte
        {17, "4294967296"},         // number beyond 32 bits
        {17, "-1"},
        {17, ""},
        {43, "2"},         // pruning flag
        {44, "yes"},       // restriction flag
        {46, "a@b.test"},  // exception list not ended
        {0, ""},           // no address
    };
    std::vector<std::string> unreadable;
    for (const Damage& d : damages) {
        std::vector<std::string> fields = jsmith;
        fields[0] = "d" + std::to_string(unreadable.size()) + "@example.test";
        fields[d.field] = d.text;
        unreadable.push_back(joinFields(fields));
    }
    std::vector<std::string> fields = jsmith;
    fields[0] = "extra@example.test";
    unreadable.push_back(joinFields(fields) + "|0");  // one field too many
    fields.pop_back();
    fields.pop_back();
    unreadable.push_back(joinFields(fields));                     // two too few
    unreadable.push_back(good[1].substr(0, good[1].size() / 2));  // cut short
    fields = jsmith;
    fields[0] = "JSMITH@EXAMPLE.TEST";
    unreadable.push_back(joinFields(fields));  // the address again: the first line wins
    ASSERT_EQ(unreadable.size(), 17u);

    // Unreadable line k stands in front of account k % 7, the seventh place being the end; line
    // ends alternate between LF and CR LF, and the last line has none.
    std::vector<std::string> lines;
    for (std::size_t place = 0; place <= good.size(); ++place) {
        for (std::size_t k = place; k < unreadable.size(); k += good.size() + 1)
            lines.push_back(unreadable[k]);
        if (place < good.size()) lines.push_back(good[place]);
    }
    std::string text = "# damaged copy\n\n";
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += lines[i] + (i + 1 == lines.size() ? "" : i % 2 ? "\r\n" : "\n");
    writeFile(file("UserList.dat"), text);

    ASSERT_EQ(api().TV_ReloadUsers(), 1);
    EXPECT_EQ(api().TV_SkippedUserLines(), 17);
    EXPECT_EQ(api().TV_UserCount(), 6);
    EXPECT_EQ(recordOf("jsmith@example.test").FullName, std::string("John Smith"));

    // Each change rewrites the file: the unreadable lines stay where they were, with CR LF.
    const auto expectLines = [&](const char* step) {
        SCOPED_TRACE(step);
        const std::string written = readFile(file("UserList.dat"));
        std::string wanted;
        for (const std::string& line : lines) wanted += line + "\r\n";
        ASSERT_GE(written.size(), wanted.size());
        EXPECT_EQ(written.substr(written.size() - wanted.size()), wanted);
        EXPECT_EQ(accountLines(written.substr(0, written.size() - wanted.size())),
                  std::vector<std::string>{});
    };
    UserInfo added = newAccount("after", "example.test", "After Damage");
    ASSERT_EQ(api().TV_AddUser(&added, 0), 0);
    lines.push_back(accountLines(readFile(file("UserList.dat"))).back());
    expectLines("an account added at the end");

    // The lines in front of a deleted account move up to the account after it.
    const std::string gone = splitFields(good[3])[0];
    ASSERT_EQ(api().TV_DeleteUser(gone.c_str(), TVUSER_PART_IDENTITY), 1);
    std::erase(lines, good[3]);
    expectLines("an account deleted");

    ASSERT_EQ(api().TV_ReloadUsers(), 1);
    EXPECT_EQ(api().TV_SkippedUserLines(), 17);
    EXPECT_EQ(api().TV_UserCount(), 6);
    const UserInfo r = recordOf("jsmith@example.test");
    const int h = api().TV_GetByEmail("jsmith@example.test");
    ASSERT_EQ(api().TV_SetUserInfo(h, &r), 0);
    api().TV_GetFree(h);
    expectLines("an account saved after reading the file again");
}

// A database of several MB is read in two halves at once: accounts, damaged lines and
// repeated addresses on both sides of the middle and next to it end up as one file read whole.
TEST_F(AccountFile, ALargeDatabaseReadsAsOne) {
    const std::vector<std::string> good = accountLines(readFile(file("UserList.dat")));
    std::vector<std::string> fields = splitFields(good[1]);
    const auto account = [&](std::size_t n) {
        fields[0] = "user" + std::to_string(n) + "@example.test";
        fields[1] = "user" + std::to_string(n);
        fields[3] = "Name " + std::to_string(n % 7);  // shared, as full names are
        return joinFields(fields);
    };
    constexpr std::size_t kAccounts = 30000;  // about 5 MB
    std::vector<std::string> lines;
    std::size_t unreadable = 0;
    for (std::size_t n = 0; n < kAccounts; ++n) {
        lines.push_back(account(n));
        if (n % 1000 == 999 || n == kAccounts / 2) {
            lines.push_back(account(n).substr(0, 40));  // damaged
            ++unreadable;
        }
        if (n % 1500 == 1499 || n == kAccounts / 2 + 1) {
            lines.push_back(account(n - 1000));  // an address again: the first line wins
            ++unreadable;
        }
    }
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    ASSERT_GT(text.size(), std::size_t{4} << 20);
    writeFile(file("UserList.dat"), text);

    ASSERT_EQ(api().TV_ReloadUsers(), 1);
    EXPECT_EQ(api().TV_SkippedUserLines(), static_cast<int>(unreadable));
    EXPECT_EQ(api().TV_UserCount(), static_cast<int>(kAccounts));
    for (std::size_t n : {std::size_t{0}, kAccounts / 2, kAccounts / 2 + 1, kAccounts - 1})
        EXPECT_EQ(recordOf("user" + std::to_string(n) + "@example.test").Mailbox,
                  "user" + std::to_string(n));
    // A shared full name finds its first account in the file.
    const int named = api().TV_GetByFullName("Name 3");
    UserInfo first{};
    ASSERT_EQ(api().TV_GetUserInfo(named, &first), 1);
    EXPECT_EQ(std::string(first.Email), "user3@example.test");
    api().TV_GetFree(named);
    // Enumeration follows the file.
    int handle = -1;
    const int search = api().TV_FindFirst(&handle);
    ASSERT_GT(search, 0);
    std::size_t n = 0;
    for (bool more = true; more; more = api().TV_FindNext(search, &handle) == 1) {
        UserInfo r{};
        ASSERT_EQ(api().TV_GetUserInfo(handle, &r), 1);
        EXPECT_EQ(std::string(r.Email), "user" + std::to_string(n++) + "@example.test");
    }
    api().TV_FindClose(search);
    EXPECT_EQ(n, kAccounts);

    // Written back, every line stands where it stood.
    UserInfo added = newAccount("after", "example.test", "After");
    ASSERT_EQ(api().TV_AddUser(&added, 0), 0);
    lines.push_back(accountLines(readFile(file("UserList.dat"))).back());
    EXPECT_EQ(accountLines(readFile(file("UserList.dat"))), lines);
}

TEST_F(AccountFile, OtherSpellingsOfARecordAreReadAndWrittenBackInTheLibrarysOwn) {
    const std::vector<std::string> good = accountLines(readFile(file("UserList.dat")));
    const std::vector<std::string> jsmith = splitFields(good[1]);
    ASSERT_EQ(jsmith[3], "John Smith");
    ASSERT_EQ(jsmith[5], "r+nS2+2Ing==");
    // Each spelling as read, and as the library writes what it holds.
    struct Spelling {
        std::size_t field;
        std::string read;
        std::string written;
    };
    const Spelling spellings[] = {
        {3, "John%20Smith", "John Smith"},      // an escape where none is needed
        {3, "%4aohn Smith", "John Smith"},      // small hex digits
        {3, "John#Smith", "John%23Smith"},      // '#' left as it is
        {3, "John Smith%00%00", "John Smith"},  // zeros at the end are not kept
        {16, "%00", ""},
        {5, "r+nS2+2Inh==", "r+nS2+2Ing=="},  // stray bits in the last quantum
        // The hidden text ends at its NUL.
        {5, scramble(std::string("js\0mith", 7)), scramble("js")},
        {6, "00", "0"},  // leading zeros
        {17, "0000", "0"},
    };
    std::string text = readFile(file("UserList.dat"));
    std::vector<std::string> expected = good;
    for (std::size_t i = 0; i < std::size(spellings); ++i) {
        std::vector<std::string> fields = jsmith;
        fields[0] = "s" + std::to_string(i) + "@example.test";
        fields[spellings[i].field] = spellings[i].read;
        text += joinFields(fields) + "\r\n";
        fields[spellings[i].field] = spellings[i].written;
        expected.push_back(joinFields(fields));
    }
    writeFile(file("UserList.dat"), text);

    ASSERT_EQ(api().TV_ReloadUsers(), 1);
    EXPECT_EQ(api().TV_SkippedUserLines(), 0);
    const int h = api().TV_GetByEmail("s1@example.test");
    char fullName[sizeof(UserInfo::FullName)];
    api().TV_GetFullName(h, fullName, sizeof fullName);
    EXPECT_STREQ(fullName, "John Smith");
    api().TV_GetFree(h);

    // Saving writes every account: the lines read in the library's own form as they were.
    UserInfo added = newAccount("after", "example.test", "After Reading");
    ASSERT_EQ(api().TV_AddUser(&added, 0), 0);
    std::vector<std::string> written = accountLines(readFile(file("UserList.dat")));
    ASSERT_EQ(written.size(), expected.size() + 1);
    written.pop_back();
    EXPECT_EQ(written, expected);
}

TEST_F(AccountFile, RandomBytesNeverPassForAccounts) {
    std::mt19937 random(20261212);
    std::string text = readFile(file("UserList.dat"));
    int considered = 0;
    for (int line = 0; line < 300; ++line) {
        std::string bytes(random() % 400, '\0');
        for (char& c : bytes) {
            c = static_cast<char>(random() % 4 == 0 ? '|' : random());
            if (c == '\n') c = ' ';
        }
        if (!bytes.empty() && bytes.back() == '\r') bytes.back() = ' ';
        if (!bytes.empty() && bytes.front() != '#') ++considered;
        text += bytes + "\r\n";
    }
    writeFile(file("UserList.dat"), text);
    ASSERT_EQ(api().TV_ReloadUsers(), 1);
    EXPECT_EQ(api().TV_UserCount(), 6);
    EXPECT_EQ(api().TV_SkippedUserLines(), considered);
}

TEST_F(AccountFile, AnUnreadableDatabaseRefusesChanges) {
    fs::remove(file("UserList.dat"));
    fs::create_directory(file("UserList.dat"));  // there, but not a file that can be read
    EXPECT_EQ(api().TV_ReloadUsers(), 0);
    EXPECT_EQ(api().TV_UserCount(), 0);
    UserInfo added = newAccount("mlee", "example.test", "Mary Lee");
    EXPECT_EQ(api().TV_AddUser(&added, 0), TVUSER_MSG_DATABASE_NOT_READ);
    EXPECT_NE(message(TVUSER_MSG_DATABASE_NOT_READ), "Unknown error");
}

}  // namespace
}  // namespace tv::test
