/*
 * Reads a sample profile and checks what each lookup returns: strings, integers, booleans, key and
 * section lists, and files with other line ends, an empty section name or UTF-16LE encoding. Most
 * tests are tables of cases run against one file written in SetUp. The form cases write a fresh
 * file per case and clear the cache first. A final test checks that missing or unreadable paths
 * yield defaults and empty lists.
 */
#include "platform/profile.h"
#include "profile_test_support.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tv {
namespace {

using test::TempDirTest;

// Packs many parsing rules into one file: padded names, quotes, comments, duplicate keys, mixed
// line ends, a second section whose name differs only in case, a header with an extra ']', integer
// and boolean forms, and a last line with no line end.
const std::string kSample =
    "top=before any section\r\n"
    "[Main]\r\n"
    "  Name = Value with spaces  \r\n"
    "Quoted=\"quoted\"\r\n"
    "Single='single'\r\n"
    "Mixed=\"mixed'\r\n"
    "OneQuote=\"\r\n"
    "NoQuotes=\"\"\r\n"
    "Empty=\r\n"
    "Bare\r\n"
    "Eq=a=b=c\r\n"
    ";Comment=not a key\r\n"
    "  ; Indented=comment too\r\n"
    "#Hash=ordinary\r\n"
    "Trail=x ; not a comment\r\n"
    "dup=first\r\n"
    "DUP=second\r\n"
    "\tTabs\t=\tv\x0b\x1a\r\n"
    "Lf=unix line\n"
    "Cr=lone\rcr\r\n"
    "\r\n"
    "[ Spaced ]\n"
    "k=spaced section\n"
    "[main]\r\n"
    "Name=second section\r\n"
    "Extra=only in the second\r\n"
    "[a]b] trailing\r\n"
    "k=last bracket\r\n"
    "[NoClose=bracket entry\r\n"
    "[Ints]\r\n"
    "plain=42\r\n"
    "neg=-17\r\n"
    "plus=+5\r\n"
    "hex=0x1F\r\n"
    "HexUpper=0X1F\r\n"
    "NegHex=-0x10\r\n"
    "tail=12abc\r\n"
    "word=abc\r\n"
    "sign=-\r\n"
    "prefix=0x\r\n"
    "quoted=\" 7\"\r\n"
    "empty=\r\n"
    "emptyQuotes=''\r\n"
    "bare\r\n"
    "[Bools]\r\n"
    "t1=true\r\n"
    "t2=1\r\n"
    "t3=yes\r\n"
    "t4=Yes\r\n"
    "t5=T\r\n"
    "f1=No\r\n"
    "f2=0\r\n"
    "f3=\r\n"
    "f4=False\r\n"
    "f5= ok\r\n"
    "[LastLine]\r\n"
    "k=no line end";

class ProfileRead : public TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        file_ = path("sample.ini");
        writeText(file_, kSample);
    }
    std::filesystem::path file_;
};

// One getString lookup: maxChars 0 means no limit, as the untruncated 0 rows show.
struct StringCase {
    const char* section;
    const char* key;
    const char* def;
    std::size_t maxChars;
    const char* expected;
};

TEST_F(ProfileRead, GetStringFollowsTheProfileRules) {
    // The rows below set these rules. Names match regardless of case and surrounding spaces. One
    // matching pair of quotes is stripped, but "Mixed" keeps its unmatched quotes. A line without
    // '=' yields the default. Only ';' starts a comment, even after indentation, and not in
    // mid-value. The first duplicate wins. Trailing tabs and control characters are trimmed. The
    // default loses trailing spaces but keeps leading ones. maxChars cuts after quote stripping,
    // so "quoted" with 3 becomes "quo".
    const StringCase cases[] = {
        {"Main", "Name", "d", 0, "Value with spaces"},
        {"MAIN", "nAmE", "d", 0, "Value with spaces"},
        {" Main ", " Name ", "d", 0, "Value with spaces"},
        {"Main", "Quoted", "d", 0, "quoted"},
        {"Main", "Single", "d", 0, "single"},
        {"Main", "Mixed", "d", 0, "\"mixed'"},
        {"Main", "OneQuote", "d", 0, "\""},
        {"Main", "NoQuotes", "d", 0, ""},
        {"Main", "Empty", "d", 0, ""},
        {"Main", "Bare", "d", 0, "d"},
        {"Main", "Eq", "d", 0, "a=b=c"},
        {"Main", ";Comment", "d", 0, "d"},
        {"Main", "Indented", "d", 0, "d"},
        {"Main", "#Hash", "d", 0, "ordinary"},
        {"Main", "Trail", "d", 0, "x ; not a comment"},
        {"Main", "Dup", "d", 0, "first"},
        {"Main", "Tabs", "d", 0, "v"},
        {"Main", "Lf", "d", 0, "unix line"},
        {"Main", "Cr", "d", 0, "lone"},  // a CR alone ends the line
        {"Main", "Extra", "d", 0, "d"},  // only the first [Main] counts
        {"Spaced", "k", "d", 0, "spaced section"},
        {"a]b", "k", "d", 0, "last bracket"},
        {"a]b", "[NoClose", "d", 0, "bracket entry"},
        {"", "top", "d", 0, "d"},  // before any header: in no section
        {"LastLine", "k", "d", 0, "no line end"},
        {"Missing", "k", "def  ", 0, "def"},
        {"Missing", "k", "  lead ", 0, "  lead"},
        {"Missing", "k", "   ", 0, ""},
        {"Main", "Name", "d", 5, "Value"},
        {"Main", "Quoted", "d", 3, "quo"},
        {"Missing", "k", "default", 3, "def"},
    };
    for (const StringCase& c : cases) {
        EXPECT_EQ(profile::getString(file_, c.section, c.key, c.def, c.maxChars), c.expected)
            << "[" << c.section << "] " << c.key << " max " << c.maxChars;
    }
}

TEST_F(ProfileRead, GetIntReadsLikeTheWindowsOriginal) {
    // Decimal with an optional sign. Hex only with a lowercase "0x", so "0X1F" stops after the 0
    // and gives 0. Leading digits count: "12abc" gives 12. Text that does not parse gives 0, but
    // an empty value, including "''" after quote stripping, or a missing key gives the default 99.
    // " 7" in quotes gives 7.
    const std::pair<const char*, int> cases[] = {
        {"plain", 42},   {"neg", -17},  {"plus", 5},  {"hex", 31},         {"HexUpper", 0},
        {"NegHex", -16}, {"tail", 12},  {"word", 0},  {"sign", 0},         {"prefix", 0},
        {"quoted", 7},   {"empty", 99}, {"bare", 99}, {"emptyQuotes", 99}, {"missing", 99},
    };
    for (const auto& [key, expected] : cases) {
        EXPECT_EQ(profile::getInt(file_, "Ints", key, 99), expected) << key;
    }
    // A missing section gives the default, just as a missing key does.
    EXPECT_EQ(profile::getInt(file_, "NoSection", "plain", -3), -3);
}

TEST_F(ProfileRead, BooleansTakeTheFirstCharacter) {
    // The value is trimmed before testing, so " ok" is tested from 'o' and gives false.
    const std::pair<const char*, bool> cases[] = {
        {"t1", true},  {"t2", true},  {"t3", true},  {"t4", true},  {"t5", true},
        {"f1", false}, {"f2", false}, {"f3", false}, {"f4", false}, {"f5", false},
    };
    for (const auto& [key, expected] : cases) {
        // The default is the opposite, so a value that is not read shows up.
        EXPECT_EQ(ReadYesNo(file_, "Bools", key, !expected), expected) << key;
    }
    EXPECT_TRUE(ReadYesNo(file_, "Bools", "missing", true));
    EXPECT_FALSE(ReadYesNo(file_, "Bools", "missing", false));

    // isYes tests only the first character, so " Y" is false because it starts with a space, and
    // "2" is false.
    const std::pair<const char*, bool> texts[] = {
        {"Y", true}, {"y", true},  {"T", true},  {"t", true},  {"1", true},
        {"", false}, {"N", false}, {"0", false}, {"2", false}, {" Y", false},
    };
    for (const auto& [text, expected] : texts) EXPECT_EQ(isYes(text), expected) << text;
}

TEST_F(ProfileRead, ListsLeaveOutCommentsAndKeyNamesLeaveOutNamesWithoutValues) {
    // Asking for "main" lists the first section that matches regardless of case, "Main", in file
    // order. Bare and the comment lines are left out, while dup and DUP both stay, since a list
    // keeps duplicates that lookups hide.
    EXPECT_EQ(profile::keyNames(file_, "main"),
              (std::vector<std::string>{"Name", "Quoted", "Single", "Mixed", "OneQuote", "NoQuotes",
                                        "Empty", "Eq", "#Hash", "Trail", "dup", "DUP", "Tabs", "Lf",
                                        "Cr"}));
    // The header "[a]b] trailing" takes its name up to the last ']'. "[NoClose=..." has no closing
    // bracket, so it is an entry whose key starts with '['.
    EXPECT_EQ(profile::readSection(file_, "a]b"),
              (profile::Entries{{"k", "last bracket"}, {"[NoClose", "bracket entry"}}));
    profile::Entries main = profile::readSection(file_, "Main");
    ASSERT_GE(main.size(), 2u);
    // readSection returns raw values, so the quotes stay here though getString strips them.
    EXPECT_EQ(main[1], (profile::Entry{"Quoted", "\"quoted\""}));
    // Section names keep file order, duplicates that differ in case ("Main" and "main") and
    // trimmed spaces ("Spaced"), but "[NoClose" is not among them.
    EXPECT_EQ(
        profile::sectionNames(file_),
        (std::vector<std::string>{"Main", "Spaced", "main", "a]b", "Ints", "Bools", "LastLine"}));
    EXPECT_TRUE(profile::keyNames(file_, "Nowhere").empty());
    // The name matches regardless of case, so "spaced" finds "[ Spaced ]".
    EXPECT_TRUE(profile::sectionExists(file_, "spaced"));
    EXPECT_FALSE(profile::sectionExists(file_, "Nowhere"));
}

// Files of forms found read otherwise than Windows reads them: each is read whole, one section
// of it in detail.
struct FormCase {
    const char* name;
    std::string text;
    // Expected sectionNames of the whole file.
    std::vector<std::string> sections;  // sectionNames
    const char* section;
    // A name with nullopt came from a line without '='.
    profile::Entries entries;  // readSection; keyNames are those with a value
    const char* key;
    // Expected getString result when the default is "d".
    const char* value;  // getString with default "d"
};

TEST_F(ProfileRead, FileFormsReadAsWindowsReadsThem) {
    // The rows cover these forms. A line without '=' stays in readSection, trimmed, with no value,
    // and comments and blank lines drop out. A lone CR ends a line. "[]" names the section "" but
    // is not listed, while "[ ]" is treated the same after trimming. UTF-16LE text reads as
    // Windows-1252 bytes, with '?' for each character it cannot hold; the emoji is one character
    // yet gives one '?'.
    const FormCase cases[] = {
        {"a section read keeps lines without '=', trimmed",
         "[A]\r\nk=v\r\nflag\r\n; c\r\n\r\n  two  words \t\r\nq=\"x\"\r\n",
         {"A"},
         "a",
         {{"k", "v"}, {"flag", std::nullopt}, {"two  words", std::nullopt}, {"q", "\"x\""}},
         "flag",
         "d"},
        {"CR-only line ends",
         "[A]\rk=v\rflag\r[B]\rk=w\r",
         {"A", "B"},
         "A",
         {{"k", "v"}, {"flag", std::nullopt}},
         "k",
         "v"},
        {"CR LF, CR and LF line ends in one file",
         "[A]\r\nk=v\rj=w\n[B]\rx=1",
         {"A", "B"},
         "A",
         {{"k", "v"}, {"j", "w"}},
         "j",
         "w"},
        {"\"[]\" is the section \"\", not listed",
         "[A]\r\nk=1\r\n[]\r\nk=2\r\nflag\r\n[ ]\r\nk=3\r\n[B]\r\nk=4\r\n",
         {"A", "B"},
         "",
         {{"k", "2"}, {"flag", std::nullopt}},
         "k",
         "2"},
        {"UTF-16LE with BOM, in Windows-1252 and '?' for what it lacks",
         test::utf16LeFile(u"[A]\r\nk=caf\u00e9 \u20ac\r\nwide=\u4e2d\U0001F600x\r\nflag\r\n"
                           u"[B]\r\n"),
         {"A", "B"},
         "A",
         {{"k", "caf\xe9 \x80"}, {"wide", "??x"}, {"flag", std::nullopt}},
         "k",
         "caf\xe9 \x80"},
        {"UTF-16LE with CR-only line ends",
         test::utf16LeFile(u"[A]\rk=v\r[B]\r"),
         {"A", "B"},
         "A",
         {{"k", "v"}},
         "k",
         "v"},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = path("form.ini");
        writeText(file, c.text);
        // The same path is rewritten for every case, so the cache is cleared and each case gets a
        // fresh parse of its own text.
        profile::clearCache();
        EXPECT_EQ(profile::sectionNames(file), c.sections);
        EXPECT_EQ(profile::readSection(file, c.section), c.entries);
        // keyNames should equal the readSection names that have a value, derived here so the table
        // states them once.
        std::vector<std::string> keys;
        for (const profile::Entry& e : c.entries) {
            if (e.value) keys.push_back(e.name);
        }
        EXPECT_EQ(profile::keyNames(file, c.section), keys);
        EXPECT_EQ(profile::getString(file, c.section, c.key, "d"), c.value);
    }
}

TEST_F(ProfileRead, MissingOrUnreadableFilesReadAsDefaults) {
    // A missing file, a directory, and a path under a missing directory must all behave as an
    // empty profile.
    for (const std::filesystem::path& file : {path("missing.ini"), dir_, path("no/such/dir.ini")}) {
        EXPECT_EQ(profile::getString(file, "Main", "Name", "d"), "d") << file;
        EXPECT_EQ(profile::getInt(file, "Main", "Name", 4), 4) << file;
        EXPECT_TRUE(profile::sectionNames(file).empty()) << file;
        EXPECT_TRUE(profile::readSection(file, "Main").empty()) << file;
        EXPECT_FALSE(profile::sectionExists(file, "Main")) << file;
    }
}

}  // namespace
}  // namespace tv
