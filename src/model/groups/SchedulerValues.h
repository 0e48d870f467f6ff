#pragma once
#include "model/groups/ModelArrays.h"

namespace qm740 {

// Scheduler setpoints, daylight saving and the clock options.
struct SchedulerValues {
    // SetpointChanged(n) covers all seven fields of setpoint n.
    TextArray<kSetpointCount> DOW, MonthToRun, Hours, Minutes, MacroToRun, Monthly, Week;
    FlagArray<kSetpointCount> SetpointChanged;

    // DSTChanged covers all six.
    std::string DSTMonthStart, DSTMonthStop, DSTWeekStart, DSTWeekStop, DSTStartHour, DSTEndHour;
    bool DSTChanged = false;

    std::string SayYear, TwentyFour, SayHour, ClockCorrection;
    bool SayYearChanged = false, TwentyFourChanged = false, SayHourChanged = false,
         ClockCorrectionChanged = false;

    friend bool operator==(const SchedulerValues&, const SchedulerValues&) = default;
};

}  // namespace qm740
