#pragma once
#include <string_view>

#include "tables/ListTable.h"

namespace qm740 {

// What a port's tail message program may play: ("NONE", "0") and tail
// messages "1" to "3".
const ListTable& TailMessageChoices();
void InitTimerPortChoices();
// Row 1-4 whose code equals `code` exactly (no trimming, case and leading
// zeros count); -1 when none does.
int TimerPortChoiceIndex(std::string_view code);

// Where a port's time-out timer resets: "After COS" (0) or after courtesy
// tone segment 1 to 4.
const ListTable& CourtesyTonePositions();
void InitCourtesyTonePositions();

// The pending ID speech time (seconds, 0-15300 or "NONE") may not exceed the
// pending ID interval (minutes); any speech time in range passes when the
// interval is 0 (IDs off). 0 valid, 8 invalid.
int ValidateTimerValue(std::string_view speechTime, std::string_view pendingIdTime);

}  // namespace qm740
