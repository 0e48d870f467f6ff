#include "model/SerialDevices.h"
#include "platform/qt/QtSerialPort.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <QElapsedTimer>

#include "model/Settings.h"
#include "support/FakePlatform.h"

namespace qm740 {
namespace {

using testing::TempFolder;

// The controller's end of a pseudo-terminal; the slave end is the "COM port".
class PtyEnd {
public:
    PtyEnd() {
        fd_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (fd_ >= 0 && ::grantpt(fd_) == 0 && ::unlockpt(fd_) == 0) slave_ = ::ptsname(fd_);
    }
    ~PtyEnd() {
        if (fd_ >= 0) ::close(fd_);
    }
    const std::string& SlaveName() const { return slave_; }
    // The line settings of the pair, as the slave side was last set.
    termios LineSettings() const {
        termios t{};
        EXPECT_EQ(::tcgetattr(fd_, &t), 0);
        return t;
    }
    void Send(const std::string& bytes) { ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    // What arrived within `ms`.
    std::string Receive(int ms) {
        std::string got;
        pollfd p{fd_, POLLIN, 0};
        while (::poll(&p, 1, ms) > 0 && (p.revents & POLLIN)) {
            char buffer[256];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            got.append(buffer, static_cast<std::size_t>(n));
            ms = 20;
        }
        return got;
    }

private:
    int fd_ = -1;
    std::string slave_;
};

TEST(QtSerialPortTest, TalksOverAPseudoTerminal) {
    PtyEnd controller;
    ASSERT_FALSE(controller.SlaveName().empty());
    TempFolder folder;
    ASSERT_TRUE(WriteSetting("Ports", "COM3", std::string_view(controller.SlaveName()), folder.File("mvk.ini")));
    QtSerialPort port(SerialDevicesOf(folder));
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
    PtyEnd controller;
    ASSERT_FALSE(controller.SlaveName().empty());
    TempFolder folder;
    ASSERT_TRUE(WriteSetting("Ports", "COM2", std::string_view(controller.SlaveName()), folder.File("mvk.ini")));
    QtSerialPort port(SerialDevicesOf(folder));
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

}  // namespace
}  // namespace qm740
