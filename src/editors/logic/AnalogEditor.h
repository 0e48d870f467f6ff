#pragma once
#include "editors/EditorField.h"

namespace qm740 {

// The analog meters editor: each of the eight meters' unit and its two
// calibration pairs, the reference voltage, and the eight meter alarms
// shown one at a time by the alarm selector `MeterAlarmNumSet`. Pending
// code AnalogPending; group flag AnalogModified. The pending calibration
// edit is remembered with its meter, so Apply checks the box that was
// typed in whatever tab is in front.
const EditorDefinition& AnalogEditor();

inline constexpr int kRealLowPendingCode = 1;
inline constexpr int kMeterLowPendingCode = 2;
inline constexpr int kRealHighPendingCode = 3;
inline constexpr int kMeterHighPendingCode = 4;
inline constexpr int kVrefPendingCode = 5;
inline constexpr int kTripValuePendingCode = 6;

}  // namespace qm740
