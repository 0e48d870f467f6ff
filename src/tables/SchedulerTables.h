#pragma once
#include <string_view>

#include "tables/ListTable.h"

namespace qm740 {

// The lists of the scheduler and clock editor. Codes are held exactly as the
// configuration holds them ("00" for midnight, "7" for Sunday).

// Hour of a setpoint: "Disabled" "25", "Every Hour" "99", then "12 AM" "00"
// .. "11 PM" "23" (26 rows).
const ListTable& SchedulerHourTable();
// Hour of a daylight-saving change: "12 AM" "00" .. "11 PM" "23" (24 rows).
const ListTable& ClockHourTable();
// "Sunday" "7", "Monday" "1" .. "Saturday" "6", "Weekdays" "8",
// "Weekends" "9", "Everyday" "0".
const ListTable& DayOfWeekTable();
// "EveryMonth" "0", then "January" "1" .. "December" "12".
const ListTable& MonthTable();
// As MonthTable() but row 1 reads "Disabled".
const ListTable& DSTMonthTable();
// "1st" "1" .. "5th" "5": the daylight-saving weeks and, as a table of its
// own, the setpoint weeks.
const ListTable& DSTWeekTable();
const ListTable& SetpointWeekTable();

// Setpoints "1" .. "40" and minutes "00" .. "59".
inline constexpr int kSchedulerSetpointCount = 40;
const ListTable& SetpointNumbers();
const ListTable& Minutes();

void InitSchedulerHours();
void InitDaysOfWeek();
void InitMonthsEvery();
void InitMonthsDisabled();
void InitWeeksOfMonth();
void InitClockHours();
void InitSetpointWeeks();

// 0 when the text is exactly a code of the table, 8 otherwise; no trimming,
// and leading zeros count.
int IsInvalidDayOfWeek(std::string_view text);
// "NONE" passes too.
int IsInvalidMonth(std::string_view text);
int IsInvalidSchedulerHour(std::string_view text);
// Checks against the setpoint weeks; the daylight-saving weeks hold the same
// codes.
int IsInvalidWeekOfMonth(std::string_view text);

// The dat reader's names for the same checks: references to the very same
// functions, so the two names can never drift apart.
inline constexpr auto& DayOfWeekIndex = IsInvalidDayOfWeek;
inline constexpr auto& MonthIndex = IsInvalidMonth;
inline constexpr auto& SchedulerHourIndex = IsInvalidSchedulerHour;
inline constexpr auto& WeekOfMonthIndex = IsInvalidWeekOfMonth;

}  // namespace qm740
