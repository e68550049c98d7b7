/*
 * Checks packet archiving: zipFiles takes a '|'-separated list of paths, which may be
 * backslash-style server entries or wildcards, expands it through expandFileList, and stores the
 * files under their bare names. unzipTo extracts into a folder and returns a result code. The
 * tests cover warnings for missing or directory entries, replacement of duplicate names, refusal
 * of the whole archive when any entry name is unsafe, replacement of existing files and symbolic
 * links, and clean failure on damaged archives. The fixture creates work and out folders inside
 * one ScratchDir.
 */
#include "session/packet_zip.h"

#include "archive_files.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

namespace fs = std::filesystem;
using tv::test::folderContents;
using tv::test::ScratchDir;
using tv::test::writeArchive;

class PacketZip : public testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(work());
        fs::create_directories(out());
    }
    fs::path work() const { return dir.path() / "work"; }
    fs::path out() const { return dir.path() / "out"; }
    fs::path zip() const { return dir.path() / "TVC1.ZIP"; }
    // Server-style entry: backslashes from the work directory on.
    std::string entry(std::string_view name) const {
        return dir.path().string() + "\\work\\" + std::string(name);
    }

    ScratchDir dir;
};

TEST_F(PacketZip, RoundTripsFilesUnderBareNames) {
    std::mt19937 rng(1);
    const std::map<std::string, std::string> files = {
        {"TVCONFIG.DIS", "+ACCESS ADMINISTRATOR\r\n"},
        {"Domains.dat", tv::test::randomBytes(100000, rng)},
        {"empty.grp", ""},
    };
    for (const auto& [name, content] : files) dir.write(fs::path("work") / name, content);
    // The list mixes a native path, a backslash entry, an empty element between "||" and a
    // case-differing wildcard. A kZipOk result shows that empty elements raise no warning and that
    // "*.GRP" picks up "empty.grp".
    const std::string list =
        (work() / "TVCONFIG.DIS").string() + "|" + entry("Domains.dat") + "||" + entry("*.GRP");
    ASSERT_EQ(tv::packet::zipFiles(list, zip()), tv::packet::kZipOk);
    ASSERT_EQ(tv::packet::unzipTo(zip(), out()), tv::packet::kZipOk);
    EXPECT_EQ(folderContents(out()), files);
}

// Only "a.grp" and "B.Grp" match: "grp" has no extension, "x.grp.bak" ends differently and "d.grp"
// is a directory. The expected order puts 'B' before 'a', which is byte order, not case-folded
// order.
TEST_F(PacketZip, WildcardMatchesRegularFilesIgnoringCase) {
    for (const char* name : {"a.grp", "B.Grp", "c.txt", "grp", "x.grp.bak"})
        dir.write(fs::path("work") / name, name);
    fs::create_directory(work() / "d.grp");
    bool missing = false;
    const auto files = tv::packet::expandFileList(entry("*.GRP"), &missing);
    EXPECT_EQ(files, (std::vector<fs::path>{work() / "B.Grp", work() / "a.grp"}));
    EXPECT_FALSE(missing);
    EXPECT_TRUE(tv::packet::expandFileList(entry("*.none") + "|" + entry("nodir\\*.grp"), &missing)
                    .empty());
    EXPECT_FALSE(missing) << "a pattern matching nothing is no missing file";
}

// Only the warning cases leave an archive. No files, or an unwritable target, must leave no file
// at all.
TEST_F(PacketZip, ResultCodes) {
    dir.write("work/a.txt", "a");
    struct Case {
        const char* name;
        std::string list;
        fs::path zipPath;
        int result;
    };
    const Case cases[] = {
        {"missing listed file left out", entry("a.txt") + "|" + entry("gone.txt"), zip(),
         tv::packet::kZipOkWithWarnings},
        {"directory listed as a file", entry("a.txt") + "|" + work().string(), zip(),
         tv::packet::kZipOkWithWarnings},
        {"only missing files", entry("gone.txt"), zip(), tv::packet::kZipNoFiles},
        {"nothing matched", entry("*.grp"), zip(), tv::packet::kZipNoFiles},
        {"empty list", "|", zip(), tv::packet::kZipNoFiles},
        {"unwritable archive", entry("a.txt"), dir.path() / "nodir" / "x.zip",
         tv::packet::kZipWriteFailed},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tv::packet::zipFiles(c.list, c.zipPath), c.result) << c.name;
        const bool packed = c.result == tv::packet::kZipOkWithWarnings;
        EXPECT_EQ(fs::exists(c.zipPath), packed) << c.name;
        fs::remove(c.zipPath);
    }
    // Only "work" and "out" may remain, so no temporary archive is left beside the target.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 2) << "no leftovers";
}

// Both list items map to the bare name "x.txt", and the later one is the single stored entry.
TEST_F(PacketZip, LaterDuplicateNameReplacesEarlier) {
    dir.write("work/x.txt", "first");
    fs::create_directory(dir.path() / "other");
    dir.write("other/x.txt", "second");
    ASSERT_EQ(tv::packet::zipFiles(entry("x.txt") + "|" + (dir.path() / "other" / "x.txt").string(),
                                   zip()),
              tv::packet::kZipOk);
    ASSERT_EQ(tv::packet::unzipTo(zip(), out()), tv::packet::kZipOk);
    EXPECT_EQ(folderContents(out()), (std::map<std::string, std::string>{{"x.txt", "second"}}));
}

// Each bad name follows a good entry, yet nothing may be extracted, not even "good.txt". "../x"
// must not reach the scratch directory either, so names are checked before any file is written.
TEST_F(PacketZip, UnsafeEntryNamesRefuseTheWholeArchive) {
    for (const char* bad : {"../x", "..", "sub/x", "/abs", "a\\b", "c:x", "x..y", ""}) {
        writeArchive(zip(), {{"good.txt", "good"}, {bad, "evil"}});
        EXPECT_EQ(tv::packet::unzipTo(zip(), out()), tv::packet::kZipUnsafeEntry) << bad;
        EXPECT_TRUE(fs::is_empty(out())) << bad;
        EXPECT_FALSE(fs::exists(dir.path() / "x")) << bad;
    }
}

// b.txt is a link to a file outside out. Extraction must replace the link itself with a regular
// file and leave its target unchanged.
TEST_F(PacketZip, ExtractionReplacesFilesAndSymbolicLinks) {
    dir.write("out/a.txt", "old");
    const fs::path outside = dir.write("outside.txt", "keep");
    fs::create_symlink(outside, out() / "b.txt");
    writeArchive(zip(), {{"a.txt", "new a"}, {"b.txt", "new b"}});
    ASSERT_EQ(tv::packet::unzipTo(zip(), out()), tv::packet::kZipOk);
    EXPECT_EQ(folderContents(out()),
              (std::map<std::string, std::string>{{"a.txt", "new a"}, {"b.txt", "new b"}}));
    EXPECT_FALSE(fs::is_symlink(out() / "b.txt"));
    EXPECT_EQ(ScratchDir::read(outside), "keep");
}

// Cuts include 22 bytes, the smallest ZIP end-of-central-directory record, and the size minus 22,
// which removes that record. Flips XOR one byte with 0x55 inside the data. Either failure code is
// accepted, but any file that was written must match its entry exactly.
TEST_F(PacketZip, DamagedArchivesFailCleanly) {
    std::mt19937 rng(2);
    // Incompressible content keeps the data area large, so cuts and flips land in it too.
    const std::map<std::string, std::string> entries = {
        {"a.bin", tv::test::randomBytes(20000, rng)}, {"b.bin", std::string(5000, 'b')}};
    writeArchive(zip(), {entries.begin(), entries.end()});
    const std::string whole = ScratchDir::read(zip());
    const fs::path damaged = dir.path() / "damaged.zip";
    auto check = [&](const std::string& bytes, const std::string& what) {
        dir.write("damaged.zip", bytes);
        fs::remove_all(out());
        fs::create_directory(out());
        const int result = tv::packet::unzipTo(damaged, out());
        EXPECT_TRUE(result == tv::packet::kZipOpenFailed || result == tv::packet::kZipExtractFailed)
            << what << ": " << result;
        // Whatever was written is a whole, correct entry: no partial or temporary file.
        for (const auto& [name, content] : folderContents(out()))
            EXPECT_TRUE(entries.contains(name) && entries.at(name) == content)
                << what << ": " << name;
    };
    for (std::size_t cut : {std::size_t{0}, std::size_t{10}, std::size_t{22}, whole.size() / 2,
                            whole.size() - 22, whole.size() - 1})
        check(whole.substr(0, cut), "cut at " + std::to_string(cut));
    for (std::size_t at : {std::size_t{100}, std::size_t{10000}, std::size_t{19000}}) {
        std::string flipped = whole;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x55);
        check(flipped, "flip at " + std::to_string(at));
    }
    // A missing archive counts as an open failure, not an extract failure.
    EXPECT_EQ(tv::packet::unzipTo(dir.path() / "missing.zip", out()), tv::packet::kZipOpenFailed);
}

}  // namespace
