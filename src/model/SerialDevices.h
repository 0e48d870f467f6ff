#pragma once
#include <functional>
#include <string>

#include "platform/AppPaths.h"

namespace qm740 {

// The device that COM n stands for: the value of key "COMn" in section
// [Ports] of mvk.ini when present, else "COMn" on Windows and
// "/dev/ttyUSB<n-1>" elsewhere.
std::string SerialDeviceForCom(int comNumber, const std::string& settingsPath);

// COM numbers to devices as mvk.ini in the program's folder says at the
// moment a port is opened, so an edited [Ports] section counts at once.
std::function<std::string(int comNumber)> SerialDevicesOf(const AppPaths& paths);

}  // namespace qm740
