#pragma once
#include <memory>
#include <string>

#include "platform/AppPaths.h"
#include "platform/SerialPort.h"

class QSerialPort;

namespace qm740 {

// The device that COM n stands for: the value of key "COMn" in section
// [Ports] of mvk.ini when present, else "COMn" on Windows and
// "/dev/ttyUSB<n-1>" elsewhere.
std::string SerialDeviceForCom(int comNumber, const std::string& settingsPath);

// The serial line over Qt SerialPort, at 57600 baud, no parity, 8 data bits,
// 1 stop bit and no handshaking.
class QtSerialPort : public SerialPort {
public:
    explicit QtSerialPort(const AppPaths& paths);
    ~QtSerialPort() override;
    QtSerialPort(const QtSerialPort&) = delete;
    QtSerialPort& operator=(const QtSerialPort&) = delete;

    bool Open(int comNumber) override;
    void Close() override;
    bool IsOpen() const override;
    int ComNumber() const override { return comNumber_; }
    bool Write(const std::string& bytes) override;
    std::string ReadAvailable() override;
    bool HasInput() override;
    void SetDtr(bool on) override;
    void SetRts(bool on) override;

    // Why the last Open failed, in words; empty after a success.
    const std::string& LastError() const { return lastError_; }

private:
    const AppPaths& paths_;
    std::unique_ptr<QSerialPort> port_;
    int comNumber_ = 0;
    bool dtr_ = false;
    bool rts_ = false;
    std::string lastError_;
};

}  // namespace qm740
