// The rules of the shared list editors, over the configurations the editors give them: a header
// exception list, an address list, a header translation table and a priority mail table.
#include "shell/editable_list.h"

#include "common/strings.h"
#include "shell/entry_checks.h"
#include "shell/pair_list_config.h"
#include "shell/string_list_config.h"
#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

using Outcome = EditableList::Outcome;
using Lines = std::vector<std::string>;

// Each message is compared with the prompter's text by exact equality, so these strings, with
// their "\r\n" breaks, must match the dialog's text character for character.
constexpr const char* kNotAddress = "That is not an address.";
constexpr const char* kBothTexts =
    "You must enter an both original and new header text.\r\n\r\nClick 'Ok' to continue";
constexpr const char* kNoEquals =
    "Can't use '=' character in original or new header text.\r\n\r\nClick 'Ok' to continue";
constexpr const char* kPointless =
    "What would be the point in doing that?\r\n\r\nClick 'Ok' to continue";
constexpr const char* kTranslated =
    "That bit of existing text is already being translated.\r\n\r\nClick 'Ok' to continue";
constexpr const char* kSubString = ", (Sub-string match)";

// A single column in header mode. The cases show that mode upper-cases the value, trims it, ends
// it with one colon, and matches duplicates ignoring case.
ListConfig headerExceptions() {
    StringListConfig config;
    config.value.title = "Header value";
    config.headerMode = true;
    return toListConfig(config);
}

// A single column whose value must pass isWildcardAddress, otherwise it is refused with
// kNotAddress. The order is Kept unless a test passes another, as the move test does with Movable.
ListConfig addresses(ListOrder order = ListOrder::Kept) {
    StringListConfig config;
    config.value.rules = {{isWildcardAddress, kNotAddress}};
    config.order = order;
    return toListConfig(config);
}

ListConfig sortedValues() {
    StringListConfig config;
    config.order = ListOrder::Sorted;
    return toListConfig(config);
}

// Two columns. Each side refuses an empty text with kBothTexts and any '=' with kNoEquals. The row
// rule refuses two sides that are equal ignoring case, and leftIsKey makes a left side already
// listed (in any case) a duplicate refused with kTranslated.
ListConfig translations() {
    const auto side = [](const char* title) {
        ListColumn column;
        column.title = title;
        column.emptyRefusal = kBothTexts;
        column.rules = {
            {[](std::string_view text) { return text.find('=') == std::string_view::npos; },
             kNoEquals}};
        return column;
    };
    PairListConfig config;
    config.left = side("Existing header text");
    config.right = side("New header text");
    // The "Example.TEST"/"example.test" case shows the sides are compared after the field-level
    // checks: both pass those checks, and only this rule refuses the row.
    config.rowRules = {
        {[](const std::vector<std::string>& sides) { return !equalsNoCase(sides[0], sides[1]); },
         kPointless}};
    config.leftIsKey = true;
    config.duplicateRefusal = kTranslated;
    return toListConfig(config);
}

// The default pair configuration. The cases show the left side may hold '=' while the right side
// may not (kPairEqualsRefusal), and a line splits at its last '='.
ListConfig plainPairs() {
    return toListConfig(PairListConfig{});
}

// "Header = Value", with ", (Sub-string match)" when the value may match part of the header.
ListConfig priorities() {
    // Built directly as a ListConfig with three columns and its own split and join, not through a
    // string or pair configuration.
    ListConfig config;
    ListColumn header;
    header.title = "Header";
    // An empty refusal text makes an empty field a silent refusal: the Refused outcome with
    // nothing shown.
    header.emptyRefusal = "";
    // Drops one trailing colon, so "X-Priority:" is stored and compared as "X-Priority".
    header.normalise = [](std::string_view text) {
        if (!text.empty() && text.back() == ':') text.remove_suffix(1);
        return std::string(text);
    };
    // Copies the header column, keeping its silent empty refusal, but clears normalise so that a
    // value keeps a trailing colon.
    ListColumn value = header;
    value.title = "Value";
    value.normalise = nullptr;
    ListColumn partial;
    partial.title = "Sub-string";
    partial.kind = ColumnKind::Flag;
    config.columns = {header, value, partial};
    // Example: "X-Priority = 1, (Sub-string match)" gives the text before '=' trimmed
    // ("X-Priority"), the text after '=' cut at the first ',' and trimmed ("1"), and "Yes" because
    // the marker is present. "Importance = high" gives "Importance", "high", "No".
    config.format.split = [](std::string_view line) {
        const bool part = line.find("(Sub-string match)") != std::string_view::npos;
        return std::vector<std::string>{trim(cutAtFirst(line, '=')),
                                        trim(cutAtFirst(textAfter(line, '='), ',')),
                                        part ? "Yes" : "No"};
    };
    // The reverse of split: {"X-Priority", "1", "No"} gives "X-Priority = 1", and a "Yes" flag
    // appends ", (Sub-string match)".
    config.format.join = [](const std::vector<std::string>& f) {
        return f[0] + " = " + f[1] + (f[2] == "Yes" ? kSubString : "");
    };
    return config;
}

// One add or replace applied to a fresh list, with the outcome, the row, the resulting lines and
// the message expected.
struct ChangeCase {
    const char* name;
    ListConfig config;
    Lines before;
    std::size_t row;  // the row replaced; past the end adds
    Lines fields;
    Outcome outcome;
    // The row the entry ends up at: for AlreadyListed, the row of the existing entry. It is not
    // compared for Refused.
    std::size_t resultRow;
    Lines after;
    std::string message;  // shown, or empty for none
};

// The row value that makes a case call add. Every other row value calls replace on that row, and
// 1000 lies past every list in the table.
constexpr std::size_t kAdd = 1000;

TEST(EditableList, AddAndReplaceCheckNormaliseAndTurnDuplicatesAway) {
    const ChangeCase cases[] = {
        {"header mode adds the colon and upper-cases",
         headerExceptions(),
         {"FROM:"},
         kAdd,
         {"subject"},
         Outcome::Added,
         1,
         {"FROM:", "SUBJECT:"},
         ""},
        {"header mode trims and keeps one colon",
         headerExceptions(),
         {},
         kAdd,
         {"  X-Spam: "},
         Outcome::Added,
         0,
         {"X-SPAM:"},
         ""},
        {"a header listed in other case is shown, not added",
         headerExceptions(),
         {"FROM:", "SUBJECT:"},
         kAdd,
         {"Subject"},
         Outcome::AlreadyListed,
         1,
         {"FROM:", "SUBJECT:"},
         ""},
        {"an empty value",
         addresses(),
         {"a@b.test"},
         kAdd,
         {""},
         Outcome::Refused,
         0,
         {"a@b.test"},
         kNoValueRefusal},
        {"a value of blanks is empty",
         addresses(),
         {},
         kAdd,
         {"   "},
         Outcome::Refused,
         0,
         {},
         kNoValueRefusal},
        {"a value the rule refuses",
         addresses(),
         {},
         kAdd,
         {"john"},
         Outcome::Refused,
         0,
         {},
         kNotAddress},
        {"a wildcard address",
         addresses(),
         {"a@b.test"},
         kAdd,
         {"*@example.test"},
         Outcome::Added,
         1,
         {"a@b.test", "*@example.test"},
         ""},
        {"a sorted list inserts in place",
         sortedValues(),
         {"alpha", "delta"},
         kAdd,
         {"Charlie"},
         Outcome::Added,
         1,
         {"alpha", "Charlie", "delta"},
         ""},
        {"an empty side is reported before an '='",
         translations(),
         {},
         kAdd,
         {"a=b", ""},
         Outcome::Refused,
         0,
         {},
         kBothTexts},
        {"an '=' in either side",
         translations(),
         {},
         kAdd,
         {"old", "n=w"},
         Outcome::Refused,
         0,
         {},
         kNoEquals},
        {"both sides alike",
         translations(),
         {},
         kAdd,
         {"Example.TEST", "example.test"},
         Outcome::Refused,
         0,
         {},
         kPointless},
        {"a left side already translated",
         translations(),
         {"intranet.local = other.test"},
         kAdd,
         {"Intranet.Local", "example.test"},
         Outcome::Refused,
         0,
         {"intranet.local = other.test"},
         kTranslated},
        {"a translation is appended and untouched lines keep their spacing",
         translations(),
         {"a=b", "  c =  d "},
         kAdd,
         {" old ", " new "},
         Outcome::Added,
         2,
         {"a=b", "  c =  d ", "old = new"},
         ""},
        {"a pair's left side may hold '='",
         plainPairs(),
         {},
         kAdd,
         {"a=b", "c"},
         Outcome::Added,
         0,
         {"a=b = c"},
         ""},
        {"a pair's right side may not",
         plainPairs(),
         {},
         kAdd,
         {"a", "b=c"},
         Outcome::Refused,
         0,
         {},
         kPairEqualsRefusal},
        {"a priority line with its flag",
         priorities(),
         {},
         kAdd,
         {"X-Priority:", "1", "Yes"},
         Outcome::Added,
         0,
         {"X-Priority = 1, (Sub-string match)"},
         ""},
        {"a priority listed in other case",
         priorities(),
         {"X-Priority = 1, (Sub-string match)"},
         kAdd,
         {"x-priority", "1", "Yes"},
         Outcome::AlreadyListed,
         0,
         {"X-Priority = 1, (Sub-string match)"},
         ""},
        {"an empty priority value is turned away silently",
         priorities(),
         {},
         kAdd,
         {"X-Priority", " ", "No"},
         Outcome::Refused,
         0,
         {},
         ""},
        {"an entry may change its own case",
         addresses(),
         {"a@b.test", "c@d.test"},
         0,
         {"A@B.test"},
         Outcome::Added,
         0,
         {"A@B.test", "c@d.test"},
         ""},
        {"an entry changed into another one stays",
         addresses(),
         {"a@b.test", "c@d.test"},
         0,
         {"C@d.test"},
         Outcome::AlreadyListed,
         1,
         {"a@b.test", "c@d.test"},
         ""},
        {"a refused change leaves the entry",
         addresses(),
         {"a@b.test"},
         0,
         {"nobody"},
         Outcome::Refused,
         0,
         {"a@b.test"},
         kNotAddress},
        {"a changed entry of a sorted list moves to its place",
         sortedValues(),
         {"alpha", "delta"},
         0,
         {"zulu"},
         Outcome::Added,
         1,
         {"delta", "zulu"},
         ""},
        {"a translation keeps its own left side",
         translations(),
         {"intranet.local = other.test", "x = y"},
         0,
         {"Intranet.Local", "else.test"},
         Outcome::Added,
         0,
         {"Intranet.Local = else.test", "x = y"},
         ""},
        {"a changed flag",
         priorities(),
         {"X-Priority = 1, (Sub-string match)"},
         0,
         {"X-Priority", "1", "No"},
         Outcome::Added,
         0,
         {"X-Priority = 1"},
         ""},
    };
    // Each case gets its own prompter and list, so no message or line carries over to the next
    // case.
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedPrompter prompter;
        EditableList list(c.config, c.before);
        const EditableList::Result result =
            c.row == kAdd ? list.add(c.fields, prompter) : list.replace(c.row, c.fields, prompter);
        EXPECT_EQ(result.outcome, c.outcome);
        // The row is compared only when an entry was added or found.
        if (c.outcome != Outcome::Refused) {
            EXPECT_EQ(result.row, c.resultRow);
        }
        EXPECT_EQ(list.lines(), c.after);
        // An empty expected message means nothing may be shown. This covers successes,
        // AlreadyListed and silent refusals alike.
        if (c.message.empty()) {
            EXPECT_TRUE(prompter.shown.empty());
        } else {
            ASSERT_EQ(prompter.shown.size(), 1u);
            EXPECT_EQ(prompter.shown[0].caption, kCaptionInformation);
            EXPECT_EQ(prompter.shown[0].text, c.message);
        }
    }
}

// Pairs split at the last '=' and both sides are trimmed. "a=b=c" gives {"a=b", "c"}, a line
// without '=' gives an empty right side, and a leading '=' gives an empty left side.
TEST(EditableList, RowsShowTheFieldsTheirFormatSplits) {
    const EditableList pairs(plainPairs(), {"a = b", "a=b=c", "  x  =  ", "no equals", "= v"});
    const std::vector<Lines> expected = {
        {"a", "b"}, {"a=b", "c"}, {"x", ""}, {"no equals", ""}, {"", "v"}};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(pairs.fields(i), expected[i]);

    const EditableList table(priorities(),
                             {"X-Priority = 1, (Sub-string match)", "Importance = high"});
    EXPECT_EQ(table.fields(0), (Lines{"X-Priority", "1", "Yes"}));
    EXPECT_EQ(table.fields(1), (Lines{"Importance", "high", "No"}));
}

// Loading sorts ignoring case and keeps equal lines in their input order. "A" came before "a", so
// it stays first.
TEST(EditableList, ASortedListSortsWhatItLoadsKeepingEqualLinesInOrder) {
    const EditableList list(sortedValues(), {"b", "A", "c", "a"});
    EXPECT_EQ(list.lines(), (Lines{"A", "a", "b", "c"}));
}

// Rows may arrive unordered, repeated or past the end. A repeat removes its row once, a row past
// the end is ignored, and an empty set removes nothing.
TEST(EditableList, RemoveTakesAnySetOfRows) {
    const struct {
        std::vector<std::size_t> rows;
        Lines after;
    } cases[] = {
        {{1, 3}, {"a", "c", "e"}},       {{4, 0, 4}, {"b", "c", "d"}},
        {{}, {"a", "b", "c", "d", "e"}}, {{7}, {"a", "b", "c", "d", "e"}},
        {{0, 1, 2, 3, 4}, {}},
    };
    for (const auto& c : cases) {
        EditableList list(addresses(), {"a", "b", "c", "d", "e"});
        list.remove(c.rows);
        EXPECT_EQ(list.lines(), c.after) << ::testing::PrintToString(c.rows);
    }
}

// The selection moves one step as a block. A row at the edge, or one blocked by a selected row at
// the edge, stays put. For example, {0,1,3} up moves only row 3 to 2, giving {0,1,2}. The returned
// rows come back ascending, and a Kept list moves nothing and returns the rows unchanged.
TEST(EditableList, MovingShiftsTheSelectionAsABlockAndStopsAtTheEdges) {
    const struct {
        ListOrder order;
        std::vector<std::size_t> rows;
        bool up;
        Lines after;
        std::vector<std::size_t> moved;
    } cases[] = {
        {ListOrder::Movable, {2}, true, {"a", "c", "b", "d", "e"}, {1}},
        {ListOrder::Movable, {3, 2}, true, {"a", "c", "d", "b", "e"}, {1, 2}},
        {ListOrder::Movable, {0, 1, 3}, true, {"a", "b", "d", "c", "e"}, {0, 1, 2}},
        {ListOrder::Movable, {1, 2}, false, {"a", "d", "b", "c", "e"}, {2, 3}},
        {ListOrder::Movable, {3, 4}, false, {"a", "b", "c", "d", "e"}, {3, 4}},
        {ListOrder::Movable, {0, 4}, false, {"b", "a", "c", "d", "e"}, {1, 4}},
        {ListOrder::Kept, {2}, true, {"a", "b", "c", "d", "e"}, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.rows) + (c.up ? " up" : " down"));
        EditableList list(addresses(c.order), {"a", "b", "c", "d", "e"});
        EXPECT_EQ(list.move(c.rows, c.up), c.moved);
        EXPECT_EQ(list.lines(), c.after);
    }
}

}  // namespace
}  // namespace tv
