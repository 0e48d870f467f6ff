/*
 * Lets time pass only when the code under test waits, so long delays cost no real time. Sleeps and
 * input waits advance one elapsed counter, and the wall clock is worked out from it on demand.
 * Hooks run inside the waits, where a test can act.
 */
#include "support/VirtualClock.h"

#include "platform/SerialPort.h"

namespace qm740::testing {

namespace {

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

}  // namespace

LocalDateTime VirtualClock::Now() const {
    if (!localTimeRuns) return now;
    LocalDateTime t = now;
    // Carries upwards unit by unit: 23:59:30 plus 45000 ms gives 75 seconds, so 15 and one minute
    // over, then 00:00 and one day over.
    std::int64_t seconds = t.second + elapsedMs_ / 1000;
    t.second = static_cast<int>(seconds % 60);
    std::int64_t minutes = t.minute + seconds / 60;
    t.minute = static_cast<int>(minutes % 60);
    std::int64_t hours = t.hour + minutes / 60;
    t.hour = static_cast<int>(hours % 24);
    for (std::int64_t days = hours / 24; days > 0; --days) {
        // Weekdays run from 1 to 7, and 7 wraps to 1.
        t.dayOfWeek = t.dayOfWeek % 7 + 1;
        if (++t.day <= DaysInMonth(t.year, t.month)) continue;
        t.day = 1;
        if (++t.month <= 12) continue;
        t.month = 1;
        ++t.year;
    }
    return t;
}

void VirtualClock::Sleep(int milliseconds) {
    if (milliseconds <= 0) return;
    // The hook sees the clock halfway through: a sleep of 5 ms runs it after 2 and adds the other
    // 3 afterwards.
    const int firstHalf = milliseconds / 2;
    elapsedMs_ += firstHalf;
    if (whileSleeping) whileSleeping();
    elapsedMs_ += milliseconds - firstHalf;
    sleptMs_ += milliseconds;
}

void VirtualClock::Pump() {
    ++pumps_;
    if (onPump) onPump();
}

bool VirtualClock::WaitForInput(SerialPort& port, int timeoutMs) {
    // A zero or negative timeout still pumps and checks the port once.
    const std::int64_t deadline = elapsedMs_ + (timeoutMs > 0 ? timeoutMs : 0);
    for (;;) {
        if (onPump) onPump();
        if (port.HasInput()) return true;
        if (elapsedMs_ >= deadline || !port.IsOpen()) return false;
        ++elapsedMs_;
    }
}

}  // namespace qm740::testing
