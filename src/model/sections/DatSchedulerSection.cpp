// [Scheduler]: the setpoints, the daylight-saving rule and the clock options.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/DatKeys.h"
#include "model/DatSections.h"
#include "model/sections/DatNumberText.h"
#include "tables/SchedulerTables.h"
#include "tables/Validators.h"

namespace qm740 {

namespace {

constexpr std::string_view kScheduler = "Scheduler";

// Builds a range check with both ends included. The limits are captured by value, so the returned
// check stays usable after this call has ended.
auto NumberIn(std::int16_t minimum, std::int16_t maximum) {
    return [minimum, maximum](const std::string& value) { return IsInvalidNumber(value, minimum, maximum); };
}

int CheckFlag(const std::string& value) { return IsInvalidFlag(value); }

// The writer stores "every hour" as "0A"; older files hold it as "254".
bool IsStoredEveryHour(std::string_view hour) { return hour == "0A" || hour == "254"; }

// Loads the seven values of setpoint n. Values that need translating first are read here and then
// passed to CheckStored; the others go through LoadField in one step. Hours, minutes and macro are
// rewritten with two digits only after their checks, so a default goes through the same conversion
// as a value from the file.
void LoadSetpoint(DatLoad& load, std::size_t n) {
    Configuration& c = load.config;
    // One flag serves all setpoints, so it tells that something in the schedule was corrected but
    // not which setpoint.
    bool& modified = c.SchedulerModified;
    const std::string label = "Scheduler/Clock: Scheduler: Setpoint " + std::to_string(n);

    LoadField(load, c.DOW[n], kScheduler, DatKeyName("DOW", n),
              [](const std::string& value) { return DayOfWeekIndex(value); }, "0", label + ": Day Of The Week",
              kReceivedIs, modified);
    LoadField(load, c.MonthToRun[n], kScheduler, DatKeyName("MonthToRun", n),
              [](const std::string& value) { return MonthIndex(value); }, "0", label + ": Month To Run", kReceivedIs,
              modified);

    // An empty monthly option and week are taken as off and the first week,
    // without a word in the log.
    const std::string monthlyKey = DatKeyName("Monthly", n);
    c.Monthly[n] = load.Read(kScheduler, monthlyKey);
    // Filling in the empty value before the check keeps this substitution from setting the
    // modified flag; a non-empty bad value still goes through the normal correction.
    if (c.Monthly[n].empty()) c.Monthly[n] = "0";
    CheckStored(load, c.Monthly[n], monthlyKey, CheckFlag, "0", label + ": Monthly", kReceivedIs, modified);

    const std::string weekKey = DatKeyName("Week", n);
    c.Week[n] = load.Read(kScheduler, weekKey);
    // An empty week and a bad week both end as "1", but only the bad one reaches the check as a
    // fault.
    if (c.Week[n].empty()) c.Week[n] = "1";
    CheckStored(
        load, c.Week[n], weekKey, [](const std::string& value) { return WeekOfMonthIndex(value); }, "1",
        label + ": Week Of The Month", kReceivedIs, modified);

    const std::string hoursKey = DatKeyName("Hours", n);
    c.Hours[n] = load.Read(kScheduler, hoursKey);
    // Both stored spellings are brought to "99" before the check, so SchedulerHourIndex and the
    // rest of the program meet a single form for every hour. An empty hour gets no such treatment
    // and is checked as it is.
    if (IsStoredEveryHour(c.Hours[n])) c.Hours[n] = "99";
    CheckStored(
        load, c.Hours[n], hoursKey, [](const std::string& value) { return SchedulerHourIndex(value); }, "25",
        label + ": Start Hours", kReceivedIs, modified);
    // "7" becomes "07", while "99" and the default "25" already have two digits and stay as they
    // are.
    c.Hours[n] = TwoDigitNumberText(c.Hours[n]);

    LoadField(load, c.Minutes[n], kScheduler, DatKeyName("Minutes", n), NumberIn(0, 59), "00",
              label + ": Start Minutes", kReceivedIs, modified);
    c.Minutes[n] = TwoDigitNumberText(c.Minutes[n]);

    // The range covers all three macro classes: 1-40, 41-90 and the extended 91-105. The padding
    // below sets a minimum width only, so "5" becomes "05" but "105" keeps its three digits.
    LoadField(load, c.MacroToRun[n], kScheduler, DatKeyName("MacroToRun", n), NumberIn(1, 105), "90",
              label + ": Macro To Run", kReceivedIs, modified);
    c.MacroToRun[n] = TwoDigitNumberText(c.MacroToRun[n]);
}

// Any correction here marks the rule itself as changed, so that the next
// upload of changes sends it.
void LoadDaylightSaving(DatLoad& load) {
    Configuration& c = load.config;
    // Corrections to the rule are kept apart from SchedulerModified, which the setpoints and clock
    // options use.
    bool& changed = c.DSTChanged;
    auto month = [](const std::string& value) { return MonthIndex(value); };
    auto week = [](const std::string& value) { return WeekOfMonthIndex(value); };
    // The hour is taken as written; only a missing one is a fault.
    auto hour = [](const std::string& value) { return value.empty() ? kInvalid : kValid; };

    LoadField(load, c.DSTMonthStart, kScheduler, "DSTMonthStart", month, "3", "Scheduler/Clock: DST: Start Month",
              kReceivedIs, changed);
    LoadField(load, c.DSTMonthStop, kScheduler, "DSTMonthStop", month, "11", "Scheduler/Clock: DST: Stop Month",
              kReceivedIs, changed);
    LoadField(load, c.DSTWeekStart, kScheduler, "DSTWeekStart", week, "1", "Scheduler/Clock: DST: Start Week",
              kReceivedIs, changed);
    LoadField(load, c.DSTWeekStop, kScheduler, "DSTWeekStop", week, "2", "Scheduler/Clock: DST: Stop Week",
              kReceivedIs, changed);
    // Unlike the setpoint hours, these are not padded afterwards, so a "2" in the file is not
    // turned into "02" here.
    LoadField(load, c.DSTStartHour, kScheduler, "DSTStartHour", hour, "02", "Scheduler/Clock: DST: Hour", kReceivedIs,
              changed);
    LoadField(load, c.DSTEndHour, kScheduler, "DSTEndHour", hour, "02", "Scheduler/Clock: DST: Hour", kReceivedIs,
              changed);
}

// Seconds of daily correction, 0-59, with a leading "A" for a clock that
// runs fast (the correction is taken off). Held as "A" and the plain number.
void LoadClockCorrection(DatLoad& load) {
    Configuration& c = load.config;
    std::string& item = c.ClockCorrection;
    item = load.Read(kScheduler, "ClockCorrection");
    // The empty test must come first, because front() may not be called on an empty string.
    const bool subtract = !item.empty() && (item.front() == 'A' || item.front() == 'a');
    const std::string magnitude = subtract ? item.substr(1) : item;
    // The check ignores the argument it is given and tests magnitude, since the full text may
    // still carry the "A". On failure item already holds the default, and returning keeps the
    // rejected number from being written back over it: "A75" ends as "0".
    if (!CheckStored(
            load, item, "ClockCorrection", [&magnitude](const std::string&) { return IsInvalidNumber(magnitude, 0, 59); },
            "0", "Scheduler/Clock: Real Time Clock: Clock Correction", kReceivedIs, c.SchedulerModified))
        return;
    // Rebuilding the text also settles its spelling: "a07" is stored as "A7" and "07" as "7".
    item = (subtract ? "A" : "") + PlainNumberText(magnitude);
}

// A bad value turns 24-hour readback off but leaves the spoken hour and year on. Corrections here
// count towards SchedulerModified, as those of the setpoints do.
void LoadClockOptions(DatLoad& load) {
    Configuration& c = load.config;
    LoadField(load, c.TwentyFour, kScheduler, "TwentyFour", CheckFlag, "0",
              "Scheduler/Clock: Real Time Clock: 24 Hour Readback", kReceivedIs, c.SchedulerModified);
    LoadField(load, c.SayHour, kScheduler, "SayHour", CheckFlag, "1", "Scheduler/Clock: Real Time Clock: Say Hours",
              kReceivedIs, c.SchedulerModified);
    LoadField(load, c.SayYear, kScheduler, "SayYear", CheckFlag, "1", "Scheduler/Clock: Real Time Clock: Say Year",
              kReceivedIs, c.SchedulerModified);
    LoadClockCorrection(load);
}

}  // namespace

// Setpoints are numbered from 1, in their keys as well as in the arrays. The order of the three
// steps is also the order in which their faults appear in the log.
void LoadSchedulerSection(DatLoad& load) {
    for (std::size_t n = 1; n <= kSetpointCount; ++n) LoadSetpoint(load, n);
    LoadDaylightSaving(load);
    LoadClockOptions(load);
}

}  // namespace qm740
