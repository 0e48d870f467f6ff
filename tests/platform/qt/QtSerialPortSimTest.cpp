// The real Qt serial adapter against our simulated controller on a
// pseudo-terminal, reached the way the program reaches a controller: a COM
// number mapped to a device under [Ports] in mvk.ini.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <QElapsedTimer>

#include "controller-sim/PtyController.h"
#include "model/SerialDevices.h"
#include "model/Settings.h"
#include "platform/qt/QtSerialPort.h"
#include "support/FakePlatform.h"

namespace qm740 {
namespace {

using testing::TempFolder;

// Everything that arrives until `wanted` bytes are in or `ms` pass.
std::string ReadFor(QtSerialPort& port, std::size_t wanted, int ms) {
    std::string got;
    QElapsedTimer waited;
    waited.start();
    while (got.size() < wanted && waited.elapsed() < ms) {
        if (port.HasInput()) got += port.ReadAvailable();
    }
    return got;
}

class QtSerialPortSimTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(controller.Start()) << controller.LastError();
        ASSERT_TRUE(WriteSetting("Ports", "COM1", std::string_view(controller.SlavePath()), folder.File("mvk.ini")));
    }
    sim::PtyController controller;
    TempFolder folder;
};

TEST_F(QtSerialPortSimTest, AsksTheVersionAndAsksAgainAfterReopening) {
    QtSerialPort port(SerialDevicesOf(folder));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(port.Open(1)) << port.LastError();
        ASSERT_TRUE(port.Write("1GetVersion\r"));
        EXPECT_EQ(ReadFor(port, 8, 3000), "765\r\n+\r\n");
        port.Close();
        EXPECT_FALSE(port.IsOpen());
    }
    ASSERT_TRUE(controller.WaitForLines(2, 2000));
    EXPECT_EQ(controller.Accepted(), (std::vector<std::string>{"1GetVersion", "1GetVersion"}));
}

TEST_F(QtSerialPortSimTest, RefusalAndSilenceComeThroughAsTheControllerSentThem) {
    controller.AddFault({.pattern = "1*1001", .match = sim::Match::Prefix, .kind = sim::FaultKind::Refuse});
    controller.AddFault({.pattern = "1*2125", .match = sim::Match::Prefix, .kind = sim::FaultKind::Silent});
    QtSerialPort port(SerialDevicesOf(folder));
    ASSERT_TRUE(port.Open(1)) << port.LastError();
    ASSERT_TRUE(port.Write("1*2125" "1\r"));
    ASSERT_TRUE(controller.WaitForLines(1, 2000));
    ASSERT_TRUE(port.Write("1*1001" "120\r"));
    EXPECT_EQ(ReadFor(port, 3, 3000), "-\r\n");  // nothing came for the silent line
    EXPECT_TRUE(controller.Accepted().empty());
}

// A controller that hangs up takes the device away: the adapter's writes
// must fail from then on, never count as sent.
TEST_F(QtSerialPortSimTest, WritesFailOnceTheControllerHasHungUp) {
    controller.Configure([](sim::ControllerConfig& c) { c.hangUpAfterLines = 1; });
    QtSerialPort port(SerialDevicesOf(folder));
    ASSERT_TRUE(port.Open(1)) << port.LastError();
    ASSERT_TRUE(port.Write("1*2125" "1\r"));
    EXPECT_EQ(ReadFor(port, 3, 3000), "+\r\n");
    ASSERT_TRUE(port.Write("1*2091" "1\r"));
    ASSERT_TRUE(controller.WaitForLines(2, 2000));
    QElapsedTimer waited;
    waited.start();
    while (controller.Running() && waited.elapsed() < 2000) {}
    EXPECT_TRUE(controller.HungUp());
    EXPECT_EQ(port.ReadAvailable(), "");
    EXPECT_FALSE(port.Write("1*2090" "1\r"));
}

// Why the port takes no data, as the box that reports it shows it: when the
// controller's end went away, what a write to the line fails with (the
// system's EIO), whether a read or a write noticed first; when the port was
// closed by its user, the closed descriptor. Never a failure without a
// number, and none while the line works.
TEST(QtSerialPortFailureTest, ThePortSaysWhatAWriteFailsWith) {
    enum class End { ControllerGoneReadFirst, ControllerGoneWriteFirst, ClosedByUser };
    struct Case {
        const char* name;
        End end;
        long number;
    };
    const Case cases[] = {
        {"controller gone, a read notices", End::ControllerGoneReadFirst, EIO},
        {"controller gone, a write notices", End::ControllerGoneWriteFirst, EIO},
        {"closed by its user", End::ClosedByUser, EBADF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::PtyController controller;
        ASSERT_TRUE(controller.Start()) << controller.LastError();
        TempFolder folder;
        ASSERT_TRUE(WriteSetting("Ports", "COM1", std::string_view(controller.SlavePath()), folder.File("mvk.ini")));
        QtSerialPort port(SerialDevicesOf(folder));
        ASSERT_TRUE(port.Open(1)) << port.LastError();
        ASSERT_TRUE(port.Write("1*2125" "1\r"));
        EXPECT_EQ(ReadFor(port, 3, 3000), "+\r\n");
        EXPECT_EQ(port.Failure().number, 0);

        if (c.end == End::ClosedByUser) {
            port.Close();
        } else {
            controller.Stop();  // as when the controller's program ends
        }
        if (c.end == End::ControllerGoneReadFirst) {
            EXPECT_EQ(port.ReadAvailable(), "");
            EXPECT_FALSE(port.IsOpen());
        }
        EXPECT_FALSE(port.Write("1*2091" "1\r"));
        EXPECT_FALSE(port.IsOpen());
        const PortFailure failure = port.Failure();
        EXPECT_EQ(failure.number, c.number);
        EXPECT_EQ(failure.text, std::strerror(static_cast<int>(c.number)));
    }
}

}  // namespace
}  // namespace qm740
