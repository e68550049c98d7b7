#include "platform/profile.h"
#include "profile_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tv {
namespace {

using test::TempDirTest;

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

struct StringCase {
    const char* section;
    const char* key;
    const char* def;
    std::size_t maxChars;
    const char* expected;
};

TEST_F(ProfileRead, GetStringFollowsTheProfileRules) {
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
        {"Main", "Cr", "d", 0, "lone\rcr"},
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
    const std::pair<const char*, int> cases[] = {
        {"plain", 42},   {"neg", -17},  {"plus", 5},  {"hex", 31},         {"HexUpper", 0},
        {"NegHex", -16}, {"tail", 12},  {"word", 0},  {"sign", 0},         {"prefix", 0},
        {"quoted", 7},   {"empty", 99}, {"bare", 99}, {"emptyQuotes", 99}, {"missing", 99},
    };
    for (const auto& [key, expected] : cases) {
        EXPECT_EQ(profile::getInt(file_, "Ints", key, 99), expected) << key;
    }
    EXPECT_EQ(profile::getInt(file_, "NoSection", "plain", -3), -3);
}

TEST_F(ProfileRead, BooleansTakeTheFirstCharacter) {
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

    const std::pair<const char*, bool> texts[] = {
        {"Y", true}, {"y", true},  {"T", true},  {"t", true},  {"1", true},
        {"", false}, {"N", false}, {"0", false}, {"2", false}, {" Y", false},
    };
    for (const auto& [text, expected] : texts) EXPECT_EQ(isYes(text), expected) << text;
}

TEST_F(ProfileRead, ListsLeaveOutCommentsAndNamesWithoutValues) {
    EXPECT_EQ(profile::keyNames(file_, "main"),
              (std::vector<std::string>{"Name", "Quoted", "Single", "Mixed", "OneQuote", "NoQuotes",
                                        "Empty", "Eq", "#Hash", "Trail", "dup", "DUP", "Tabs", "Lf",
                                        "Cr"}));
    using Entries = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(profile::readSection(file_, "a]b"),
              (Entries{{"k", "last bracket"}, {"[NoClose", "bracket entry"}}));
    Entries main = profile::readSection(file_, "Main");
    ASSERT_GE(main.size(), 2u);
    EXPECT_EQ(main[1], (std::pair<std::string, std::string>{"Quoted", "\"quoted\""}));
    EXPECT_EQ(
        profile::sectionNames(file_),
        (std::vector<std::string>{"Main", "Spaced", "main", "a]b", "Ints", "Bools", "LastLine"}));
    EXPECT_TRUE(profile::keyNames(file_, "Nowhere").empty());
    EXPECT_TRUE(profile::sectionExists(file_, "spaced"));
    EXPECT_FALSE(profile::sectionExists(file_, "Nowhere"));
}

TEST_F(ProfileRead, MissingOrUnreadableFilesReadAsDefaults) {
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
