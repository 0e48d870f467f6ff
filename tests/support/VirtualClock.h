#pragma once
#include <cstdint>
#include <functional>

#include "platform/Clock.h"
#include "platform/Waiter.h"

namespace qm740::testing {

// A clock and waiter on virtual time: every sleep advances the clock at once,
// so a test of a nine-second time-out runs in microseconds.
class VirtualClock : public Clock, public Waiter {
public:
    LocalDateTime now{2026, 12, 8, 9, 5, 0, 2};

    // With localTimeRuns the local time moves on with the virtual time from
    // `now` (the seconds carried into minutes, hours and days); without, it
    // stands still.
    bool localTimeRuns = false;
    LocalDateTime Now() const override;
    std::int64_t MonotonicMs() const override { return elapsedMs_; }

    void Sleep(int milliseconds) override;
    void Pump() override;
    bool WaitForInput(SerialPort& port, int timeoutMs) override;

    // Runs on every pump and every virtual millisecond step of a wait, so a
    // test can make things happen "while" the code waits.
    std::function<void()> onPump;
    // Runs once in the middle of every sleep, the clock half-way through it,
    // as the window events a real wait lets run.
    std::function<void()> whileSleeping;

    std::int64_t SleptMs() const { return sleptMs_; }
    int Pumps() const { return pumps_; }

private:
    std::int64_t elapsedMs_ = 0;
    std::int64_t sleptMs_ = 0;
    int pumps_ = 0;
};

}  // namespace qm740::testing
