/*
 * Checks that profile reads follow the file on disk even though a parse of it is cached. SetUp
 * reads the file once so that the cache holds it. Each test then changes one thing about the file:
 * its size, its modification time, its identity, whether it exists, or its contents through the
 * profile's own writes. The next read must see that change.
 */
#include "platform/profile.h"
#include "profile_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace tv {
namespace {

using test::TempDirTest;

class ProfileCache : public TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        file_ = path("cached.ini");
        writeText(file_, "[A]\r\nk=old\r\n");
        // A fixed modification time lets the tests below keep it exactly equal or move it by a
        // single nanosecond while the contents change.
        setMtime(file_, 1000000000, 0);
        ASSERT_EQ(profile::getString(file_, "A", "k"), "old");  // now cached
    }
    std::filesystem::path file_;
};

TEST_F(ProfileCache, SameSizeNewerTimeIsReread) {
    writeText(file_, "[A]\r\nk=new\r\n");
    // "old" and "new" have the same length, so only the one-nanosecond change in modification time
    // marks the file as changed.
    setMtime(file_, 1000000000, 1);  // a nanosecond later is enough
    EXPECT_EQ(profile::getString(file_, "A", "k"), "new");
}

TEST_F(ProfileCache, OtherSizeSameTimeIsReread) {
    writeText(file_, "[A]\r\nk=newer\r\n");
    // Size and time are both as they were, except that the value is two bytes longer, so the size
    // alone must trigger the re-read.
    setMtime(file_, 1000000000, 0);
    EXPECT_EQ(profile::getString(file_, "A", "k"), "newer");
}

TEST_F(ProfileCache, FileReplacedByRenameIsReread) {
    // Same size and time: only the file's identity tells the versions apart.
    const std::filesystem::path other = path("other.ini");
    writeText(other, "[A]\r\nk=new\r\n");
    setMtime(other, 1000000000, 0);
    // writeText rewrites in place, but rename puts a different file under the same name, so here
    // only the file identity differs from the cached one.
    ASSERT_EQ(std::rename(other.c_str(), file_.c_str()), 0);
    EXPECT_EQ(profile::getString(file_, "A", "k"), "new");
}

TEST_F(ProfileCache, RemovedFileReadsAsDefaults) {
    std::filesystem::remove(file_);
    // The cached "old" must not outlive the file, so the read falls back to the given default.
    EXPECT_EQ(profile::getString(file_, "A", "k", "gone"), "gone");
    writeText(file_, "[A]\r\nk=back\r\n");
    EXPECT_EQ(profile::getString(file_, "A", "k"), "back");
}

TEST_F(ProfileCache, OwnWritesAreSeenAndBuildOnTheCurrentFile) {
    ASSERT_TRUE(profile::writeString(file_, "A", "k", "mine"));
    EXPECT_EQ(profile::getString(file_, "A", "k"), "mine");

    // A change behind our back must not be lost by our next write.
    writeText(file_, "[A]\r\nk=mine\r\nx=theirs\r\n");
    // The outside edit gets a later time, so the next write has to re-read the file and keep
    // "x=theirs" instead of building on its cached copy.
    setMtime(file_, 1000000005, 0);
    ASSERT_TRUE(profile::writeString(file_, "A", "y", "ours"));
    EXPECT_EQ(readText(file_), "[A]\r\nk=mine\r\nx=theirs\r\ny=ours\r\n");
}

TEST_F(ProfileCache, PathsSpelledDifferentlyAgree) {
    // The "." component spells the same file another way, and the test expects reads and writes
    // through either spelling to agree.
    const std::filesystem::path alias = dir_ / "." / "cached.ini";
    ASSERT_EQ(profile::getString(alias, "A", "k"), "old");
    ASSERT_TRUE(profile::writeString(alias, "A", "k", "via alias"));
    EXPECT_EQ(profile::getString(file_, "A", "k"), "via alias");
}

}  // namespace
}  // namespace tv
