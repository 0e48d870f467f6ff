/*
 * Finds the device for a COM number, from the settings file first and the platform's naming
 * second.
 */
#include "model/SerialDevices.h"

#include "model/Settings.h"

namespace qm740 {

std::string SerialDeviceForCom(int comNumber, const std::string& settingsPath) {
    const std::string key = "COM" + std::to_string(comNumber);
    std::string device = ReadSetting("Ports", key, settingsPath);
    if (!device.empty()) return device;
#ifdef _WIN32
    return key;
#else
    // Device numbers start at 0, so COM1 becomes /dev/ttyUSB0.
    return "/dev/ttyUSB" + std::to_string(comNumber - 1);
#endif
}

std::function<std::string(int comNumber)> SerialDevicesOf(const AppPaths& paths) {
    // Holds a reference, so `paths` must outlive the returned function.
    return [&paths](int comNumber) {
        return SerialDeviceForCom(comNumber, JoinPath(paths.ProgramFolder(), "mvk.ini"));
    };
}

}  // namespace qm740
