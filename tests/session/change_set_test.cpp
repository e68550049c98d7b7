// What a review lists between the pristine copy and the work directory.
#include "session/change_set.h"

#include "scratch_dir.h"
#include "session/account_changes.h"
#include "session/secret_values.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

namespace fs = std::filesystem;

// kJsmith is one account line with its fields split by '|' and no line ending. Field 0 is the
// address that identifies the account, field 3 is the full name and field 5 is the stored password
// value, which no formatted output below may show.
constexpr const char* kJsmith =
    "jsmith@example.test|jsmith|example.test|John Smith|C:\\TERVANE\\USERS\\example.test\\jsmith\\|"
    "r+nS2+2Ing==|0|0|1|1|1|0|0|0|0|0||0|0|0||||||||||||0||0|0|0|0||0|0|0|||1|0|||0||";

// Returns line with its zero-based field-th '|'-separated field replaced by value. The loop moves
// start to one past each separator in turn, and the replaced length runs to the next '|'. For the
// last field, find gives npos and replace stops at the end of the string. For example, field 1 of
// "a|b|c" gives start 2 and length 1, so the result is "a|X|c". field must be less than the number
// of fields.
std::string withField(std::string line, std::size_t field, const std::string& value) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < field; ++i) start = line.find('|', start) + 1;
    return line.replace(start, line.find('|', start) - start, value);
}

// One file in two versions: the text review lists for it.
struct Case {
    // Label printed with any failed expectation.
    const char* what;
    // The file is written under this name in both directories.
    const char* name;
    // nullopt means the file is absent on that side, and the header then names /dev/null.
    std::optional<std::string> before;
    std::optional<std::string> after;
    // The expected text after the "---" and "+++" header lines.
    std::string listed;
};

TEST(ChangeSet, ListsEachKindOfFileInItsOwnTerms) {
    const std::string account = std::string(kJsmith) + "\r\n";
    // Only the full name differs, so one field change is expected.
    const std::string renamed = withField(kJsmith, 3, "Johnny Smith") + "\r\n";
    // Only the password field differs, so the value must show as "(changed)" and not in clear.
    const std::string newPassword = withField(kJsmith, 5, "c2VjcmV0MQ==") + "\r\n";
    // A new address in field 0 makes this a different account rather than a changed one. The line
    // ending is added where it is used.
    const std::string other = withField(withField(kJsmith, 0, "new@example.test"), 1, "new");
    // The explicit length keeps the embedded NUL byte, which a constructor without a length would
    // stop at.
    const std::string binary("GIF\0\x01", 5);
    const Case cases[] = {
        {"INI key changed, added and removed", "Tervane.ini",
         "[Domain]\r\nDomainName=example.test\r\nOld=1\r\n",
         "[Domain]\r\nDomainName=example.org\r\nNew=2\r\n",
         "[Domain] DomainName: example.test -> example.org\n"
         "[Domain] New: (absent) -> 2\n"
         "[Domain] Old: 1 -> (absent)\n"},
        {"INI section added", "CFilter.ini", "[A]\r\nx=1\r\n", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n",
         "[B] y: (absent) -> 2\n"},
        {"scrambled INI setting", "DomainFetch.ini", "[DomainFetch]\r\nPassword=abc=\r\n",
         "[DomainFetch]\r\nPassword=xyz=\r\n", "[DomainFetch] Password: (changed)\n"},
        {"gateway shared secret", "Gateways.dat", "[gw.test]\r\nSharedSecret=one\r\n",
         "[gw.test]\r\nSharedSecret=two\r\n", "[gw.test] SharedSecret: (changed)\n"},
        {"line file", "Alias.dat", "# aliases\r\na = b\r\nc = d\r\ne = f\r\n",
         "# aliases\r\na = b\r\nc = x\r\ne = f\r\ng = h\r\n",
         "@@ -3,1 +3,1 @@\n-c = d\n+c = x\n@@ -4,0 +5,1 @@\n+g = h\n"},
        {"line file added", "Relay.dat", std::nullopt, "10.0.0.1\r\n",
         "@@ -0,0 +1,1 @@\n+10.0.0.1\n"},
        {"MultiFetch password hidden", "MultiFetch.dat", "a@b, pop.test, me, c2VjcmV0, Yes\r\n",
         "a@b, pop.test, me, b3RoZXI=, Yes\r\n",
         "@@ -1,1 +1,1 @@\n-a@b, pop.test, me, (secret), Yes\n+a@b, pop.test, me, (secret), Yes\n"},
        {"account field", "UserList.dat", account, renamed,
         "jsmith@example.test FullName: John Smith -> Johnny Smith\n"},
        {"account password", "UserList.dat", account, newPassword,
         "jsmith@example.test Password: (changed)\n"},
        {"account added and removed", "UserList.dat", "# head\r\n" + account,
         "# head\r\n" + other + "\r\n", "+ new@example.test\n- jsmith@example.test\n"},
        {"binary", "Logo.dat", binary, binary + "more", "size: 5 -> 9 bytes\n"},
    };
    // Each case gets fresh directories, so no file from one case is compared in the next.
    for (const Case& c : cases) {
        test::ScratchDir before, after;
        if (c.before) before.write(c.name, *c.before);
        if (c.after) after.write(c.name, *c.after);
        const ChangeSet changes = compareDirectories(before.path(), after.path());
        // Each case writes only one file, so exactly one file entry must come back.
        ASSERT_EQ(changes.files.size(), 1u) << c.what;
        const std::string text = formatChangeSet(changes);
        // The header names each side as before/ or after/ plus the file name, or /dev/null where
        // that side had no file.
        const std::string head =
            std::string("--- ") + (c.before ? std::string("before/") + c.name : "/dev/null") +
            "\n+++ " + (c.after ? std::string("after/") + c.name : "/dev/null") + "\n";
        EXPECT_EQ(text, head + c.listed) << c.what;
        // No secret value may show in any case's output, including the MultiFetch one, where both
        // lines differ only in the hidden field.
        EXPECT_EQ(text.find("c2VjcmV0"), std::string::npos) << c.what;
        EXPECT_EQ(text.find("r+nS2+2Ing=="), std::string::npos) << c.what;
    }
}

// Identical files and files that appear only in after but are transfer files, here HOST.INI and
// Packet.zip, give an empty change set.
TEST(ChangeSet, EqualFilesAndTransferFilesAreNotListed) {
    test::ScratchDir before, after;
    for (const test::ScratchDir* dir : {&before, &after}) dir->write("Alias.dat", "a = b\r\n");
    after.write("HOST.INI", "[ThisSession]\r\nPassword=x\r\n");
    after.write("Packet.zip", "PK");
    EXPECT_TRUE(compareDirectories(before.path(), after.path()).empty());
}

TEST(ChangeSet, AccountLinesHaveAsManyFieldsAsTheNamesSay) {
    // A line with n separators has n + 1 fields, and the list of names must cover each of them so
    // every field can be named in output.
    std::size_t fields = 1;
    for (const char c : std::string_view(kJsmith)) fields += c == '|';
    EXPECT_EQ(accountLineFieldNames().size(), fields);
}

TEST(LineDiff, FindsTheShortestEdit) {
    const auto lines = [](std::string_view text) { return splitLines(text); };
    // A CRLF against an LF line ending, or a missing final newline, is no difference.
    EXPECT_TRUE(diffLines(lines("a\nb\n"), lines("a\r\nb")).empty());
    EXPECT_EQ(diffLines(lines("a\nb\nc\nd\n"), lines("a\nc\nd\ne\n")),
              (std::vector<DiffHunk>{{1, 1, 1, 0}, {4, 0, 3, 1}}));
    // A swap takes two one-line edits rather than a two-line replacement: x is deleted at the
    // front and added again after y.
    EXPECT_EQ(diffLines(lines("x\ny\n"), lines("y\nx\n")),
              (std::vector<DiffHunk>{{0, 1, 0, 0}, {2, 0, 1, 1}}));
    // Beyond the edit limit the middle is given as one replacement.
    EXPECT_EQ(diffLines(lines("a\nb\nc\nz\n"), lines("a\nx\ny\nz\n"), 2),
              (std::vector<DiffHunk>{{1, 2, 1, 2}}));
}

}  // namespace
}  // namespace tv
