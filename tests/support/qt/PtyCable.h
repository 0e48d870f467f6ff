#pragma once
#include <string_view>

#include "controller-sim/PtyController.h"
#include "link/SerialLink.h"
#include "model/SerialDevices.h"
#include "model/Settings.h"
#include "platform/qt/QtSerialPort.h"
#include "platform/qt/QtWaiter.h"
#include "support/FakePlatform.h"
#include "support/ScriptedDialogs.h"

namespace qm740::testing {

// The program's end of a cable to the simulated controller on a
// pseudo-terminal: a program folder whose mvk.ini maps COM1 to the
// controller's device, the real Qt serial port, waiter and clock, and boxes
// that fail the test unless expected. The controller must have started.
struct PtyCable {
    explicit PtyCable(const sim::PtyController& controller, LinkSettings linkSettings = {.ComPort = 1})
        : mapped(WriteSetting("Ports", "COM1", std::string_view(controller.SlavePath()), folder.File("mvk.ini"))),
          settings(linkSettings) {}

    // A cable link of one operation over this port.
    SerialLink Link(const LinkTiming& timing = {}) { return SerialLink(port, waiter, clock, dialogs, settings, timing); }

    TempFolder folder;
    bool mapped;  // the [Ports] line was written
    QtSerialPort port{SerialDevicesOf(folder)};
    QtWaiter waiter;
    QtClock clock;
    ScriptedDialogs dialogs;
    LinkSettings settings;
};

}  // namespace qm740::testing
