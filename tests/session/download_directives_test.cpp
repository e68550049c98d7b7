// The public folders a download announced stay readable after an upload has replaced the
// directive file with its own.
#include "session/download_directives.h"

#include "scratch_dir.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(DownloadDirectives, PublicFoldersOutliveTheUploadsDirectiveFile) {
    test::ScratchDir work;
    work.write("TVCONFIG.DIS",
               "+ACCESS ADMINISTRATOR\r\n+PUBLIC_FOLDER Announcements, Company news\r\n"
               "+public_folder   Support  \r\n+PUBLIC_FOLDERX nothing\r\n+DISPLAY hello\r\n");
    EXPECT_EQ(announcedPublicFolders(work.path()),
              (std::vector<std::string>{"Announcements", "Support"}));
    ASSERT_TRUE(keepDownloadDirectives(work.path()));
    work.write("TVCONFIG.DIS", "+FILE Tervane.ini\r\n+APPLY\r\n");  // an upload's own
    EXPECT_EQ(announcedPublicFolders(work.path()),
              (std::vector<std::string>{"Announcements", "Support"}));
}

TEST(DownloadDirectives, WithoutADirectiveFileNothingIsKeptOrAnnounced) {
    test::ScratchDir work;
    EXPECT_FALSE(keepDownloadDirectives(work.path()));
    EXPECT_TRUE(announcedPublicFolders(work.path()).empty());
}

}  // namespace
}  // namespace tv
