/*
 * Tests FileSnapshot, which records files before they change so restore() can put them back.
 * keep(path) reads the file at that moment and returns false if it cannot. keep(path, content)
 * records the content given. Keeping a path that does not exist yet makes restore remove it. A
 * second keep of the same path does not replace the first record. restore returns an empty string
 * on success or a message naming the file it could not put back.
 */
#include "common/file_snapshot.h"

#include "common/atomic_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class FileSnapshotTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "file_snapshot_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    void write(const fs::path& file, const std::string& content) {
        ASSERT_EQ(tv::replaceFileAtomically(file, content), "");
    }
    std::string read(const fs::path& file) {
        std::string content;
        EXPECT_TRUE(tv::readWholeFile(file, content)) << file;
        return content;
    }

    fs::path dir;
};

TEST_F(FileSnapshotTest, RestorePutsBackChangedFilesAndRemovesNewOnes) {
    const fs::path changed = dir / "Alias.dat";
    const fs::path given = dir / "Staff@x.test.grp";
    const fs::path created = dir / "New.dat";
    write(changed, "a = b\r\n");
    write(given, "members\r\n");
    tv::FileSnapshot snapshot;
    ASSERT_TRUE(snapshot.keep(changed));
    // The content is given, so the file is not read for this record.
    snapshot.keep(given, "members\r\n");
    ASSERT_TRUE(snapshot.keep(created));
    // Kept again after a change: the first keeping wins.
    write(changed, "a = c\r\n");
    ASSERT_TRUE(snapshot.keep(changed));

    write(changed, "");
    write(given, "none\r\n");
    write(created, "new\r\n");
    EXPECT_EQ(snapshot.restore(), "");
    EXPECT_EQ(read(changed), "a = b\r\n");
    EXPECT_EQ(read(given), "members\r\n");
    EXPECT_FALSE(fs::exists(created));
    // Only Alias.dat and the group file remain: New.dat was removed and no temporary file was
    // left.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 2) << "no temporary file left";
}

TEST_F(FileSnapshotTest, AFileThatCannotBeReadIsNotKeptAndAFailedRestoreSaysWhich) {
    tv::FileSnapshot snapshot;
    fs::create_directory(dir / "UserList.dat");
    // A directory cannot be read as a file, so keep refuses it.
    EXPECT_FALSE(snapshot.keep(dir / "UserList.dat"));

    const fs::path file = dir / "Alias.dat";
    write(file, "a = b\r\n");
    ASSERT_TRUE(snapshot.keep(file));
    fs::remove(file);
    fs::create_directory(file);  // nothing can be renamed over it now
    const std::string failure = snapshot.restore();
    EXPECT_NE(failure.find(file.string()), std::string::npos) << failure;
}

}  // namespace
