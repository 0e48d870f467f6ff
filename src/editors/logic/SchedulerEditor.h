#pragma once
#include <string>

#include "editors/EditorField.h"

namespace qm740 {

// The scheduler and clock editor: 40 setpoints shown one at a time by the
// setpoint selector, the daylight-saving rule and the clock options. Every
// value but the clock correction is a list or box choice.
const EditorDefinition& SchedulerEditor();

// The clock correction's pending-edit code (its only text field).
inline constexpr int kClockCorrectionPendingCode = 1;

// The clock correction as the dat reader holds a valid one: an optional "A"
// (upper-cased) and the plain number ("a05" gives "A5"); anything else as it
// stands.
std::string HeldClockCorrection(const std::string& typed);
// 0 for an optional "A" or "a" followed by a number 0 to 59 in digits only.
int IsInvalidClockCorrection(const std::string& text);

}  // namespace qm740
