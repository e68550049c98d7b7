/*
 * Tests the work-directory helpers. emptyDirectory removes everything under a directory and
 * returns an empty path on success, or else the path it could not clear. makeTempFile creates a
 * new empty file named with the prefix, one to four hex digits and ".TMP", and returns an empty
 * path when the directory does not exist.
 */
#include "session/work_dir.h"

#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <set>

namespace {

namespace fs = std::filesystem;
using tv::test::ScratchDir;

TEST(WorkDir, EmptyDirectoryDeletesEveryKindOfEntry) {
    ScratchDir dir;
    const fs::path work = dir.path() / "TVCFGWRK";
    fs::create_directories(work / "sub" / "deeper");
    const fs::path outside = dir.write("outside.txt", "keep");
    dir.write("TVCFGWRK/Packet.zip", "zip");
    dir.write("TVCFGWRK/sub/deeper/x", "x");
    fs::create_symlink(outside, work / "link");
    // This link points at the scratch root, so following it would delete outside.txt.
    fs::create_symlink(dir.path(), work / "dirlink");

    EXPECT_EQ(tv::workdir::emptyDirectory(work), fs::path());
    EXPECT_TRUE(fs::is_empty(work));
    EXPECT_EQ(ScratchDir::read(outside), "keep") << "links are removed, not followed";
    EXPECT_EQ(tv::workdir::emptyDirectory(work), fs::path()) << "already empty";
}

TEST(WorkDir, EmptyDirectoryReportsWhatItCannotDelete) {
    ScratchDir dir;
    // A directory that does not exist is reported as itself.
    EXPECT_EQ(tv::workdir::emptyDirectory(dir.path() / "missing"), dir.path() / "missing");
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    const fs::path locked = dir.path() / "locked";
    fs::create_directories(locked);
    dir.write("locked/file", "x");
    // Without write permission the entries of locked cannot be unlinked. The path reported is the
    // directory, not the file inside it.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(tv::workdir::emptyDirectory(dir.path()), locked);
    // Restores the permissions so ScratchDir can remove the tree.
    fs::permissions(locked, fs::perms::owner_all);
}

TEST(WorkDir, TempFilesAreNewAndNamedByTheScheme) {
    ScratchDir dir;
    std::set<fs::path> made;
    for (int i = 0; i < 300; ++i) {
        const fs::path file = tv::workdir::makeTempFile(dir.path(), "TVC");
        ASSERT_FALSE(file.empty());
        EXPECT_EQ(file.parent_path(), dir.path());
        const std::string name = file.filename().string();
        EXPECT_TRUE(name.starts_with("TVC") && name.ends_with(".TMP")) << name;
        // The counter sits between the 3-character prefix and the 4-character ".TMP", which is why
        // 7 characters are taken off the length.
        const std::string counter = name.substr(3, name.size() - 7);
        EXPECT_TRUE(!counter.empty() && counter.size() <= 4 &&
                    counter.find_first_not_of("0123456789ABCDEF") == std::string::npos)
            << name;
        EXPECT_EQ(fs::file_size(file), 0u);
        EXPECT_TRUE(made.insert(file).second) << "name reused: " << name;
    }
    EXPECT_TRUE(tv::workdir::makeTempFile(dir.path() / "missing", "TV").empty());
}

}  // namespace
