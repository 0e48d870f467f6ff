#pragma once
#include <QElapsedTimer>

#include "platform/Clock.h"
#include "platform/Waiter.h"

namespace qm740 {

class QtClock : public Clock {
public:
    QtClock() { timer_.start(); }
    LocalDateTime Now() const override;
    std::int64_t MonotonicMs() const override { return timer_.elapsed(); }

private:
    QElapsedTimer timer_;
};

// Waits that keep the window alive: events run while the time passes, and a
// wait for serial input ends the moment data arrives.
class QtWaiter : public Waiter {
public:
    void Sleep(int milliseconds) override;
    void SleepWithoutEvents(int milliseconds) override;
    void Pump() override;
    bool WaitForInput(SerialPort& port, int timeoutMs) override;

private:
    // The longest the wait sleeps before it asks the port again, for data
    // that arrived without an event (a port read by polling).
    static constexpr int kPollMs = 5;
};

}  // namespace qm740
