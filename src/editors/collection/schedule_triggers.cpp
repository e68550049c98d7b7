/*
 * Converts between a stored trigger text such as "Monday at 13:30" and the list entry that adds
 * its 12-hour clock, "Monday at 13:30 (1:30 PM)", and checks lists of such entries.
 * parseTriggerTime is the only parser, and storedText is its inverse for a parsed TriggerTime.
 * addTriggers and dailyTriggers build entries from a set of days and a time. triggerListFailure
 * maps each entry back to its stored text with storedTrigger, parses it, and rejects the first one
 * that does not parse or that repeats an earlier one.
 */
#include "editors/collection/schedule_triggers.h"

#include "common/strings.h"

#include <algorithm>
#include <cstdio>

namespace tv {

namespace {

// The separator between day and clock. Parsing matches it in any letter case, and its size is
// skipped to reach the clock.
constexpr std::string_view kAt = " at ";

// Two decimal digits, or nothing.
std::optional<int> twoDigits(std::string_view text) {
    // Only two ASCII digits pass, so "7" and " 7" give nothing and "07" gives 7.
    if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9')
        return std::nullopt;
    return (text[0] - '0') * 10 + (text[1] - '0');
}

bool validTime(int hour, int minute) {
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59;
}

std::string clockPart(const TriggerTime& time) {
    // Hour 0 shows as 12 AM, 12 as 12 PM and 13 as 1 PM.
    const int hour12 = time.hour % 12 == 0 ? 12 : time.hour % 12;
    char text[16];
    std::snprintf(text, sizeof text, " (%d:%02d %s)", hour12, time.minute,
                  time.hour < 12 ? "AM" : "PM");
    return text;
}

std::string storedText(const TriggerTime& time) {
    char clock[8];
    // Zero-padded so the text parses back: hour 7 and minute 5 give "07:05".
    std::snprintf(clock, sizeof clock, "%02d:%02d", time.hour, time.minute);
    // day indexes kWeekDays, so it must lie in 0..6. The day name comes out in its canonical
    // letter case, whatever case it was read in.
    return std::string(kWeekDays[static_cast<std::size_t>(time.day)]) + std::string(kAt) + clock;
}

std::string refusal(std::string_view stored, std::string_view why) {
    // For example "'Funday at 10:00' is not a trigger time..." followed by the closing prompt.
    return "'" + std::string(stored) + "' " + std::string(why) + "\r\n\r\nClick 'Ok' to continue";
}

}  // namespace

std::optional<TriggerTime> parseTriggerTime(std::string_view stored) {
    const std::size_t at = searchNoCase(stored, kAt);
    if (at == std::string_view::npos) return std::nullopt;
    const auto day = std::find_if(kWeekDays.begin(), kWeekDays.end(), [&](std::string_view d) {
        return equalsNoCase(d, stored.substr(0, at));
    });
    const std::string_view clock = stored.substr(at + kAt.size());
    // Rejects text before the separator that is no day name, and any clock that is not exactly
    // five characters with ':' third; "7:05" fails here.
    if (day == kWeekDays.end() || clock.size() != 5 || clock[2] != ':') return std::nullopt;
    const std::optional<int> hour = twoDigits(clock.substr(0, 2));
    const std::optional<int> minute = twoDigits(clock.substr(3));
    if (!hour || !minute || !validTime(*hour, *minute)) return std::nullopt;
    // "monday at 07:05" gives day index 1, hour 7, minute 5.
    return TriggerTime{static_cast<int>(day - kWeekDays.begin()), *hour, *minute};
}

std::string triggerEntry(std::string_view stored) {
    const std::optional<TriggerTime> time = parseTriggerTime(stored);
    // Unparsable text is shown unchanged, with no clock added.
    return time ? std::string(stored) + clockPart(*time) : std::string(stored);
}

std::string triggerEntry(const TriggerTime& time) {
    return storedText(time) + clockPart(time);
}

std::string storedTrigger(std::string_view entry) {
    // "Monday at 13:30 (1:30 PM)" gives "Monday at 13:30".
    return trim(cutAtLast(entry, '('));
}

std::string addTriggers(std::vector<std::string>& entries, WeekDays days, int hour, int minute) {
    // Checked before the loop, so an out-of-range time adds nothing for any day.
    if (!validTime(hour, minute)) return std::string(kTimeOutOfRange);
    for (int day = 0; day < static_cast<int>(kWeekDays.size()); ++day) {
        if (!days.test(static_cast<std::size_t>(day))) continue;
        std::string entry = triggerEntry(TriggerTime{day, hour, minute});
        // Compares whole entries, clock included, ignoring case. A file line "monday at 13:30"
        // shows as "monday at 13:30 (1:30 PM)" and so blocks a new "Monday at 13:30 (1:30 PM)".
        if (std::none_of(entries.begin(), entries.end(),
                         [&](const std::string& e) { return equalsNoCase(e, entry); }))
            entries.push_back(std::move(entry));
    }
    return {};
}

std::vector<std::string> dailyTriggers() {
    std::vector<std::string> entries;
    (void)addTriggers(entries, WeekDays().set(), 1, 0);
    return entries;
}

std::string triggerListFailure(const std::vector<std::string>& entries) {
    std::vector<TriggerTime> seen;
    for (const std::string& entry : entries) {
        const std::string stored = storedTrigger(entry);
        const std::optional<TriggerTime> time = parseTriggerTime(stored);
        if (!time)
            return refusal(stored,
                           "is not a trigger time.  A trigger time is a day of the week, \" at \" "
                           "and a time from 00:00 to 23:59, such as 'Monday at 13:30'.  Remove "
                           "the entry and add it again with the controls at right.");
        // Repeats are found by parsed value, so "Monday at 13:30" and "MONDAY at 13:30" count as
        // the same trigger.
        if (std::find(seen.begin(), seen.end(), *time) != seen.end())
            return refusal(stored, "is listed more than once.  Remove the repeated entry.");
        seen.push_back(*time);
    }
    return {};
}

}  // namespace tv
