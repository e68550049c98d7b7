/*
 * Tests LineListFile, which pairs a file id in a key store with a fixed header. Reading drops
 * comment and empty lines and accepts CR LF or LF; writing replaces the whole file with the header
 * and CR LF value lines. A failed write reports a message and creates nothing. A LineSource built
 * by lineFileSource writes only when the saved lines differ from those stored, so hand-written
 * comments survive an unchanged save.
 */
#include "shell/line_list_file.h"

#include "common/atomic_file.h"
#include "shell/line_source.h"
#include "store/file_key_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tv {
namespace {

// LF-only text ending in a blank line; writing copies it verbatim.
constexpr std::string_view kHeader = "# Exception Table\n#\n# Value\n#\n\n";
// File id 14 in the store.
constexpr LineListFile kExceptions{14, kHeader};

class LineListFileTest : public ::testing::Test {
  protected:
    std::string content(int fileId) {
        std::string text;
        // readWholeFile's result is ignored; tests that need the file to exist check it
        // separately.
        readWholeFile(store.path(fileId), text);
        return text;
    }

    test::FileKeyStore store;
};

TEST_F(LineListFileTest, ReadingSkipsCommentsAndEmptyLinesAndAcceptsBothLineEnds) {
    // Only a '#' in the first column makes a comment: the blank-led " #not a comment" and the
    // blanks around "second with blanks" are kept, and the final line without a break still
    // counts.
    store.writeFile(14,
                    "# header\r\n#\r\n\r\nfirst\r\n  second with blanks \n\n#later comment\n"
                    " #not a comment\r\nlast without break");
    EXPECT_EQ(kExceptions.read(store),
              (std::vector<std::string>{"first", "  second with blanks ", " #not a comment",
                                        "last without break"}));
}

TEST_F(LineListFileTest, MissingFileReadsAsEmpty) {
    EXPECT_TRUE(kExceptions.read(store).empty());
}

TEST_F(LineListFileTest, WritingReplacesTheWholeFileWithHeaderAndCrLfLines) {
    // The old header, value and hand-written note must all vanish.
    store.writeFile(14, "# old header\r\nold value\r\n# hand-written note\r\n");
    const std::vector<std::string> values{"a@example.test", "<id@host>"};
    EXPECT_EQ(kExceptions.write(store, values), "");
    EXPECT_EQ(content(14), std::string(kHeader) + "a@example.test\r\n<id@host>\r\n");
    EXPECT_EQ(kExceptions.read(store), values);
}

TEST_F(LineListFileTest, AnEmptyListIsTheHeaderAlone) {
    EXPECT_EQ(kExceptions.write(store, {}), "");
    EXPECT_EQ(content(14), kHeader);
}

TEST_F(LineListFileTest, AFailedWriteIsReportedAndLeavesTheFileAlone) {
    // A target inside a directory that does not exist, so writing must fail.
    const std::filesystem::path missingDir =
        std::filesystem::path(store.path(14)).parent_path() / "missing" / "list.dat";
    const std::vector<std::string> values{"x"};
    // A non-empty string is the failure message.
    EXPECT_NE(writeLineList(missingDir, kHeader, values), "");
    EXPECT_FALSE(std::filesystem::exists(missingDir));
}

// Saving the lines as loaded leaves the file and its hand-written comments alone; saving them
// changed writes the header, and saving them back again writes once more.
TEST_F(LineListFileTest, ASourceWritesOnlyLinesThatDifferFromTheStoredOnes) {
    const std::string handWritten = "# mine\nfirst\n";
    store.writeFile(14, handWritten);
    const LineSource source = lineFileSource(store, kExceptions);
    std::vector<std::string> lines = source.load();
    // The lines equal the stored ones, so nothing is written and the LF-only text stays.
    EXPECT_EQ(source.save(lines), "");
    EXPECT_EQ(content(14), handWritten);
    lines.push_back("second");
    EXPECT_EQ(source.save(lines), "");
    // A changed list is written in full: header first, then CR LF lines.
    EXPECT_EQ(content(14), std::string(kHeader) + "first\r\nsecond\r\n");
    lines.pop_back();
    // One line again differs from the two now stored, so the file is rewritten rather than left
    // alone.
    EXPECT_EQ(source.save(lines), "");
    EXPECT_EQ(content(14), std::string(kHeader) + "first\r\n");
}

}  // namespace
}  // namespace tv
