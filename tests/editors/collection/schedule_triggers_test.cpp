// The trigger times of a schedule file as data: what reads as a trigger, how an entry shows and
// is stored again, adding, the default week, and the refusals of a list read from a file.
#include "editors/collection/schedule_triggers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tv {
namespace {

using Entries = std::vector<std::string>;

// Each case pairs a stored text with the TriggerTime it should parse to; nullopt means the text is
// refused. The accepted rows show the day as 0 for Sunday through 6 for Saturday, and both the day
// name and "at" are matched in any letters. The refused rows pin down the rules: hour 0 to 23,
// minute 0 to 59, exactly two digits each, a colon between them, the full day name, the word "at",
// nothing after the time, and no empty text.
TEST(ScheduleTriggers, ParsesADayAndATwoDigitTimeWithinTheDay) {
    struct Case {
        const char* stored;
        std::optional<TriggerTime> time;
    };
    const Case cases[] = {
        {"Monday at 13:30", TriggerTime{1, 13, 30}},
        {"Sunday at 00:00", TriggerTime{0, 0, 0}},
        {"Saturday at 23:59", TriggerTime{6, 23, 59}},
        {"wednesday AT 07:05", TriggerTime{3, 7, 5}},
        {"Monday at 24:00", std::nullopt},
        {"Monday at 12:60", std::nullopt},
        {"Monday at 7:30", std::nullopt},
        {"Monday at 07:30 PM", std::nullopt},
        {"Monday at -1:30", std::nullopt},
        {"Mon at 07:30", std::nullopt},
        {"Monday 07:30", std::nullopt},
        {"Monday at 07.30", std::nullopt},
        {"", std::nullopt},
    };
    // The stored text is streamed into the failure message so that a failing row names itself.
    for (const Case& c : cases) EXPECT_EQ(parseTriggerTime(c.stored), c.time) << c.stored;
}

// Each row is checked both ways. triggerEntry adds the twelve-hour form in parentheses, and
// storedTrigger must strip it back to the exact stored text. Hour 00 shows as 12 AM and hour 12 as
// 12 PM, while 13:30 becomes 1:30 PM with no leading zero. The day keeps the file's spelling. A
// text that does not parse is shown unchanged rather than dropped, so the round trip loses
// nothing.
TEST(ScheduleTriggers, AnEntryAddsTheTwelveHourTimeAndIsStoredWithoutIt) {
    struct Case {
        const char* stored;
        const char* entry;
    };
    const Case cases[] = {
        {"Sunday at 00:05", "Sunday at 00:05 (12:05 AM)"},
        {"Friday at 12:00", "Friday at 12:00 (12:00 PM)"},
        {"Monday at 13:30", "Monday at 13:30 (1:30 PM)"},
        {"Tuesday at 11:59", "Tuesday at 11:59 (11:59 AM)"},
        {"Thursday at 23:00", "Thursday at 23:00 (11:00 PM)"},
        {"monday at 07:30", "monday at 07:30 (7:30 AM)"},  // kept as the file spells it
        {"Monday at 25:00", "Monday at 25:00"},            // shown, not lost
    };
    for (const Case& c : cases) {
        EXPECT_EQ(triggerEntry(c.stored), c.entry) << c.stored;
        EXPECT_EQ(storedTrigger(c.entry), c.stored) << c.entry;
    }
    // The TriggerTime overload gives the same entry as the parsed text, with day 1 named Monday.
    EXPECT_EQ(triggerEntry(TriggerTime{1, 13, 30}), "Monday at 13:30 (1:30 PM)");
}

// addTriggers edits the list in place and returns a refusal text, which is empty on success. In
// the day masks the rightmost character is Sunday (day 0), so "0000010" is Monday and "1000001" is
// Sunday plus Saturday, appended Sunday first. An entry with the same day and time, even in other
// letters, is not added again. An empty mask adds nothing and refuses nothing. An hour or minute
// outside the day is refused with kTimeOutOfRange and leaves the list as it was.
TEST(ScheduleTriggers, AddingAppendsEachCheckedDayOnceAndRefusesATimeOutsideTheDay) {
    struct Case {
        const char* what;
        Entries before;
        WeekDays days;
        int hour, minute;
        Entries after;
        bool refused;
    };
    const Case cases[] = {
        {"one day", {}, WeekDays("0000010"), 13, 30, {"Monday at 13:30 (1:30 PM)"}, false},
        {"days in week order",
         {"Monday at 13:30 (1:30 PM)"},
         WeekDays("1000001"),
         0,
         5,
         {"Monday at 13:30 (1:30 PM)", "Sunday at 00:05 (12:05 AM)",
          "Saturday at 00:05 (12:05 AM)"},
         false},
        {"the same day and time again",
         {"monday AT 13:30 (1:30 PM)"},
         WeekDays("0000010"),
         13,
         30,
         {"monday AT 13:30 (1:30 PM)"},
         false},
        {"no day", {}, WeekDays(), 9, 0, {}, false},
        {"hour 24", {}, WeekDays("0000010"), 24, 0, {}, true},
        {"minute 60", {}, WeekDays("0000010"), 23, 60, {}, true},
        {"negative", {}, WeekDays("0000010"), -1, 0, {}, true},
    };
    for (const Case& c : cases) {
        // A copy, so that each case starts from its own before list.
        Entries entries = c.before;
        const std::string refusal = addTriggers(entries, c.days, c.hour, c.minute);
        EXPECT_EQ(refusal, c.refused ? std::string(kTimeOutOfRange) : std::string()) << c.what;
        EXPECT_EQ(entries, c.after) << c.what;
    }
}

// Seven entries, Sunday through Saturday, each at 01:00 and in the same displayed form that
// addTriggers writes.
TEST(ScheduleTriggers, TheDefaultWeekIsOneTriggerAtOneEachDayFromSunday) {
    const Entries expected = {"Sunday at 01:00 (1:00 AM)",   "Monday at 01:00 (1:00 AM)",
                              "Tuesday at 01:00 (1:00 AM)",  "Wednesday at 01:00 (1:00 AM)",
                              "Thursday at 01:00 (1:00 AM)", "Friday at 01:00 (1:00 AM)",
                              "Saturday at 01:00 (1:00 AM)"};
    EXPECT_EQ(dailyTriggers(), expected);
}

// triggerListFailure returns the whole message for the first entry that fails, or an empty string
// for a list it accepts, including an empty list. The third case shows a bad entry reported by its
// text as stored, even after a valid entry. The fourth shows a repeat, matched in any letters,
// reported in the repeated entry's own spelling without the twelve-hour part. The repeat is
// reported instead of the bad entry further down because the list is checked in order.
TEST(ScheduleTriggers, AListFromAFileIsRefusedForItsFirstBadOrRepeatedEntry) {
    const std::string notATrigger =
        "'Monday at 7:30' is not a trigger time.  A trigger time is a day of the week, \" at \" "
        "and a time from 00:00 to 23:59, such as 'Monday at 13:30'.  Remove the entry and add it "
        "again with the controls at right.\r\n\r\nClick 'Ok' to continue";
    const std::string repeated =
        "'monday at 13:30' is listed more than once.  Remove the repeated entry.\r\n\r\nClick "
        "'Ok' to continue";
    struct Case {
        Entries entries;
        std::string failure;
    };
    const Case cases[] = {
        {{}, ""},
        {{"Monday at 13:30 (1:30 PM)", "Tuesday at 13:30 (1:30 PM)"}, ""},
        {{"Sunday at 00:05 (12:05 AM)", "Monday at 7:30", "Monday at 13:30 (1:30 PM)"},
         notATrigger},
        {{"Monday at 13:30 (1:30 PM)", "monday at 13:30 (1:30 PM)", "Monday at 7:30"}, repeated},
    };
    for (const Case& c : cases)
        EXPECT_EQ(triggerListFailure(c.entries), c.failure) << c.entries.size();
}

}  // namespace
}  // namespace tv
