#pragma once
#include "platform/AudioOut.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/SerialPort.h"
#include "platform/Waiter.h"

namespace qm740 {

// What one operation on the controller builds its link from: the cable port,
// the transmitter's keying port (a separate object, so a cable port left open
// can never key the transmitter), the sound card and the waits and boxes.
struct LinkSeams {
    SerialPort& cable;
    SerialPort& keying;
    AudioOut& audio;
    Waiter& waiter;
    Clock& clock;
    Dialogs& dialogs;
};

}  // namespace qm740
