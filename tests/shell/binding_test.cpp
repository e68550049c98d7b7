/*
 * Tests BindingRecord over a five-binding table: loading from a MapSource with defaults for
 * missing names, saving only once a value changed, correct() replacing below-one numbers by the
 * default only where declared, and rangeFailure's message.
 */
#include "shell/binding_record.h"

#include "support/map_source.h"
#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

using test::MapSource;
using test::testField;

// Count declares BelowOneIsDefault and Port declares the range 1 to 65535. Seen is read-only, and
// the second argument of each testField is the default that loading falls back to.
const Binding kTable[] = {
    checkBox(testField("Flag", "Yes", 16), "&Flag"),
    textField(testField("Name", "none", 8), "&Name"),
    numberField(testField("Count", "7", 4), "&Count", "times")
        .corrected(Correction::BelowOneIsDefault),
    numberField(testField("Port", "25", 5), "&Port").range(1, 65535),
    readOnlyText(testField("Seen", "", 20), "Seen"),
};

class BindingRecordTest : public ::testing::Test {
  protected:
    // Builds a fresh record from whatever source.values holds at the time of the call.
    BindingRecord loaded() {
        BindingRecord record(kTable);
        record.load(source);
        return record;
    }
    MapSource source;
};

TEST_F(BindingRecordTest, LoadsStoredValuesAndDefaultsForTheRest) {
    // A stored "no" overrides Flag's default "Yes", while Count and Port are missing and so read
    // their defaults "7" and "25".
    source.values = {{"Name", "abc"}, {"Flag", "no"}};
    const BindingRecord record = loaded();
    EXPECT_FALSE(record.flag("Flag"));
    EXPECT_EQ(record.text("Name"), "abc");
    EXPECT_EQ(record.text("Count"), "7");
    EXPECT_EQ(record.number("Port"), 25);
    EXPECT_THROW((void)record.text("Undeclared"), std::out_of_range);
}

// An unchanged record writes nothing, so an unchanged page leaves its files as they were (a
// flag set to what it already reads keeps its spelling); a changed one writes every value but
// the read-only ones.
TEST_F(BindingRecordTest, WritesEveryValueOnlyOnceSomethingChanged) {
    source.values = {{"Flag", "1"}, {"Name", "abc"}};
    BindingRecord record = loaded();
    // Stored as "1" and set to true: this counts as no change, so save writes nothing.
    record.setFlag("Flag", true);
    record.save(source);
    EXPECT_TRUE(source.writes.empty());

    record.setText("Count", "12");
    record.setText("Seen", "never written");
    record.save(source);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Flag", "1"}, {"Name", "abc"}, {"Count", "12"}, {"Port", "25"}};
    // The writes follow the table's order and leave out the read-only Seen, even though Seen was
    // set.
    EXPECT_EQ(source.writes, expected);
}

TEST_F(BindingRecordTest, NumbersReadingBelowOneBecomeTheirDefaultOnlyWhereDeclared) {
    struct Case {
        const char* typed;
        const char* corrected;
    };
    // The empty string, zeros in any spelling and negatives become Count's default "7". "015" and
    // " 9x" are kept exactly as typed. Port declares no correction, so it always keeps the typed
    // text.
    const Case cases[] = {{"", "7"},  {"0", "7"},     {"0000", "7"}, {"-3", "7"},
                          {"1", "1"}, {"015", "015"}, {" 9x", " 9x"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        BindingRecord record = loaded();
        record.setText("Count", c.typed);
        record.setText("Port", c.typed);
        record.correct();
        EXPECT_EQ(record.text("Count"), c.corrected);
        EXPECT_EQ(record.text("Port"), c.typed);
    }
}

TEST_F(BindingRecordTest, ANumberOutsideItsRangeIsRefusedWithItsLabel) {
    struct Case {
        const char* port;
        bool refused;
    };
    // 0 and 65536 lie just outside the range, while 1 and 65535 are its ends. An empty text is not
    // refused.
    for (const Case c : {Case{"0", true}, Case{"1", false}, Case{"65535", false},
                         Case{"65536", true}, Case{"", false}}) {
        SCOPED_TRACE(c.port);
        BindingRecord record = loaded();
        record.setText("Port", c.port);
        const std::string failure = record.rangeFailure();
        EXPECT_EQ(!failure.empty(), c.refused);
        if (c.refused) {
            EXPECT_EQ(failure,
                      "\"Port\" takes a number from 1 to 65535.\r\n\r\nClick 'Ok' to continue");
        }
    }
}

}  // namespace
}  // namespace tv
