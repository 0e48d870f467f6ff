/*
 * Checks the Qt waiter against a stub port, with no device involved. One wait runs to its timeout
 * and is measured in both wall and processor time; the other is ended by a timer that sets the
 * port's flag.
 */
#include <gtest/gtest.h>

#include <ctime>

#include <QElapsedTimer>
#include <QTimer>

#include "platform/SerialPort.h"
#include "platform/qt/QtWaiter.h"

namespace qm740 {
namespace {

// A port whose input appears when the test says so.
class FlagPort : public SerialPort {
public:
    bool Open(int) override { return true; }
    void Close() override {}
    bool IsOpen() const override { return true; }
    int ComNumber() const override { return 1; }
    bool Write(const std::string&) override { return true; }
    PortFailure Failure() const override { return {}; }
    std::string ReadAvailable() override { return {}; }
    bool HasInput() override { return hasInput; }
    bool SetDtr(bool) override { return true; }
    bool SetRts(bool) override { return true; }
    bool StillConnected() override { return true; }
    bool hasInput = false;
};

TEST(QtWaiter, AWaitWithoutInputSleepsInsteadOfSpinning) {
    QtWaiter waiter;
    FlagPort port;
    QElapsedTimer wall;
    wall.start();
    // std::clock counts the processor time of the process, so time spent asleep hardly adds to it.
    const std::clock_t cpuBefore = std::clock();
    EXPECT_FALSE(waiter.WaitForInput(port, 400));
    const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    EXPECT_GE(wall.elapsed(), 400);
    // A busy loop would burn about the whole wait.
    EXPECT_LT(cpuMs, 100.0);
}

TEST(QtWaiter, InputEndsTheWaitAtOnceAndWindowEventsRunMeanwhile) {
    QtWaiter waiter;
    FlagPort port;
    // The timer fires only if the wait runs the event loop; otherwise the flag stays false and the
    // wait times out.
    QTimer::singleShot(30, [&port] { port.hasInput = true; });
    QElapsedTimer wall;
    wall.start();
    EXPECT_TRUE(waiter.WaitForInput(port, 5000));
    // Far above the timer's 30 ms, for a slow machine, yet well below the 5000 ms timeout.
    EXPECT_LT(wall.elapsed(), 1000);
}

}  // namespace
}  // namespace qm740
