// The positions of a stored flag string as flags: what a page changes is the only difference,
// whatever else the string holds.
#include "store/flag_string_source.h"

#include "support/map_source.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tv {
namespace {

// Seventeen letters, one per position. Writes start from this default when nothing is stored or
// the stored string is empty.
constexpr std::string_view kDefault = "YYNNNYNYNNNNNNYNY";
const FieldRef kString = test::testField("Access", kDefault, 255);

// Flags named by their position, so that the cases read as the string does.
FlagStringSource over(test::MapSource& keeper) {
    // The lambda turns a flag's name into its index in the string. A flag named "3" is therefore
    // the fourth letter: writing Yes there turns "YYYN…" into "YYYY…".
    return FlagStringSource(
        keeper, kString, [](const FieldRef& flag) { return std::stoul(std::string(flag.name)); });
}

// Each flag field is named by its position and defaults to "No".
FieldRef flagAt(const std::string& position) {
    return test::testField(position, "No", 3);
}

TEST(FlagStringSource, WritesChangeOnlyTheirPositions) {
    struct Case {
        const char* name;
        const char* stored;  // nullptr: nothing stored
        std::vector<std::pair<std::string, std::string>> writes;
        const char* expected;  // nullptr: the string is not written
    };
    // A short string is padded with N only up to the highest position set to Yes. "YN" with 5 set
    // becomes "YNNNNY", and 7 written as No adds nothing. A value equal to what reads (such as "y"
    // at 1 written Yes) leaves the string unwritten.
    const Case cases[] = {
        {"a box turned off", "YYNNNYNYNNNNNNYNY", {{"0", "No"}}, "NYNNNYNYNNNNNNYNY"},
        {"unnamed positions and trailing letters kept",
         "YYYNYYNYNNNNNNYNYxZ9",
         {{"3", "Yes"}, {"16", "No"}},
         "YYYYYYNYNNNNNNYNNxZ9"},
        {"values as read write nothing",
         "YyNNNYNYNNNNNNYNY",
         {{"0", "Yes"}, {"1", "Yes"}, {"3", "No"}},
         nullptr},
        {"a small letter keeps its spelling",
         "yyNNNNNNNNNNNNNNN",
         {{"0", "Yes"}, {"1", "No"}},
         "yNNNNNNNNNNNNNNNN"},
        {"a short string grows with N", "YN", {{"5", "Yes"}, {"7", "No"}}, "YNNNNY"},
        {"nothing stored starts from the default", nullptr, {{"2", "Yes"}}, "YYYNNYNYNNNNNNYNY"},
        {"an empty string starts from the default", "", {{"16", "No"}}, "YYNNNYNYNNNNNNYNN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::MapSource keeper;
        if (c.stored) keeper.values["Access"] = c.stored;
        FlagStringSource source = over(keeper);
        for (const auto& [position, value] : c.writes) source.write(flagAt(position), value);
        // The keeper is committed exactly once even when the string is unchanged and nothing is
        // written.
        EXPECT_EQ(source.commit(), "");
        EXPECT_EQ(keeper.commits, 1);
        if (c.expected) {
            // All flag writes go to the keeper as a single value: the whole string under its own
            // field.
            ASSERT_EQ(keeper.writes.size(), 1u);
            EXPECT_EQ(keeper.writes[0].second, c.expected);
        } else {
            EXPECT_TRUE(keeper.writes.empty());
        }
    }
}

TEST(FlagStringSource, ReadsYOfEitherCaseAsYesAndPositionsPastTheEndAsNo) {
    test::MapSource keeper;
    // 'n' and '?' both read as No. Position 5 lies past the five stored letters and reads as No
    // too.
    keeper.values["Access"] = "YyNn?";
    FlagStringSource source = over(keeper);
    const std::vector<std::string> expected = {"Yes", "Yes", "No", "No", "No", "No"};
    for (std::size_t p = 0; p < expected.size(); ++p)
        EXPECT_EQ(source.read(flagAt(std::to_string(p))), expected[p]) << p;
}

TEST(FlagStringSource, ReadsTheKeeperAgainAfterACommitAndPassesItsFailureOn) {
    test::MapSource keeper;
    keeper.values["Access"] = "NNNNNNNNNNNNNNNNN";
    FlagStringSource source = over(keeper);
    EXPECT_EQ(source.read(flagAt("0")), "No");
    keeper.values["Access"] = "YNNNNNNNNNNNNNNNN";  // written meanwhile by another page
    // The commit drops what was read earlier, so the next read sees the string the keeper now
    // holds.
    EXPECT_EQ(source.commit(), "");
    EXPECT_EQ(source.read(flagAt("0")), "Yes");
    // The keeper's failure text comes back from commit unchanged.
    keeper.commitError = "WebAcces.dat could not be written";
    source.write(flagAt("1"), "Yes");
    EXPECT_EQ(source.commit(), "WebAcces.dat could not be written");
}

}  // namespace
}  // namespace tv
