#pragma once
// The weekly trigger times of a schedule file: stored as "Monday at 13:30" under numbered keys,
// listed with the 12-hour time added, "Monday at 13:30 (1:30 PM)".
#include <array>
#include <bitset>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

inline constexpr std::array<std::string_view, 7> kWeekDays = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
using WeekDays = std::bitset<7>;  // bit 0 Sunday

inline constexpr std::string_view kTimeOutOfRange =
    "A trigger time must lie between 00:00 and 23:59.\r\n\r\nClick 'Ok' to continue";

struct TriggerTime {
    int day;  // 0 Sunday
    int hour;
    int minute;
    bool operator==(const TriggerTime&) const = default;
};

// A stored trigger: a day of the week (in any letter case), " at " and a 24-hour time of two
// digits each, "HH:MM", from 00:00 to 23:59. Nothing for any other text.
std::optional<TriggerTime> parseTriggerTime(std::string_view stored);

// What the list shows for a stored trigger: the text as stored with the 12-hour time added; a
// text that is no trigger time shows as stored, so that nothing is lost unseen.
std::string triggerEntry(std::string_view stored);
std::string triggerEntry(const TriggerTime& time);
// What a list entry is stored as: the text before its last '(', trimmed.
std::string storedTrigger(std::string_view entry);

// Appends the entry of each day in `days` at that time unless the list already shows an equal
// one (in any letter case). Returns the refusal of a time outside 00:00 to 23:59, adding
// nothing; empty otherwise.
std::string addTriggers(std::vector<std::string>& entries, WeekDays days, int hour, int minute);

// One trigger at 01:00 for each day, Sunday to Saturday.
std::vector<std::string> dailyTriggers();

// The refusal of the first entry that is no trigger time or repeats an earlier one (a list
// read from a file may hold either); empty when every entry may be stored.
std::string triggerListFailure(const std::vector<std::string>& entries);

}  // namespace tv
