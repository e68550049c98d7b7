// Snapshots of earlier configurations: kept up to a limit, compared, restored.
#include "session/config_history.h"

#include "scratch_dir.h"
#include "session/config_file_kind.h"
#include "session/logon_info.h"
#include "session/packet_zip.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

namespace fs = std::filesystem;

// Each test has a home directory with the work directory TVCFGWRK inside it. Snapshots are kept
// under home.
class ConfigHistoryTest : public ::testing::Test {
  protected:
    ConfigHistoryTest() : work_(home_.path() / "TVCFGWRK") { fs::create_directory(work_); }

    // The work directory's files as a snapshot, from an archive that holds an older state.
    Snapshot keep(Snapshot::Kind kind = Snapshot::Kind::Download, HistoryLimits limits = {}) {
        // The packet archive is made once per test and reused by every later keep call.
        const fs::path zip = home_.path() / "packet.zip";
        if (!fs::exists(zip)) {
            home_.write("TVCONFIG.DIS", "+ACCESS ADMINISTRATOR\r\n");
            EXPECT_EQ(packet::zipFiles((home_.path() / "TVCONFIG.DIS").string(), zip),
                      packet::kZipOk);
        }
        // Only configuration files are passed, which is why HOST.INI never reaches a snapshot.
        const auto files = configurationFiles(work_);
        // An empty string means success. The logon holds a line break on purpose, to check that it
        // is stored on one line.
        EXPECT_EQ(addSnapshot(home_.path(), kind, "127.0.0.1", "admin\r\nX", zip, &files, limits),
                  "");
        // Snapshots are listed newest first, so front() is the one just added.
        return listSnapshots(home_.path()).front();
    }

    test::ScratchDir home_;
    fs::path work_;
};

TEST_F(ConfigHistoryTest, KeepsTheFilesWithTimeHostAndLogonNewestFirst) {
    home_.write("TVCFGWRK/Alias.dat", "a = b\r\n");
    home_.write("TVCFGWRK/HOST.INI", "[ThisSession]\r\nPassword=x\r\n");
    const Snapshot first = keep();
    home_.write("TVCFGWRK/Alias.dat", "a = c\r\n");
    const Snapshot second = keep(Snapshot::Kind::Update);

    const auto all = listSnapshots(home_.path());
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].number, second.number);
    EXPECT_GT(second.number, first.number);
    EXPECT_EQ(all[0].kind, Snapshot::Kind::Update);
    EXPECT_EQ(all[1].host, "127.0.0.1");
    EXPECT_EQ(all[1].logon, "adminX") << "one line";
    // The time is stored as a fixed 19-character text.
    EXPECT_EQ(all[1].time.size(), 19u);

    test::ScratchDir unpacked;
    ASSERT_EQ(unpackSnapshot(first, unpacked.path()), "");
    EXPECT_EQ(configurationFiles(unpacked.path()),
              std::vector<fs::path>{unpacked.path() / "Alias.dat"});
    // The packet's directive file is not unpacked with the configuration.
    EXPECT_FALSE(fs::exists(unpacked.path() / "TVCONFIG.DIS"));
    EXPECT_FALSE(fs::exists(unpacked.path() / "HOST.INI"));

    EXPECT_EQ(formatChangeSet(*compareSnapshots(first, second)),
              "--- before/Alias.dat\n+++ after/Alias.dat\n@@ -1,1 +1,1 @@\n-a = b\n+a = c\n");
    // The work directory still matches the second snapshot, so nothing is listed.
    EXPECT_TRUE(compareWithWork(second, work_)->empty());
}

TEST_F(ConfigHistoryTest, TheOldestGoBeyondTheNumberOrTheSize) {
    // A 4000-byte file gives each snapshot a real size for the byte limit.
    home_.write("TVCFGWRK/Alias.dat", std::string(4000, 'a'));
    // Read here as a limit of three snapshots with no byte limit. After four keeps, numbers 2 to 4
    // remain.
    for (int i = 0; i < 4; ++i) keep(Snapshot::Kind::Download, {3, 0});
    auto all = listSnapshots(home_.path());
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all.back().number, 2);

    // A byte limit of one snapshot's size plus one cannot hold two snapshots, so all but snapshot
    // 5 go.
    keep(Snapshot::Kind::Download, {20, all.front().bytes + 1});
    all = listSnapshots(home_.path());
    ASSERT_EQ(all.size(), 1u) << "the newest stays whatever its size";
    EXPECT_EQ(all.front().number, 5);
}

// Restoring refuses when the work directory belongs to another host. Once the hosts match, a
// download snapshot replaces the whole configuration.
TEST_F(ConfigHistoryTest, ARestoredDownloadIsTheWholeConfigurationAgain) {
    home_.write("TVCFGWRK/Alias.dat", "a = b\r\n");
    home_.write("TVCFGWRK/Tervane.ini", "[Disk]\r\nWarnAt=10\r\n");
    const Snapshot download = keep();
    home_.write("TVCFGWRK/Alias.dat", "a = changed\r\n");
    home_.write("TVCFGWRK/Later.grp", "member\r\n");

    // This writes HOST.INI in the work directory, and that file is what restoreSnapshot compares
    // the snapshot's host with.
    ASSERT_TRUE(session_file::write(work_, SessionInfo{"192.0.2.9", "admin", "pw"}));
    EXPECT_EQ(restoreSnapshot(download, work_),
              "Snapshot 1 was taken from 127.0.0.1; the work directory holds the configuration "
              "of 192.0.2.9.");
    // The refused restore changed nothing.
    EXPECT_EQ(test::ScratchDir::read(work_ / "Alias.dat"), "a = changed\r\n");

    ASSERT_TRUE(session_file::write(work_, SessionInfo{"127.0.0.1", "admin", "pw"}));
    ASSERT_EQ(restoreSnapshot(download, work_), "");
    EXPECT_EQ(test::ScratchDir::read(work_ / "Alias.dat"), "a = b\r\n");
    // A file the download did not hold is removed, while HOST.INI, which is no configuration file,
    // stays.
    EXPECT_FALSE(fs::exists(work_ / "Later.grp"));
    EXPECT_TRUE(fs::exists(work_ / "HOST.INI"));
    EXPECT_TRUE(compareWithWork(download, work_)->empty());
}

// An update snapshot restores only what it carried and deletes nothing else.
TEST_F(ConfigHistoryTest, ARestoredUpdateLeavesFilesItDidNotCarry) {
    home_.write("TVCFGWRK/Alias.dat", "a = b\r\n");
    const Snapshot update = keep(Snapshot::Kind::Update);
    home_.write("TVCFGWRK/Other.dat", "x\r\n");
    ASSERT_EQ(restoreSnapshot(update, work_), "");
    EXPECT_TRUE(fs::exists(work_ / "Other.dat"));
}

}  // namespace
}  // namespace tv
