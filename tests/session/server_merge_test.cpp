// The server's changes since the download, file by file: taken where the work directory left a
// file alone, merged where both changed it, a conflict taken whole where a file cannot be merged.
#include "session/server_merge.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "scratch_dir.h"

namespace tv {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

TEST(ServerMerge, EachFileIsTakenMergedOrAConflict) {
    test::ScratchDir root;
    const fs::path base = root.path() / "base", work = root.path() / "work",
                   server = root.path() / "server";
    for (const fs::path& dir : {base, work, server}) fs::create_directories(dir);
    struct File {
        const char* name;
        std::optional<std::string> base, work, server;
        std::optional<std::string> merged;  // in the work directory, conflicts settled as chosen
    };
    const File files[] = {
        {"Tervane.ini", "[A]\r\nx=1\r\ny=1\r\n", "[A]\r\nx=2\r\ny=1\r\n", "[A]\r\nx=1\r\ny=3\r\n",
         "[A]\r\nx=2\r\ny=3\r\n"},
        {"Alias.dat", "a = b\r\n", "a = b\r\n", "a = c\r\n", "a = c\r\n"},
        {"domains.dat", "one\r\n", std::nullopt, "one\r\ntwo\r\n", "one\r\ntwo\r\n"},
        {"Logo.bin", "\0\1"s, "\0\2"s, "\0\3"s, "\0\2"s},
        {"MultiFetch.dat", "a@x.test, pop.x.test, a, S1, Yes, No, No\r\n",
         "a@x.test, pop.x.test, a, S2, Yes, No, No\r\n",
         "a@x.test, pop.x.test, a, S3, Yes, No, No\r\n",
         "a@x.test, pop.x.test, a, S3, Yes, No, No\r\n"},
        {"New.dat", std::nullopt, std::nullopt, "new\r\n", "new\r\n"},
        {"Gone.dat", "old\r\n", "old\r\n", std::nullopt, std::nullopt},
        {"Same.dat", "same\r\n", "mine\r\n", "same\r\n", "mine\r\n"},
        {"HOST.INI", "[S]\r\n", "[S]\r\n", "[T]\r\n",
         "[S]\r\n"},  // the session's, not the server's
    };
    // Only sides with content are written, so nullopt means the file is absent from that
    // directory.
    for (const File& f : files)
        for (const auto& [dir, content] :
             {std::pair{base, f.base}, std::pair{work, f.work}, std::pair{server, f.server}})
            if (content) root.write(dir / f.name, *content);

    const ServerChanges changes = findServerChanges(base, work, server);
    std::vector<std::string> names;
    for (const FileMerge& f : changes.files) names.push_back(f.name);
    // Names come in case-insensitive order, and Same.dat and HOST.INI are not listed.
    EXPECT_EQ(names, (std::vector<std::string>{"Alias.dat", "domains.dat", "Gone.dat", "Logo.bin",
                                               "MultiFetch.dat", "New.dat", "Tervane.ini"}));
    ASSERT_EQ(changes.conflictCount(), 3u);
    // Whole-file conflicts show byte counts, with "(none)" for an absent file. Line conflicts show
    // the line with its fourth field masked as "(secret)".
    EXPECT_EQ(conflictListing(changes),
              "domains.dat (whole file)\n"
              "  downloaded: 5 bytes\n"
              "  this copy:  (none)\n"
              "  server:     10 bytes\n"
              "Logo.bin (whole file)\n"
              "  downloaded: 2 bytes\n"
              "  this copy:  2 bytes\n"
              "  server:     2 bytes\n"
              "MultiFetch.dat line 1\n"
              "  downloaded: a@x.test, pop.x.test, a, (secret), Yes, No, No\n"
              "  this copy:  a@x.test, pop.x.test, a, (secret), Yes, No, No\n"
              "  server:     a@x.test, pop.x.test, a, (secret), Yes, No, No\n");

    // Choices follow the listing order: domains.dat takes the server's version, Logo.bin keeps the
    // work copy and MultiFetch.dat takes the server's line.
    const std::vector<merge::Side> choices{merge::Side::Theirs, merge::Side::Ours,
                                           merge::Side::Theirs};
    ASSERT_EQ(applyServerChanges(changes, choices, work), "");
    for (const File& f : files) {
        SCOPED_TRACE(f.name);
        const fs::path file = work / f.name;
        // Gone.dat must be deleted because the server removed it and work left it alone; New.dat
        // must be created.
        EXPECT_EQ(fs::exists(file), f.merged.has_value());
        if (f.merged) {
            EXPECT_EQ(test::ScratchDir::read(file), *f.merged);
        }
    }
}

}  // namespace
}  // namespace tv
