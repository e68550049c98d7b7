// The alias file: what is read from it, what a save writes, and how a line is taken apart.
#include "editors/rules/alias_file.h"

#include "common/atomic_file.h"
#include "store/file_ids.h"
#include "store/file_key_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

using Lines = std::vector<std::string>;

// The file's raw bytes, so the exact header and CRLF line ends can be compared.
std::string stored(test::FileKeyStore& store) {
    std::string content;
    EXPECT_TRUE(readWholeFile(store.path(fileid::kAliases), content));
    return content;
}

TEST(AliasFileRead, KeepsEntriesVerbatimAndDropsCommentsAndEmptyLines) {
    test::FileKeyStore store;
    store.writeFile(fileid::kAliases,
                    "# header\r\n\r\n sales@x.test =bob@x.test \r\n#info@x.test = bob@x.test\n"
                    "a@x.test = b@x.test\n  \nno equals here\r\n");
    // Lines starting with '#' and empty lines are dropped, while spaces, a whitespace-only line
    // and a line with no '=' are kept as they are; CRLF and a bare LF both end a line.
    EXPECT_EQ(readAliasFile(store),
              (Lines{" sales@x.test =bob@x.test ", "a@x.test = b@x.test", "  ", "no equals here"}));
}

TEST(AliasFileRead, MissingFileIsAnEmptyTable) {
    test::FileKeyStore store;
    EXPECT_TRUE(readAliasFile(store).empty());
}

TEST(AliasFileRead, LongLinesComeInPiecesOf500) {
    test::FileKeyStore store;
    const std::string first(kAliasLineMax, 'a');
    const std::string comment = "#" + std::string(kAliasLineMax - 1, 'c');
    // The first line is exactly kAliasLineMax characters with no line end, so it comes back as one
    // piece; the next piece starts with '#', so all kAliasLineMax of its characters are dropped as
    // a comment, and "tail", the rest of that line, becomes an entry of its own.
    store.writeFile(fileid::kAliases, first + comment + "tail\r\n" + first + "\r\n");
    EXPECT_EQ(readAliasFile(store), (Lines{first, "tail", first}));
}

TEST(AliasFileWrite, HeaderThenEachLineWithCrLf) {
    test::FileKeyStore store;
    store.writeFile(fileid::kAliases, "# old comment\r\nold@x.test = y@x.test\r\n");
    // An empty result means success; the save replaces the whole file, so the old comment and the
    // old entry are gone.
    ASSERT_EQ(writeAliasFile(store, Lines{"a@x.test = b@x.test", "*@c.test = *@d.test"}), "");
    EXPECT_EQ(stored(store),
              std::string(kAliasFileHeader) + "a@x.test = b@x.test\r\n*@c.test = *@d.test\r\n");
    EXPECT_EQ(readAliasFile(store), (Lines{"a@x.test = b@x.test", "*@c.test = *@d.test"}));
}

TEST(AliasFileWrite, AnEmptyListIsTheHeaderAlone) {
    test::FileKeyStore store;
    ASSERT_EQ(writeAliasFile(store, {}), "");
    EXPECT_EQ(stored(store), kAliasFileHeader);
    // The header alone reads back as no entries, since it holds only comment and empty lines.
    EXPECT_TRUE(readAliasFile(store).empty());
}

TEST(AliasFileWrite, HeaderIsTheServersCommentBlock) {
    const std::string header(kAliasFileHeader);
    // rfind(..., 0) == 0 checks that the header starts with this block.
    EXPECT_EQ(header.rfind("# Alias Translation Table\r\n#\r\n"
                           "# Note: Lines beginning with # are comments\r\n"
                           "# Create entries of the form:\r\n"
                           "# Aliased Address = Real Address\r\n# Examples:\r\n#\r\n",
                           0),
              0u);
    const std::string tail = "#\r\n# Note: Be sure to use complete email addresses!\r\n\r\n";
    ASSERT_GT(header.size(), tail.size());
    EXPECT_EQ(header.substr(header.size() - tail.size()), tail);
    // Between the two blocks: three example entries, each "# alias = actual".
    const std::size_t start = header.find("#\r\n", header.find("# Examples:")) + 3;
    const std::string middle = header.substr(start, header.size() - tail.size() - start);
    std::vector<std::string> examples;
    // Splits the middle section on CRLF; each example line, including the last, ends with one.
    for (std::size_t at = 0; at < middle.size();) {
        const std::size_t end = middle.find("\r\n", at);
        examples.push_back(middle.substr(at, end - at));
        at = end + 2;
    }
    ASSERT_EQ(examples.size(), 3u) << middle;
    for (const std::string& example : examples) {
        EXPECT_EQ(example.rfind("# ", 0), 0u) << example;
        EXPECT_NE(example.find("@"), std::string::npos) << example;
        EXPECT_NE(example.find(" = "), std::string::npos) << example;
    }
}

// One line together with the result each of the four readings should give for it.
struct PartsCase {
    const char* line;
    const char* alias;
    const char* actual;
    const char* pattern;
    const char* beforeLastEquals;
};

TEST(AliasLineParts, EachReadingTakesItsEnd) {
    const PartsCase cases[] = {
        {"info@x.test = bob@x.test", "info@x.test", "bob@x.test", "bob@x.test", "info@x.test"},
        {" info@x.test=  bob@x.test ", "info@x.test", "bob@x.test", "bob@x.test ", " info@x.test"},
        {"a@x.test = b=c@x.test", "a@x.test", "b=c@x.test", "b=c@x.test", "a@x.test = b"},
        {"no equals", "no equals", "", "", "no equals"},
        {"a@x.test =", "a@x.test", "", "", "a@x.test"},
    };
    for (const PartsCase& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(aliasPart(c.line), c.alias);
        EXPECT_EQ(actualPart(c.line), c.actual);
        EXPECT_EQ(actualPattern(c.line), c.pattern);
        EXPECT_EQ(aliasBeforeLastEquals(c.line), c.beforeLastEquals);
    }
    // Joins the two parts with " = ", the form the reading functions take apart.
    EXPECT_EQ(aliasLine("a@x.test", "b@x.test"), "a@x.test = b@x.test");
}

}  // namespace
}  // namespace tv
