#pragma once
#include "editors/EditorField.h"

namespace qm740 {

// The timers editor: the per-port timers and tail message program, the aux
// audio, fan, speech delay and general timers, and the timeout linking
// control. Every item sets TimersModified; pending code TimersPending.
const EditorDefinition& TimersEditor();

// The pending-edit code of the time-out reset timer box (the other codes are
// the ones the controller tool has always used).
inline constexpr int kTOTResetTimerPendingCode = 17;

}  // namespace qm740
