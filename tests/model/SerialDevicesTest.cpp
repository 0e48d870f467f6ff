/*
 * Checks how a COM number becomes a device path: an entry in [Ports] wins, and without one the
 * number counts /dev/ttyUSB devices from zero, so 8 gives /dev/ttyUSB7.
 */
#include "model/SerialDevices.h"

#include <gtest/gtest.h>

#include "model/Settings.h"
#include "support/FakePlatform.h"

namespace qm740 {
namespace {

using testing::TempFolder;

TEST(SerialDevicesTest, DeviceComesFromPortsSectionElseThePlatformDefault) {
    TempFolder folder;
    const std::string ini = folder.File("mvk.ini");
    ASSERT_TRUE(WriteSetting("Ports", "COM3", std::string_view("/dev/pts/77"), ini));
    EXPECT_EQ(SerialDeviceForCom(3, ini), "/dev/pts/77");
    EXPECT_EQ(SerialDeviceForCom(1, ini), "/dev/ttyUSB0");
    EXPECT_EQ(SerialDeviceForCom(8, ini), "/dev/ttyUSB7");
}

}  // namespace
}  // namespace qm740
