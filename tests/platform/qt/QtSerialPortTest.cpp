#include "model/SerialDevices.h"
#include "platform/qt/QtSerialPort.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <termios.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "model/Settings.h"
#include "support/FakePlatform.h"
#include "support/qt/PtyEnd.h"

namespace qm740 {
namespace {

using testing::PtyEnd;
using testing::TempFolder;

// The program folder's mvk.ini maps COM `com` to the pseudo-terminal.
::testing::AssertionResult MapCom(int com, const PtyEnd& controller, const TempFolder& folder) {
    if (controller.SlaveName().empty()) return ::testing::AssertionFailure() << "no pseudo-terminal";
    if (!WriteSetting("Ports", "COM" + std::to_string(com), std::string_view(controller.SlaveName()),
                      folder.File("mvk.ini")))
        return ::testing::AssertionFailure() << "mvk.ini could not be written";
    return ::testing::AssertionSuccess();
}

// COM `com` mapped to a pseudo-terminal whose device end the test holds,
// and the port that opens it.
struct PortOnPty {
    explicit PortOnPty(int com) : mapped(MapCom(com, device, folder)) {}
    PtyEnd device;
    TempFolder folder;
    ::testing::AssertionResult mapped;
    QtSerialPort port{SerialDevicesOf(folder)};
};

TEST(QtSerialPortTest, TalksOverAPseudoTerminal) {
    PortOnPty pty(3);
    ASSERT_TRUE(pty.mapped);
    PtyEnd& controller = pty.device;
    QtSerialPort& port = pty.port;
    ASSERT_TRUE(port.Open(3)) << port.LastError();
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.ComNumber(), 3);
    port.SetDtr(true);  // a pty has no modem lines: harmless
    port.SetRts(false);

    ASSERT_TRUE(port.Write("1GetVersion\r"));
    EXPECT_EQ(controller.Receive(1000), "1GetVersion\r");

    EXPECT_FALSE(port.HasInput());
    EXPECT_EQ(port.ReadAvailable(), "");
    controller.Send("765\r");
    QElapsedTimer waited;
    waited.start();
    while (!port.HasInput() && waited.elapsed() < 2000) {}
    EXPECT_TRUE(port.HasInput());
    std::string reply;
    while (reply.size() < 4 && waited.elapsed() < 2000) reply += port.ReadAvailable();
    EXPECT_EQ(reply, "765\r");

    port.Close();
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.Write("x"));
    EXPECT_EQ(port.ReadAvailable(), "");
}

TEST(QtSerialPortTest, OpensAt57600N81WithoutHandshaking) {
    PortOnPty pty(2);
    ASSERT_TRUE(pty.mapped);
    PtyEnd& controller = pty.device;
    QtSerialPort& port = pty.port;
    ASSERT_TRUE(port.Open(2)) << port.LastError();
    const termios line = controller.LineSettings();
    EXPECT_EQ(::cfgetospeed(&line), speed_t(B57600));
    EXPECT_EQ(::cfgetispeed(&line), speed_t(B57600));
    EXPECT_EQ(line.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_FALSE(line.c_cflag & PARENB);
    EXPECT_FALSE(line.c_cflag & CSTOPB);
    EXPECT_FALSE(line.c_cflag & CRTSCTS);
    EXPECT_FALSE(line.c_iflag & (IXON | IXOFF));
}

TEST(QtSerialPortTest, ComNumberMappingToNothingDoesNotOpen) {
    TempFolder folder;
    ASSERT_TRUE(WriteSetting("Ports", "COM6", std::string_view(folder.File("no-such-tty")), folder.File("mvk.ini")));
    QtSerialPort port(SerialDevicesOf(folder));
    EXPECT_FALSE(port.Open(6));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.LastError().empty());
    EXPECT_FALSE(port.Open(0));
}

// A line whose other end stops reading takes no more data: the write fails,
// and its reason is Qt's words with no number of the system's (Qt's own
// timeout, 12, would read as the system's "out of memory"). Once the other
// end reads again, a write goes through and the stall is no reason any more.
TEST(QtSerialPortTest, AStalledLineFailsWithQtsWordsAndRecovers) {
    PortOnPty pty(2);
    ASSERT_TRUE(pty.mapped);
    PtyEnd& controller = pty.device;
    QtSerialPort& port = pty.port;
    ASSERT_TRUE(port.Open(2)) << port.LastError();

    // More than the pseudo-terminal holds, with nobody reading it: once it
    // is full, a write has nothing taken within its wait.
    const std::string block(1 << 20, 'x');
    std::size_t sent = 0;
    while (sent < 8 * block.size() && port.Write(block)) sent += block.size();
    ASSERT_LT(sent, 8 * block.size()) << "the line never filled";
    sent += block.size();  // the port holds on to the bytes of the failed write too
    ASSERT_TRUE(port.IsOpen());
    const PortFailure stalled = port.Failure();
    EXPECT_EQ(stalled.number, 0);
    EXPECT_FALSE(stalled.text.empty());

    // The other end reads again; the port hands on what it still held.
    std::size_t read = 0;
    QElapsedTimer waited;
    waited.start();
    while (read < sent && waited.elapsed() < 10000) {
        read += controller.Drain();
        port.HasInput();  // lets the port write on
    }
    ASSERT_EQ(read, sent);
    EXPECT_TRUE(port.Write("1*2125" "1\r"));
    EXPECT_EQ(controller.Receive(1000), "1*2125" "1\r");
    const PortFailure after = port.Failure();
    EXPECT_EQ(after.number, 0);
    EXPECT_EQ(after.text, "");
}

// A pseudo-terminal has no modem lines: a change of one is taken as made
// while the line works. Once its other end went away, the device answers
// EIO: a line change fails with the system's reason, and asking the device
// closes the port with that reason.
TEST(QtSerialPortTest, ALineWhoseDeviceWentAwayRefusesItsKeyingLinesAndCloses) {
    PortOnPty pty(4);
    ASSERT_TRUE(pty.mapped);
    PtyEnd& device = pty.device;
    QtSerialPort& port = pty.port;
    ASSERT_TRUE(port.Open(4)) << port.LastError();
    EXPECT_TRUE(port.SetDtr(true));
    EXPECT_TRUE(port.SetRts(false));
    EXPECT_TRUE(port.StillConnected());
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.Failure().text, "");

    device.HangUp();
    EXPECT_TRUE(port.IsOpen()) << "nothing asked the device yet";
    EXPECT_FALSE(port.SetDtr(true));
    EXPECT_EQ(port.Failure().number, EIO);
    EXPECT_EQ(port.Failure().text, std::strerror(EIO));
    EXPECT_FALSE(port.StillConnected());
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.Failure().number, EIO);
    EXPECT_FALSE(port.StillConnected());
    // Closed, a line is kept for the next opening, which has no device now.
    EXPECT_TRUE(port.SetRts(true));
    EXPECT_FALSE(port.Open(4));
}

// Nobody reads a keying port. Once its device went away the line is
// readable for ever (an end of file each time): while window events run,
// the port asks the device and closes, rather than spin until the next play
// ends.
TEST(QtSerialPortTest, APortNobodyReadsClosesOnceItsDeviceWentAwayWhileEventsRun) {
    PortOnPty pty(5);
    ASSERT_TRUE(pty.mapped);
    PtyEnd& device = pty.device;
    QtSerialPort& port = pty.port;
    ASSERT_TRUE(port.Open(5)) << port.LastError();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 100) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(port.IsOpen()) << "a live line closed";

    device.HangUp();
    waited.restart();
    while (port.IsOpen() && waited.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_LT(waited.elapsed(), 500);
    EXPECT_EQ(port.Failure().number, EIO);
}

}  // namespace
}  // namespace qm740
