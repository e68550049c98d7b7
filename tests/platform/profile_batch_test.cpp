// Writes held in a batch: reads see them at once, the commit writes each changed file once,
// and a file that cannot be written is reported without costing the others.
#include "platform/profile.h"
#include "profile_test_support.h"
#include "support/replace_counter.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::TempDirTest;
using Paths = std::vector<std::filesystem::path>;

class ProfileBatch : public TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        for (const auto& [name, text] : kFiles) {
            writeText(path(name), text);
            setMtime(path(name), 1000000000, 0);
        }
    }
    // A failing test must not leave its batch open for the next one.
    void TearDown() override {
        (void)profile::commitBatch();
        TempDirTest::TearDown();
    }

    struct stat before(const char* name) const {
        return statOf(path(name));
    }
    // Same file, same bytes, never written: a replace would bring a new inode.
    void expectUntouched(const char* name, const struct stat& was) const {
        SCOPED_TRACE(name);
        const struct stat now = statOf(path(name));
        EXPECT_EQ(readText(path(name)), kFiles.at(name));
        EXPECT_EQ(now.st_ino, was.st_ino);
        EXPECT_EQ(now.st_mtim.tv_sec, was.st_mtim.tv_sec);
    }

    const std::map<std::string, std::string> kFiles = {
        {"a.ini", "[A]\r\nk=old\r\n; note\r\n\r\n[Gone]\r\nx=1\r\n"},
        {"b.ini", "[B]\r\nx=1\r\ny=2\r\n"},
        {"c.ini", "[C]\r\nz=3\r\n"},
    };
};

TEST_F(ProfileBatch, WritesAreReadBackAtOnceAndReachTheDiskInOneReplacePerFile) {
    const auto a = path("a.ini"), b = path("b.ini"), c = path("c.ini");
    const struct stat c0 = before("c.ini");
    test::ReplaceCounter replaces(dir_);

    profile::beginBatch();
    ASSERT_TRUE(profile::writeString(a, "A", "k", "new"));
    ASSERT_TRUE(profile::writeString(dir_ / "." / "a.ini", "A", "n", "0x10"));
    ASSERT_TRUE(WriteYesNo(a, "A", "flag", true));
    ASSERT_TRUE(DeleteProfileSection(a, "Gone"));
    ASSERT_TRUE(WriteProfileString(a, "Added", "v", "1"));
    ASSERT_TRUE(DeleteProfileKey(a, "Added", "v"));
    ASSERT_TRUE(profile::writeSection(b, "B", {{"x", "10"}, {"w", "4"}}));
    ASSERT_TRUE(profile::deleteKey(b, "B", "w"));
    ASSERT_TRUE(profile::renameSection(b, "B", "Renamed"));
    ASSERT_TRUE(profile::writeString(b, "New", "k", "v"));
    ASSERT_TRUE(profile::deleteKeyAndEmptySection(b, "New", "k"));
    ASSERT_EQ(profile::getString(c, "C", "z"), "3");

    EXPECT_EQ(profile::getString(a, "a", "K"), "new");
    EXPECT_EQ(profile::getInt(a, "A", "n", 0), 16);
    EXPECT_TRUE(ReadYesNo(a, "A", "flag", false));
    EXPECT_EQ(profile::sectionNames(a), std::vector<std::string>{"A"});
    EXPECT_EQ(profile::keyNames(a, "A"), (std::vector<std::string>{"k", "n", "flag"}));
    EXPECT_EQ(profile::readSection(b, "Renamed"), (profile::Entries{{"x", "10"}}));
    EXPECT_FALSE(profile::sectionExists(b, "B"));
    EXPECT_EQ(readText(a), kFiles.at("a.ini"));
    EXPECT_EQ(readText(b), kFiles.at("b.ini"));
    EXPECT_TRUE(replaces.counts().empty());

    EXPECT_EQ(profile::commitBatch(), Paths{});
    EXPECT_EQ(readText(a), "[A]\r\nk=new\r\nn=0x10\r\nflag=Yes\r\n; note\r\n\r\n");
    EXPECT_EQ(readText(b), "[Renamed]\r\nx=10\r\n");
    expectUntouched("c.ini", c0);
    EXPECT_EQ(replaces.counts(), (std::map<std::string, int>{{"a.ini", 1}, {"b.ini", 1}}));

    // Once committed, writes go straight to the file again.
    ASSERT_TRUE(profile::writeString(b, "Renamed", "x", "11"));
    EXPECT_EQ(readText(b), "[Renamed]\r\nx=11\r\n");
    EXPECT_EQ(profile::commitBatch(), Paths{});
    EXPECT_EQ(replaces.counts().at("b.ini"), 2);
}

TEST_F(ProfileBatch, AFileBackToWhatIsOnDiskIsNotWritten) {
    const struct stat a0 = before("a.ini"), b0 = before("b.ini");
    profile::beginBatch();
    ASSERT_TRUE(profile::writeString(path("a.ini"), "A", "k", "changed"));
    ASSERT_TRUE(profile::writeString(path("a.ini"), "A", "k", "old"));
    ASSERT_TRUE(profile::writeString(path("b.ini"), "B", "x", "1"));  // the value it holds
    // Created and emptied again: the file is not made at all.
    ASSERT_TRUE(profile::writeString(path("new.ini"), "S", "k", "v"));
    ASSERT_TRUE(DeleteProfileKey(path("new.ini"), "S", "k"));
    EXPECT_EQ(profile::commitBatch(), Paths{});
    expectUntouched("a.ini", a0);
    expectUntouched("b.ini", b0);
    EXPECT_FALSE(std::filesystem::exists(path("new.ini")));
}

// Another writer changes a file while the batch holds edits for it: the batch keeps reading
// its own text, and the commit makes the batch's edits on the file as it now is, so that
// neither side's changes are lost.
TEST_F(ProfileBatch, ChangesOnDiskDuringTheBatchAreKept) {
    const auto a = path("a.ini");
    profile::beginBatch();
    ASSERT_TRUE(profile::writeString(a, "A", "k", "mine"));
    writeText(a, "[A]\r\nk=old\r\nx=theirs\r\n");
    setMtime(a, 1000000100, 0);
    profile::clearCache();  // must not drop what the batch holds
    EXPECT_EQ(profile::getString(a, "A", "k"), "mine");
    EXPECT_EQ(profile::getString(a, "A", "x", "unseen"), "unseen");
    ASSERT_TRUE(profile::writeString(a, "A", "y", "also mine"));

    EXPECT_EQ(profile::commitBatch(), Paths{});
    EXPECT_EQ(readText(a), "[A]\r\nk=mine\r\nx=theirs\r\ny=also mine\r\n");
    EXPECT_EQ(profile::getString(a, "A", "x"), "theirs");
}

// A UTF-16LE file is held, rebased and written in its own encoding, every untouched line
// byte for byte.
TEST_F(ProfileBatch, UnicodeFilesKeepTheirEncoding) {
    const auto u = path("u.ini");
    writeText(u, test::utf16LeFile(u"[U]\r\nk=old\r\nwide=\u4e2d\r\n"));
    profile::beginBatch();
    ASSERT_TRUE(profile::writeString(u, "U", "k", "new"));
    ASSERT_TRUE(profile::writeSection(u, "T", {{"t", "\x80"}, {"flag", std::nullopt}}));
    EXPECT_EQ(profile::getString(u, "U", "k"), "new");
    EXPECT_EQ(profile::getString(u, "U", "wide"), "?");
    EXPECT_EQ(profile::sectionNames(u), (std::vector<std::string>{"U", "T"}));

    // Another writer adds a line meanwhile: the commit makes the edits again on its text.
    writeText(u, test::utf16LeFile(u"[U]\r\nk=old\r\nwide=\u4e2d\r\ntheirs=\U0001F600\r\n"));
    setMtime(u, 1000000100, 0);
    EXPECT_EQ(profile::commitBatch(), Paths{});
    EXPECT_EQ(readText(u), test::utf16LeFile(u"[U]\r\nk=new\r\nwide=\u4e2d\r\ntheirs=\U0001F600\r\n"
                                             u"[T]\r\nt=\u20ac\r\nflag\r\n"));
    EXPECT_EQ(profile::readSection(u, "T"),
              (profile::Entries{{"t", "\x80"}, {"flag", std::nullopt}}));
    EXPECT_EQ(profile::getString(u, "U", "theirs"), "?");
}

// Files that cannot be written when the batch is committed: their path is reported, their
// edits dropped (reads follow the disk again), and every other file is still written.
TEST_F(ProfileBatch, AFileThatCannotBeWrittenIsReportedAndCostsNoOtherFile) {
    struct Case {
        const char* name;
        std::filesystem::path target;
        std::function<void()> spoil;  // run after the edits are held
    };
    const std::filesystem::path plain = path("plain");
    writeText(plain, "a regular file, not a directory");
    const Case cases[] = {
        {"parent is a regular file", plain / "x.ini", [] {}},
        {"replaced by a directory", path("c.ini"),
         [&] {
             std::filesystem::remove(path("c.ini"));
             std::filesystem::create_directory(path("c.ini"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string value = std::string("for ") + c.name;
        profile::beginBatch();
        ASSERT_TRUE(profile::writeString(c.target, "C", "z", value));
        ASSERT_TRUE(profile::writeString(path("a.ini"), "A", "k", value));
        EXPECT_EQ(profile::getString(c.target, "C", "z"), value);
        c.spoil();

        EXPECT_EQ(profile::commitBatch(), Paths{c.target});
        EXPECT_EQ(profile::getString(c.target, "C", "z", "nothing"), "nothing");
        EXPECT_EQ(profile::getString(path("a.ini"), "A", "k"), value);
        EXPECT_NE(readText(path("a.ini")).find("k=" + value + "\r\n"), std::string::npos);
    }
}

}  // namespace
}  // namespace tv
