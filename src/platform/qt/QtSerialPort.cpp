#include "platform/qt/QtSerialPort.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include <QSerialPort>

#ifdef Q_OS_UNIX
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace qm740 {
namespace {

PortFailure SystemFailure(int number) { return {number, std::strerror(number)}; }

}  // namespace

// A device that went away (an adapter pulled out, a line hung up) reports a
// read or resource error and never recovers; its notifier would keep firing.
// Closed, it shows every user a lost port instead of a silent one, and the
// port keeps what a write to it failed with for the box that reports it.
void QtSerialPort::CloseIfGone() {
    const QSerialPort::SerialPortError error = port_->error();
    if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError) return;
    failure_ = LineFailure();
    port_->close();
}

// What a write to the line fails with now. Qt names a line whose other end
// went away a read error, with whatever errno an earlier call left (the read
// that found the end set none), and never gets as far as writing. A write of
// no bytes asks the device itself: it fails as a write of data would (EIO
// from a terminal that was hung up) and sends nothing to a live one. Where
// the system has nothing to say, the number is 0 and the words are Qt's:
// Qt's own error numbers would read as the system's (its timeout, 12, as
// "out of memory").
PortFailure QtSerialPort::LineFailure() const {
#ifdef Q_OS_UNIX
    if (port_->isOpen())
        if (const auto gone = DeviceGone()) return *gone;
#endif
    if (port_->error() != QSerialPort::NoError) return {0, port_->errorString().toStdString()};
    return {0, "The serial port did not take the data"};
}

QtSerialPort::QtSerialPort(SerialDeviceLookup deviceForCom)
    : deviceForCom_(std::move(deviceForCom)), port_(std::make_unique<QSerialPort>()) {
    // A line whose other end went away is readable for ever, each read an
    // end of file that Qt reports as an error and tries again at the next
    // turn of the event loop: a port nobody reads (the transmitter's keying
    // port) would spin a core until something asked it. The device is asked
    // at once instead, and a device gone closes the port. Queued: never
    // inside Qt's own read.
    QObject::connect(
        port_.get(), &QSerialPort::errorOccurred, port_.get(),
        [this](QSerialPort::SerialPortError error) {
            if (error == QSerialPort::ReadError || error == QSerialPort::ResourceError) StillConnected();
        },
        Qt::QueuedConnection);
}

QtSerialPort::~QtSerialPort() { Close(); }

bool QtSerialPort::Open(int comNumber) {
    Close();
    comNumber_ = comNumber;
    lastError_.clear();
    failure_ = {};
    if (comNumber < 1) {
        lastError_ = "no COM port chosen";
        return false;
    }
    const std::string device = deviceForCom_(comNumber);
    port_->setPortName(QString::fromStdString(device));
    if (!port_->open(QIODevice::ReadWrite)) {
        lastError_ = device + ": " + port_->errorString().toStdString();
        return false;
    }
    // A pseudo-terminal or an adapter may refuse some of these; the line
    // still works as far as it can, so only the opening itself counts.
    port_->setBaudRate(57600);
    port_->setDataBits(QSerialPort::Data8);
    port_->setParity(QSerialPort::NoParity);
    port_->setStopBits(QSerialPort::OneStop);
    port_->setFlowControl(QSerialPort::NoFlowControl);
    port_->setReadBufferSize(0);
    port_->clearError();
    // The keying lines are set before opening by the caller's choice; apply
    // them now that there is a line to set.
    // A device that refuses them here is caught where the transmitter is
    // keyed, which sets its line again and hears the answer.
    SetModemLine(ModemLine::Dtr, dtr_);
    SetModemLine(ModemLine::Rts, rts_);
    failure_ = {};
    return true;
}

void QtSerialPort::Close() {
    if (port_ && port_->isOpen()) port_->close();
}

bool QtSerialPort::IsOpen() const { return port_->isOpen(); }

bool QtSerialPort::Write(const std::string& bytes) {
    if (!port_->isOpen()) return false;
    const qint64 written = port_->write(bytes.data(), static_cast<qint64>(bytes.size()));
    // Hand the bytes to the driver now: the caller's wait after a write is
    // the controller's time, not the queue's.
    if (written == static_cast<qint64>(bytes.size()) &&
        (port_->waitForBytesWritten(1000) || port_->bytesToWrite() == 0)) {
        // The line works again: an earlier stall is no reason any more.
        failure_ = {};
        port_->clearError();
        return true;
    }
    CloseIfGone();
    if (port_->isOpen()) failure_ = LineFailure();
    return false;
}

PortFailure QtSerialPort::Failure() const {
    // Closed by its user, or never opened: a write goes to no descriptor.
    if (failure_.text.empty() && !port_->isOpen()) return SystemFailure(EBADF);
    return failure_;
}

std::string QtSerialPort::ReadAvailable() {
    if (!port_->isOpen()) return {};
    // Pulls in what the driver holds without waiting, so this works with or
    // without a running event loop.
    port_->waitForReadyRead(0);
    const QByteArray data = port_->readAll();
    CloseIfGone();
    return data.toStdString();
}

bool QtSerialPort::HasInput() {
    if (!port_->isOpen()) return false;
    if (port_->bytesAvailable() > 0) return true;
    port_->waitForReadyRead(0);
    if (port_->bytesAvailable() > 0) return true;
    CloseIfGone();
    return false;
}

bool QtSerialPort::SetDtr(bool on) {
    dtr_ = on;
    return SetModemLine(ModemLine::Dtr, on);
}

bool QtSerialPort::SetRts(bool on) {
    rts_ = on;
    return SetModemLine(ModemLine::Rts, on);
}

// The line is set by the system's own call where there is one, so that its
// answer (and its error number) is the device's: Qt folds a device that went
// away and a port with no modem lines into one "unknown error".
bool QtSerialPort::SetModemLine(ModemLine line, bool on) {
    if (!port_->isOpen()) return true;
#ifdef Q_OS_UNIX
    int bits = line == ModemLine::Dtr ? TIOCM_DTR : TIOCM_RTS;
    const int fd = static_cast<int>(port_->handle());
    // A pseudo-terminal has no modem lines and says so to every change while
    // it works; after its other end went away it answers EIO instead.
    if (::ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bits) == 0 || errno == ENOTTY) return true;
    failure_ = SystemFailure(errno);
    return false;
#else
    const bool set = line == ModemLine::Dtr ? port_->setDataTerminalReady(on) : port_->setRequestToSend(on);
    if (set) return true;
    failure_ = {0, port_->errorString().toStdString()};
    port_->clearError();
    return false;
#endif
}

std::optional<PortFailure> QtSerialPort::DeviceGone() const {
#ifdef Q_OS_UNIX
    // A write of no bytes sends nothing to a live device and fails as any
    // write would on one that went away (EIO from a terminal hung up).
    if (::write(static_cast<int>(port_->handle()), "", 0) < 0) return SystemFailure(errno);
    return std::nullopt;
#else
    // Asking for the modem status reaches the driver, which reports a
    // device removed as a resource error.
    port_->pinoutSignals();
    if (port_->error() == QSerialPort::ResourceError) return PortFailure{0, port_->errorString().toStdString()};
    return std::nullopt;
#endif
}

bool QtSerialPort::StillConnected() {
    if (!port_->isOpen()) return false;
    if (const auto gone = DeviceGone()) {
        failure_ = *gone;
        port_->close();
        return false;
    }
    return true;
}

}  // namespace qm740
