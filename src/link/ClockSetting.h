#pragma once
#include <functional>

#include "link/LinkSeams.h"
#include "link/LinkSettings.h"
#include "link/LinkTiming.h"
#include "model/Configuration.h"
#include "platform/Dialogs.h"

namespace qm740 {

MessageBoxRequest ClockSetDoneBox();
// Over the air the controller must be unlocked with the codes of a dat file.
MessageBoxRequest ClockSetNeedsDatFileBox();

// Sets the controller's clock and calendar to the computer's, at once and
// outside the edit-and-apply cycle: the model is never touched. Over the
// cable: opens the port, sends date and time, each acknowledged; over the
// air: keys, waits the key-up delay, unlocks port 1, plays date and time,
// locks and unkeys. Every failure has shown its box; "Done" only when
// everything went out. `onRtcDetected` runs after the "RTC Detected" box (the
// scheduler editor zeroes its working clock correction). Both ports are
// closed at the end, whatever happened. True when the clock was set.
bool ClockSet(const LinkSeams& seams, const LinkSettings& settings, const Configuration& codes, bool datLoaded,
              const std::function<void()>& onRtcDetected, const LinkTiming& timing = {});

}  // namespace qm740
