#pragma once
#include "platform/AppPaths.h"
#include "platform/AudioOut.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Launcher.h"
#include "platform/SerialPort.h"
#include "platform/Waiter.h"

namespace qm740 {

// The seams the core reaches the outside through, handed in together.
struct Platform {
    Dialogs& dialogs;
    Clock& clock;
    Waiter& waiter;
    Launcher& launcher;
    AppPaths& paths;
    AudioOut& audio;
    SerialPort& serial;
};

}  // namespace qm740
