// Several stored flags shown as one choice: what each combination reads as, and that writing a
// choice sets its flag and clears the others while other fields pass through.
#include "store/flag_choice_source.h"

#include "support/map_source.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tv {
namespace {

// The choice field is derived rather than stored. Its default "Direct" is what reads when no flag
// is set, and writing it clears both flags.
constexpr FieldRef kChoice{FieldSource::Derived, 0, "Delivery", "Direct", 32};
const FieldRef kFirst = test::testField("SpoolAll", "No", 16);
const FieldRef kSecond = test::testField("SpoolSome", "No", 16);

// Maps each choice value to the flag it sets. The order of this list decides which value reads
// when several flags are set: with both set, "All" wins because it comes first.
FlagChoiceSource over(test::MapSource& keeper) {
    return FlagChoiceSource(keeper, kChoice, {{"All", kFirst}, {"Some", kSecond}});
}

TEST(FlagChoiceSource, ReadsTheFirstSetFlagOrItsDefault) {
    struct Case {
        std::map<std::string, std::string> stored;
        const char* reads;
    };
    // Flags compare without letter case, so "yes" counts as set and "no" as unset. With nothing
    // stored, both flags fall back to their "No" default and the choice reads "Direct".
    const Case cases[] = {
        {{}, "Direct"},
        {{{"SpoolAll", "No"}, {"SpoolSome", "no"}}, "Direct"},
        {{{"SpoolAll", "yes"}}, "All"},
        {{{"SpoolSome", "Yes"}}, "Some"},
        {{{"SpoolAll", "Yes"}, {"SpoolSome", "Yes"}}, "All"},
    };
    for (const Case& c : cases) {
        test::MapSource keeper;
        keeper.values = c.stored;
        EXPECT_EQ(over(keeper).read(kChoice), c.reads);
    }
}

TEST(FlagChoiceSource, WritingAChoiceSetsItsFlagAloneAndPassesOtherFieldsOn) {
    struct Case {
        const char* chosen;
        const char* first;
        const char* second;
    };
    // Both flags start as Yes, so each case shows the unchosen flag being cleared. Writing the
    // default choice clears both flags.
    for (const Case c :
         {Case{"All", "Yes", "No"}, Case{"Some", "No", "Yes"}, Case{"Direct", "No", "No"}}) {
        test::MapSource keeper;
        keeper.values = {{"SpoolAll", "Yes"}, {"SpoolSome", "Yes"}};
        FlagChoiceSource source = over(keeper);
        source.write(kChoice, c.chosen);
        // A field outside the flag mapping is not part of the choice. It goes to the keeper as
        // written, after the flags.
        source.write(test::testField("GatewayName", "", 127), "smtp.isp.test");
        EXPECT_EQ(source.commit(), "");
        // Both flags are written even when one keeps its stored value, in mapping order and before
        // the other field. All the writes reach the keeper through a single commit.
        EXPECT_EQ(
            keeper.writes,
            (std::vector<std::pair<std::string, std::string>>{
                {"SpoolAll", c.first}, {"SpoolSome", c.second}, {"GatewayName", "smtp.isp.test"}}));
        EXPECT_EQ(keeper.commits, 1);
        // The passed-on field also reads back through the choice source after the commit.
        EXPECT_EQ(source.read(test::testField("GatewayName", "", 127)), "smtp.isp.test");
    }
}

}  // namespace
}  // namespace tv
