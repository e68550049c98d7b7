/*
 * Tests the byte-string helpers in common/strings: cutting around a character, trimming, counting,
 * and case-insensitive replace, comparison, search and hashing. In every tested case the case
 * folding touches only ASCII letters, so bytes from 0x80 up compare and hash as themselves. trim
 * removes blanks and control bytes from both ends, NUL and DEL included, but keeps high bytes.
 */
#include "common/strings.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

namespace {

struct CutCase {
    const char* text;
    char c;
    const char* first;
    const char* last;
    const char* after;
};

// cutAtFirst gives the text before the first c, cutAtLast the text before the last c, and
// textAfter the text after the first c; without c the first two give the whole text and textAfter
// gives nothing.
constexpr CutCase kCuts[] = {
    {"user@host@domain", '@', "user", "user@host", "host@domain"},
    {"no separator", '@', "no separator", "no separator", ""},
    {"@leading", '@', "", "", "leading"},
    {"trailing=", '=', "trailing", "trailing", ""},
    {"", '=', "", "", ""},
};

TEST(Strings, CutsAroundACharacter) {
    for (const auto& c : kCuts) {
        EXPECT_EQ(tv::cutAtFirst(c.text, c.c), c.first) << c.text;
        EXPECT_EQ(tv::cutAtLast(c.text, c.c), c.last) << c.text;
        EXPECT_EQ(tv::textAfter(c.text, c.c), c.after) << c.text;
    }
}

TEST(Strings, TrimRemovesBlanksAndControlsButKeepsHighBytes) {
    const std::pair<std::string, std::string> cases[] = {
        {"  a b  ", "a b"},
        {"\t\r\n value \r\n", "value"},
        {std::string("\0x\0", 3), "x"},
        {"\x7F"
         "x"
         "\x7F",
         "x"},
        {"\xA0\xE9t\xE9\x80", "\xA0\xE9t\xE9\x80"},  // NBSP, accents and the euro sign are text
        {" \x01\x1F ", ""},
        {"", ""},
    };
    for (const auto& [text, trimmed] : cases) EXPECT_EQ(tv::trim(text), trimmed) << text;

    // A megabyte of blanks on each side still trims to the single character.
    const std::string padding(1 << 20, ' ');
    EXPECT_EQ(tv::trim(padding + "x" + padding), "x");
}

TEST(Strings, CountsACharacter) {
    EXPECT_EQ(tv::countChar("192.168.0.*", '.'), 3u);
    EXPECT_EQ(tv::countChar("", '.'), 0u);
    EXPECT_EQ(tv::countChar(std::string(3, '\0'), '\0'), 3u);
}

struct ReplaceCase {
    const char* text;
    const char* what;
    const char* with;
    // Maximum length of the text after the replacement; the result is cut to it.
    std::size_t maxLen;
    bool replaced;
    const char* result;
};

constexpr ReplaceCase kReplaces[] = {
    {"Dear $USERNAME$,", "$username$", "Ann", 255, true, "Dear Ann,"},
    {"$A$ and $a$", "$A$", "x", 255, true, "x and $a$"},  // only the first occurrence
    {"$A$ and $a$", "$a$", "x", 255, true, "x and $a$"},
    {"hello", "LLO", "p me out", 8, true, "hep me o"},  // cut at the limit
    {"hello", "xyz", "abc", 255, false, "hello"},
    {"hello", "", "abc", 255, false, "hello"},
    {"", "a", "b", 255, false, ""},
    {"abc", "abc", "", 255, true, ""},
};

TEST(Strings, ReplacesTheFirstOccurrenceIgnoringCaseWithinALimit) {
    for (const auto& c : kReplaces) {
        std::string text = c.text;
        EXPECT_EQ(tv::replaceNoCase(text, c.what, c.with, c.maxLen), c.replaced) << c.text;
        EXPECT_EQ(text, c.result) << c.text << " / " << c.what;
    }
}

TEST(Strings, FoldsOnlyAsciiLetters) {
    EXPECT_EQ(tv::toLower("MiXeD @[`{ \xC9\xE9"), "mixed @[`{ \xC9\xE9");
    EXPECT_EQ(tv::toUpper("MiXeD @[`{ \xC9\xE9"), "MIXED @[`{ \xC9\xE9");
    EXPECT_EQ(tv::lowerAscii('Z'), 'z');
    EXPECT_EQ(tv::lowerAscii('\xC9'), '\xC9');
}

TEST(Strings, ComparesIgnoringAsciiCase) {
    EXPECT_TRUE(tv::equalsNoCase("Postmaster@Example.COM", "postmaster@example.com"));
    EXPECT_FALSE(tv::equalsNoCase("\xC9t\xE9", "\xE9t\xE9"));  // no folding beyond ASCII
    EXPECT_FALSE(tv::equalsNoCase("abc", "abcd"));
    EXPECT_TRUE(tv::equalsNoCase("", ""));

    EXPECT_TRUE(tv::startsWithNoCase("Tervane@example.com", "TERVANE@"));
    EXPECT_FALSE(tv::startsWithNoCase("Terv", "Tervane@"));
    EXPECT_TRUE(tv::startsWithNoCase("x", ""));
}

TEST(Strings, FindsIgnoringCaseFromAPosition) {
    EXPECT_EQ(tv::searchNoCase("a-B-a-b", "a-b"), 0u);
    // Starting at 1 skips the match at 0 and finds the next one at 4.
    EXPECT_EQ(tv::searchNoCase("a-B-a-b", "A-B", 1), 4u);
    EXPECT_EQ(tv::searchNoCase("abc", "abcd"), std::string::npos);
    EXPECT_EQ(tv::searchNoCase("abc", "c", 3), std::string::npos);
    // An empty needle is found at the start position, even when that is the end of the text.
    EXPECT_EQ(tv::searchNoCase("abc", "", 3), 3u);
    // A start past the end finds nothing.
    EXPECT_EQ(tv::searchNoCase("abc", "a", 99), std::string::npos);
}

TEST(Strings, NoCaseKeysFindEachOther) {
    std::unordered_map<std::string, int, tv::NoCaseHash, tv::NoCaseEqual> domains;
    domains["Example.COM"] = 1;
    domains["other.org"] = 2;
    EXPECT_EQ(domains.count("example.com"), 1u);
    EXPECT_EQ(domains.at("OTHER.ORG"), 2);
    // 0xC9 is not folded to 'e' or 'E', so no key matches.
    EXPECT_EQ(domains.count("\xC9xample.com"), 0u);
    EXPECT_EQ(tv::NoCaseHash{}("MiXeD"), tv::NoCaseHash{}("mixed"));
    EXPECT_NE(tv::NoCaseHash{}("mixed"), tv::NoCaseHash{}("mixes"));
}

}  // namespace
