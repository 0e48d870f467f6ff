#pragma once
#include <string>

namespace qm740 {

// Why a port took no data, in the system's words: its error number and its
// text for it (5, "Input/output error" from a line whose other end went
// away). Where the system said nothing, number 0 and the serial library's
// words.
struct PortFailure {
    long number = 0;
    std::string text;
};

// The serial line to the controller (or the transmitter's keying line).
// Opened as "57600,N,8,1" without handshaking.
class SerialPort {
public:
    virtual ~SerialPort() = default;
    // comNumber 1-8; false when the port could not be opened.
    virtual bool Open(int comNumber) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual int ComNumber() const = 0;
    // False when the bytes could not be handed to the port.
    virtual bool Write(const std::string& bytes) = 0;
    // Why the port takes no data: what the last failed write failed with,
    // or what made the port close under its user (the device went away).
    // Never empty while the port is closed; {0, ""} while it is open and
    // nothing has failed, or a later write went through.
    virtual PortFailure Failure() const = 0;
    // Everything received since the last call; empty when nothing came.
    virtual std::string ReadAvailable() = 0;
    virtual bool HasInput() = 0;
    // The keying lines. On a closed port the level is kept and set as the
    // port opens. On an open one, false when the device refused the change
    // because it is gone or failing (an I/O error, no such device): Failure()
    // then gives the system's reason. A port with no modem lines at all (a
    // pseudo-terminal, whose system answers "inappropriate ioctl") keys
    // nothing and takes every change as made.
    virtual bool SetDtr(bool on) = 0;
    virtual bool SetRts(bool on) = 0;
    // Asks the device behind the open port whether it is still there. One
    // that went away (an adapter pulled out, a line hung up) closes the port,
    // and Failure() says why; false too when the port is not open.
    virtual bool StillConnected() = 0;
};

}  // namespace qm740
