// The way back to the downloaded value of one key or one file.
#include "session/config_review.h"

#include "platform/profile.h"
#include "scratch_dir.h"
#include "session/pristine_copy.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

namespace fs = std::filesystem;

// Before each test, the fixture keeps a pristine copy of the work directory under home. That copy
// is the baseline that changes() and each revert compare against.
class ConfigReviewTest : public ::testing::Test {
  protected:
    ConfigReviewTest() : work_(home_.path() / "TVCFGWRK") {
        fs::create_directory(work_);
        home_.write("TVCFGWRK/Tervane.ini", "[Disk]\r\nWarnAt=10\r\nSendTo=ops\r\n");
        home_.write("TVCFGWRK/Alias.dat", "a = b\r\n");
        EXPECT_EQ(keepPristineCopy(work_, home_.path()), "");
    }
    // Clears the profile cache, so values read or written through profile in one test are not seen
    // by the next.
    ~ConfigReviewTest() override { profile::clearCache(); }

    // This dereference relies on the pristine copy kept in the constructor.
    std::string changes() { return formatChangeSet(*changesSinceDownload(home_.path(), work_)); }

    test::ScratchDir home_;
    fs::path work_;
};

TEST_F(ConfigReviewTest, OneKeyGoesBackAndTheOthersStay) {
    ASSERT_TRUE(profile::writeString(work_ / "Tervane.ini", "Disk", "WarnAt", "20"));
    ASSERT_TRUE(profile::writeString(work_ / "Tervane.ini", "Disk", "SendTo", "all"));
    ASSERT_TRUE(profile::writeString(work_ / "Tervane.ini", "Disk", "Added", "1"));
    // The file name is matched in any letter case. Reverting a key that the pristine copy lacks,
    // Added here, removes it.
    EXPECT_EQ(revertKey(home_.path(), work_, "tervane.INI", "Disk", "WarnAt"), "");
    EXPECT_EQ(revertKey(home_.path(), work_, "Tervane.ini", "Disk", "Added"), "");
    EXPECT_EQ(changes(),
              "--- before/Tervane.ini\n+++ after/Tervane.ini\n[Disk] SendTo: ops -> all\n");
}

TEST_F(ConfigReviewTest, AFileGoesBackOrAwayWhole) {
    home_.write("TVCFGWRK/Alias.dat", "x = y\r\n");
    home_.write("TVCFGWRK/New.dat", "new\r\n");
    EXPECT_EQ(revertFile(home_.path(), work_, "Alias.dat"), "");
    // A file the pristine copy lacks is deleted, so after both reverts nothing differs.
    EXPECT_EQ(revertFile(home_.path(), work_, "New.dat"), "");
    EXPECT_EQ(changes(), "");
    // A name that climbs out of the work directory is refused with a message.
    EXPECT_NE(revertFile(home_.path(), work_, "../Alias.dat"), "");
}

TEST_F(ConfigReviewTest, NothingToCompareWithBeforeADownload) {
    test::ScratchDir elsewhere;
    // Without a pristine copy under that home there is no change set, and the optional is empty.
    EXPECT_FALSE(changesSinceDownload(elsewhere.path(), work_));
    EXPECT_FALSE(changesAfterDownload(home_.path())) << "no packet was kept";
}

}  // namespace
}  // namespace tv
