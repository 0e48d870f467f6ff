#include "support/VirtualClock.h"

#include "platform/SerialPort.h"

namespace qm740::testing {

void VirtualClock::Sleep(int milliseconds) {
    if (milliseconds <= 0) return;
    elapsedMs_ += milliseconds;
    sleptMs_ += milliseconds;
}

void VirtualClock::Pump() {
    ++pumps_;
    if (onPump) onPump();
}

bool VirtualClock::WaitForInput(SerialPort& port, int timeoutMs) {
    const std::int64_t deadline = elapsedMs_ + (timeoutMs > 0 ? timeoutMs : 0);
    for (;;) {
        if (onPump) onPump();
        if (port.HasInput()) return true;
        if (elapsedMs_ >= deadline || !port.IsOpen()) return false;
        ++elapsedMs_;
    }
}

}  // namespace qm740::testing
