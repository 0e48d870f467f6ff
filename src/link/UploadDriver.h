#pragma once
#include <functional>

#include "link/LinkState.h"
#include "link/LinkTiming.h"
#include "model/Configuration.h"
#include "platform/Dialogs.h"
#include "platform/Waiter.h"

namespace qm740 {

class DtmfLink;
class SerialLink;

// Everything one upload works with. Exactly one of the two links is given:
// the cable link when ComPort is 1-8, the DTMF link when it is 0.
struct UploadEnvironment {
    Configuration& config;
    LinkState& state;
    Dialogs& dialogs;
    Waiter& waiter;
    SerialLink* serial = nullptr;
    DtmfLink* dtmf = nullptr;
    LinkTiming timing{};
    // One progress step (the upload window's StepProgress).
    std::function<void()> StepProgress;
    // Over the air, UpdateInterrupted is a request that this asks about
    // before the next command starts (after the item in progress and its
    // period's lock, if it closes one), once the open unlock period is
    // locked and the transmitter released; true stops the upload, false
    // keys again, waits the key-up delay and goes on, the next item
    // unlocking anew.
    // Without it, and over the cable (where the window asked at once), the
    // upload stops there.
    std::function<bool()> ConfirmInterrupt;
};

// Sends the configuration: every item when `Complete`, else the items whose
// changed flag is set, in the item table's order. Each item's flags are
// cleared once all its lines were acknowledged (or its tones played); a
// complete upload also sends the access codes and makes each new one current
// in the model and in the dat file as soon as it is sent. Stops at the first
// failure or after the item in progress when interrupted (and, over the air,
// confirmed through ConfirmInterrupt). Keeps LinkState's CommandsLeftToSend
// while it runs. Leaves the port closed (or the transmitter unkeyed),
// UpdateInterrupted and CommandsLeftToSend false.
// Returns 0 when every item was walked (over the air every period is locked
// by then: the last lock after them is one more, whose failure to play is
// shown but leaves the upload done), 8 when the upload stopped early.
int fSendUpdate(bool Complete, UploadEnvironment& env);

}  // namespace qm740
