/*
 * Tests the helpers in common/atomic_file: replacing one file or several through a temporary file,
 * with content given whole or in pieces, and reading a whole file back. Each test works in its own
 * fresh directory under gtest's temporary directory, with the umask fixed at 022 so the resulting
 * modes can be checked exactly. After the replacements the tests count the directory's entries,
 * because a temporary file left behind would show up as an extra name. The replace functions
 * return an empty string on success and otherwise a message that names the target path.
 */
#include "common/atomic_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class AtomicFile : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "atomic_file_XXXXXX";
        // mkdtemp rewrites the XXXXXX in place, so pattern then holds the name of the directory it
        // created.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // With a umask of 022 a requested 0664 becomes 0644. The umask is process-wide, so the old
        // one is saved and put back in TearDown.
        oldUmask = ::umask(022);
    }
    void TearDown() override {
        ::umask(oldUmask);
        // remove_all also clears the subdirectories the failure test creates and anything a failed
        // replacement left.
        fs::remove_all(dir);
    }

    std::string read(const fs::path& file) {
        std::string content;
        EXPECT_TRUE(tv::readWholeFile(file, content)) << file;
        return content;
    }
    mode_t permissions(const fs::path& file) {
        struct stat st {};
        EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
        // Keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
        return st.st_mode & 07777;
    }
    // Names in dir other than the expected ones: leftovers of a temporary file.
    std::size_t entries() {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {}));
    }

    fs::path dir;
    mode_t oldUmask = 0;
};

TEST_F(AtomicFile, CreatesANewFileWithTheGivenMode) {
    // The explicit length of 14 keeps the embedded NUL and the bytes after it: 6 + 1 + 4 + 2 + 1.
    // The file must hold every byte as given.
    const std::string content("binary\0data\r\n\xFF", 14);
    EXPECT_EQ(tv::replaceFileAtomically(dir / "HOSTS.DAT", content, 0600), "");
    EXPECT_EQ(read(dir / "HOSTS.DAT"), content);
    EXPECT_EQ(permissions(dir / "HOSTS.DAT"), 0600u);
    EXPECT_EQ(tv::replaceFileAtomically(dir / "Alias.dat", "", 0664), "");
    EXPECT_EQ(read(dir / "Alias.dat"), "");
    // Requested 0664 with umask 022: 0664 & ~022 = 0644.
    EXPECT_EQ(permissions(dir / "Alias.dat"), 0644u);  // less the umask
    EXPECT_EQ(entries(), 2u);
}

TEST_F(AtomicFile, ReplacesAnExistingFileKeepingItsPermissions) {
    const fs::path target = dir / "Relay.dat";
    // Sizes go from 100000 bytes to 3 << 20 = 3145728 bytes and then to 5 bytes, so a shorter
    // replacement must not leave the old tail behind.
    ASSERT_EQ(tv::replaceFileAtomically(target, std::string(100000, 'o'), 0600), "");
    // 0606 gives others write access, which the 022 umask would clear on a new file, so its
    // survival shows the old mode is copied.
    ASSERT_EQ(::chmod(target.c_str(), 0606), 0);  // bits the umask would have dropped
    const std::string bigger(3 << 20, 'n');
    EXPECT_EQ(tv::replaceFileAtomically(target, bigger, 0644), "");
    EXPECT_EQ(read(target), bigger);
    // The existing target's mode wins over the 0644 asked for.
    EXPECT_EQ(permissions(target), 0606u);
    EXPECT_EQ(tv::replaceFileAtomically(target, "short", 0644), "");
    EXPECT_EQ(read(target), "short");
    EXPECT_EQ(entries(), 1u);
}

// Whatever a target that is replaced allowed, a private file is its owner's from its creation.
TEST_F(AtomicFile, APrivateFileIsItsOwnersAloneEvenOverAnOpenOne) {
    const fs::path target = dir / "accounts.txt";
    ASSERT_EQ(tv::replaceFileAtomically(target, "open", 0644), "");
    ASSERT_EQ(::chmod(target.c_str(), 0666), 0);
    // The private variant ends at 0600 even though the target it replaces was 0666.
    EXPECT_EQ(tv::replacePrivateFileAtomically(target, "secret"), "");
    EXPECT_EQ(read(target), "secret");
    EXPECT_EQ(permissions(target), 0600u);
    EXPECT_EQ(tv::replacePrivateFileAtomically(dir / "new.txt", ""), "");
    EXPECT_EQ(permissions(dir / "new.txt"), 0600u);
    EXPECT_EQ(entries(), 2u);
}

TEST_F(AtomicFile, ContentGivenInPiecesIsWrittenWhole) {
    const fs::path target = dir / "UserList.dat";
    ASSERT_EQ(tv::replaceFileAtomically(target, "old", 0600), "");
    const std::vector<std::string> pieces = {"first\r\n", std::string(70000, 'p'),
                                             std::string("\0last", 5), ""};
    std::size_t next = 0;
    const auto nextPiece = [&](std::string& piece) {
        // Each call must receive an emptied string, so the callback only has to fill it, and
        // returning false ends the content.
        EXPECT_TRUE(piece.empty());
        if (next == pieces.size()) return false;
        piece = pieces[next++];
        return true;
    };
    EXPECT_EQ(tv::replaceFileAtomically(target, nextPiece, 0644), "");
    EXPECT_EQ(read(target), pieces[0] + pieces[1] + pieces[2]);
    // The target already existed at 0600, so its mode is kept over the 0644 requested.
    EXPECT_EQ(permissions(target), 0600u);

    // A callback that returns false on its first call yields an empty file.
    EXPECT_EQ(tv::replaceFileAtomically(target, [](std::string&) { return false; }), "");
    EXPECT_EQ(read(target), "");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(AtomicFile, FailureNamesTheFileAndLeavesNothingBehind) {
    const fs::path missingDir = dir / "missing" / "Tarpit.dat";
    // The parent directory does not exist, so the temporary file cannot be created there.
    std::string message = tv::replaceFileAtomically(missingDir, "x");
    EXPECT_NE(message.find(missingDir.string()), std::string::npos) << message;

    // Renaming over a non-empty directory fails after the temporary file was written.
    const fs::path occupied = dir / "Priority.dat";
    fs::create_directories(occupied / "inside");
    message = tv::replaceFileAtomically(occupied, "x");
    EXPECT_NE(message.find(occupied.string()), std::string::npos) << message;
    EXPECT_TRUE(fs::is_directory(occupied / "inside"));
    // The one entry left is the Priority.dat directory itself: the temporary file was removed
    // after the rename failed.
    EXPECT_EQ(entries(), 1u);
}

// Files replaced together: all of them, or none when one cannot be written.
TEST_F(AtomicFile, SeveralFilesAreReplacedTogetherOrNotAtAll) {
    ASSERT_EQ(tv::replaceFileAtomically(dir / "a.grp", "old a"), "");
    const std::vector<tv::FileReplacement> both = {{dir / "a.grp", "new a"}, {dir / "b.grp", "b"}};
    ASSERT_EQ(tv::replaceFilesAtomically(both), "");
    EXPECT_EQ(read(dir / "a.grp"), "new a");
    EXPECT_EQ(read(dir / "b.grp"), "b");

    const fs::path missing = dir / "missing" / "c.grp";
    const std::vector<tv::FileReplacement> failing = {{dir / "a.grp", "newer a"}, {missing, "c"}};
    const std::string message = tv::replaceFilesAtomically(failing);
    EXPECT_NE(message.find(missing.string()), std::string::npos) << message;
    // The batch failed on c.grp, so a.grp keeps the content from the earlier successful batch.
    EXPECT_EQ(read(dir / "a.grp"), "new a");
    EXPECT_EQ(entries(), 2u) << "no temporary file is left";
}

TEST_F(AtomicFile, ReadFailsOnMissingFilesAndDirectories) {
    std::string content = "kept";
    EXPECT_FALSE(tv::readWholeFile(dir / "absent", content));
    EXPECT_FALSE(tv::readWholeFile(dir, content));
    // A failed read leaves the output string as it was.
    EXPECT_EQ(content, "kept");
}

}  // namespace
