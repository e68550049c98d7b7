// The copy of the last download: private, replaced whole, and holding the server's files only.
#include "session/pristine_copy.h"

#include "scratch_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tv {
namespace {

namespace fs = std::filesystem;

// Returns only the permission bits; a failed stat is recorded as a test failure and its mode is
// unusable.
mode_t modeOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
}

// Sorted, so comparisons do not depend on the order of directory iteration.
std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Of the work files, only Tervane.ini and Alias.dat enter the pristine directory; the packet is
// kept separately as downloadedPacket. Under umask 022, default creation would give 0755 and 0644,
// so the expected 0700 and 0600 show the modes are set explicitly. Reading each file back asserts
// it was written.
TEST(PristineCopy, KeepsTheServersFilesAndThePacketPrivately) {
    test::ScratchDir home;
    const fs::path work = home.path() / "TVCFGWRK";
    fs::create_directory(work);
    for (const char* name : {"Tervane.ini", "Alias.dat", "HOST.INI", "TVCONFIG.DIS", "DOWNLOAD.DIS",
                             "Packet.zip", "TV1A.TMP", ".hidden"})
        test::ScratchDir::read(home.write(fs::path("TVCFGWRK") / name, name));
    fs::create_directory(work / ".TVUNZIP");
    ::umask(022);

    ASSERT_EQ(keepPristineCopy(work, home.path(), work / "Packet.zip"), "");
    EXPECT_EQ(namesIn(pristineDirectory(home.path())),
              (std::vector<std::string>{"Alias.dat", "Tervane.ini"}));
    EXPECT_EQ(test::ScratchDir::read(pristineDirectory(home.path()) / "Alias.dat"), "Alias.dat");
    EXPECT_EQ(test::ScratchDir::read(downloadedPacket(home.path())), "Packet.zip");
    EXPECT_EQ(modeOf(pristineRoot(home.path())), 0700u);
    EXPECT_EQ(modeOf(pristineDirectory(home.path())), 0700u);
    EXPECT_EQ(modeOf(pristineDirectory(home.path()) / "Tervane.ini"), 0600u);
    EXPECT_EQ(modeOf(downloadedPacket(home.path())), 0600u);
}

TEST(PristineCopy, ANewCopyReplacesTheOldWhole) {
    test::ScratchDir home;
    const fs::path work = home.path() / "TVCFGWRK";
    fs::create_directory(work);
    home.write("TVCFGWRK/Old.dat", "old");
    home.write("TVCFGWRK/Packet.zip", "zip");
    ASSERT_EQ(keepPristineCopy(work, home.path(), work / "Packet.zip"), "");

    fs::remove(work / "Old.dat");
    home.write("TVCFGWRK/New.dat", "new");
    // Without a packet argument the old packet is removed. Old.dat is gone, and home holds only
    // the work folder and "pristine", so no staging folder remains.
    ASSERT_EQ(keepPristineCopy(work, home.path()), "");  // an upload's: no packet
    EXPECT_EQ(namesIn(pristineDirectory(home.path())), (std::vector<std::string>{"New.dat"}));
    EXPECT_FALSE(fs::exists(downloadedPacket(home.path())));
    EXPECT_EQ(namesIn(home.path()), (std::vector<std::string>{"TVCFGWRK", "pristine"}));
}

TEST(PristineCopy, AFailedCopyLeavesTheOldOneAndNoStaging) {
    test::ScratchDir home;
    const fs::path work = home.path() / "TVCFGWRK";
    fs::create_directory(work);
    home.write("TVCFGWRK/Alias.dat", "kept");
    ASSERT_EQ(keepPristineCopy(work, home.path()), "");

    home.write("TVCFGWRK/Alias.dat", "changed");
    // The missing packet makes the copy fail with a non-empty message. The earlier copy must keep
    // its old content, and no staging folder may be left.
    EXPECT_NE(keepPristineCopy(work, home.path(), work / "missing.zip"), "");
    EXPECT_EQ(test::ScratchDir::read(pristineDirectory(home.path()) / "Alias.dat"), "kept");
    EXPECT_EQ(namesIn(home.path()), (std::vector<std::string>{"TVCFGWRK", "pristine"}));
    EXPECT_TRUE(hasPristineCopy(home.path()));
}

}  // namespace
}  // namespace tv
