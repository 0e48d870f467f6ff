#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/SerialPort.h"

class QSerialPort;

namespace qm740 {

// The device name (a path, or "COM3" on Windows) that COM n stands for.
using SerialDeviceLookup = std::function<std::string(int comNumber)>;

// The serial line over Qt SerialPort, at 57600 baud, no parity, 8 data bits,
// 1 stop bit and no handshaking. Which device a COM number opens is asked
// of the lookup at each opening.
class QtSerialPort : public SerialPort {
public:
    explicit QtSerialPort(SerialDeviceLookup deviceForCom);
    ~QtSerialPort() override;
    QtSerialPort(const QtSerialPort&) = delete;
    QtSerialPort& operator=(const QtSerialPort&) = delete;

    bool Open(int comNumber) override;
    void Close() override;
    bool IsOpen() const override;
    int ComNumber() const override { return comNumber_; }
    bool Write(const std::string& bytes) override;
    PortFailure Failure() const override;
    std::string ReadAvailable() override;
    bool HasInput() override;
    bool SetDtr(bool on) override;
    bool SetRts(bool on) override;
    bool StillConnected() override;

    // Why the last Open failed, in words; empty after a success.
    const std::string& LastError() const { return lastError_; }

private:
    void CloseIfGone();
    PortFailure LineFailure() const;
    // What asking the device behind the open port says when it went away;
    // nullopt while it is there.
    std::optional<PortFailure> DeviceGone() const;
    enum class ModemLine { Dtr, Rts };
    bool SetModemLine(ModemLine line, bool on);

    SerialDeviceLookup deviceForCom_;
    std::unique_ptr<QSerialPort> port_;
    int comNumber_ = 0;
    bool dtr_ = false;
    bool rts_ = false;
    std::string lastError_;
    // Why the line failed since it was opened; number 0: it has not.
    PortFailure failure_;
};

}  // namespace qm740
