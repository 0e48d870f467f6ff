#include "platform/qt/QtWaiter.h"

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

void QtWaiter::Pump() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool QtWaiter::WaitForInput(SerialPort& port, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs > 0 ? timeoutMs : 0, Qt::PreciseTimer);
    for (;;) {
        if (port.HasInput()) return true;
        if (deadline.hasExpired()) return port.HasInput();
        // The serial adapter posts its readyRead into this event loop; one
        // round of events either delivers data or waits for the next event.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                            static_cast<int>(std::min<qint64>(deadline.remainingTime(), 50)));
        else
            QThread::msleep(1);
    }
}

}  // namespace qm740
