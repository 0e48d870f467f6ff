#include "platform/qt/QtWaiter.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include "platform/SerialPort.h"

namespace qm740 {

LocalDateTime QtClock::Now() const {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), d.dayOfWeek()};
}

void QtWaiter::Sleep(int milliseconds) {
    if (milliseconds <= 0) {
        Pump();
        return;
    }
    if (!QCoreApplication::instance()) {
        QThread::msleep(static_cast<unsigned long>(milliseconds));
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::AllEvents);
}

void QtWaiter::SleepWithoutEvents(int milliseconds) {
    if (milliseconds > 0) QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void QtWaiter::Pump() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool QtWaiter::WaitForInput(SerialPort& port, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs > 0 ? timeoutMs : 0, Qt::PreciseTimer);
    for (;;) {
        if (port.HasInput()) return true;
        if (!port.IsOpen()) return false;
        if (deadline.hasExpired()) return port.HasInput();
        const int step = static_cast<int>(std::min<qint64>(deadline.remainingTime(), kPollMs));
        if (!QCoreApplication::instance()) {
            QThread::msleep(static_cast<unsigned long>(std::max(step, 1)));
            continue;
        }
        // Sleep in the event loop until something happens: the serial port's
        // notifier when data arrives, a window event, or at the latest this
        // timer. (The time-limited processEvents would not sleep at all: it
        // returns at once when nothing is pending, and the wait would spin.)
        QTimer wake;
        wake.setSingleShot(true);
        wake.setTimerType(Qt::PreciseTimer);
        wake.start(std::max(step, 1));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

}  // namespace qm740
