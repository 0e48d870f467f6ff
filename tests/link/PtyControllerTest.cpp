/*
 * Talks to the simulated controller through a real pseudo-terminal on the steady clock, so
 * threads, delays and wire pacing are real. Each test configures and starts a controller, then
 * opens its slave path as a program would open a serial port. Commands end in a carriage return
 * and replies are read by character count, so a test has to consume one reply in full before it
 * expects the next.
 */
#include "controller-sim/PtyController.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace qm740::sim {
namespace {

using Clock = std::chrono::steady_clock;

// Fractions of a millisecond are cut off, so 149.9 ms counts as 149 and cannot satisfy a lower
// bound of 150.
long MsSince(Clock::time_point start) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// The program's end: the slave device opened raw, as a serial port would be.
class ProgramEnd {
public:
    explicit ProgramEnd(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd_ < 0) return;
        // Without raw mode the terminal would turn the reply's carriage returns into newlines,
        // hold input until a line is complete and echo replies back to the controller as if they
        // were commands.
        termios line{};
        ::tcgetattr(fd_, &line);
        ::cfmakeraw(&line);
        ::tcsetattr(fd_, TCSANOW, &line);
    }
    ~ProgramEnd() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool IsOpen() const { return fd_ >= 0; }
    // The descriptor does not block, so a write that takes only part of the bytes counts as a
    // failure.
    bool Send(const std::string& bytes) { return ::write(fd_, bytes.data(), bytes.size()) == ssize_t(bytes.size()); }
    // Reads until `wanted` bytes came or `ms` passed.
    std::string Receive(std::size_t wanted, int ms) {
        std::string got;
        const auto start = Clock::now();
        while (got.size() < wanted) {
            // The time limit covers the whole call: each poll gets only what is left of it. On a
            // timeout, error or end-of-file the caller gets whatever came so far, and it may get
            // more than `wanted` if more was waiting.
            const long left = ms - MsSince(start);
            if (left <= 0) break;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0) break;
            char buffer[512];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }
    int Fd() const { return fd_; }

private:
    int fd_ = -1;
};

TEST(PtyControllerTest, AnswersOverThePseudoTerminalAcrossReopens) {
    PtyController controller;
    ASSERT_TRUE(controller.Start()) << controller.LastError();
    ASSERT_FALSE(controller.SlavePath().empty());
    EXPECT_EQ(controller.PortsLine(3), "COM3=" + controller.SlavePath());
    // Closing the slave at the end of a round must not end the controller. Each round sends three
    // lines, the first one empty, which gives nine in the transcript but only six accepted.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ProgramEnd program(controller.SlavePath());
        ASSERT_TRUE(program.IsOpen());
        ASSERT_TRUE(program.Send("\r1640275839\r"));
        EXPECT_EQ(program.Receive(5, 2000), "YES\r\n");
        ASSERT_TRUE(program.Send("1GetVersion\r"));
        EXPECT_EQ(program.Receive(8, 2000), "765\r\n+\r\n");
    }
    ASSERT_TRUE(controller.WaitForLines(9, 2000));
    const std::vector<TranscriptEntry> transcript = controller.Transcript();
    EXPECT_EQ(transcript[0].line, "");
    EXPECT_EQ(transcript[1].line, "1640275839");
    EXPECT_EQ(transcript[2].reply, "765\r\n+\r\n");
    EXPECT_LE(transcript[1].atNs, transcript[2].atNs);
    EXPECT_EQ(controller.Accepted().size(), 6u);
    EXPECT_TRUE(controller.Running());
    controller.Stop();
    EXPECT_FALSE(controller.Running());
}

TEST(PtyControllerTest, LateAndSplitRepliesKeepTheirTimesOnARealLine) {
    PtyController controller;
    controller.AddFault({.pattern = "1*2125", .match = Match::Prefix, .kind = FaultKind::Late, .delayMs = 150});
    // The first three characters, "765", come at once and the other five after the delay, hence
    // the upper bound on the first read and the lower bound on the second.
    controller.AddFault({.pattern = "1GetVersion", .kind = FaultKind::Split, .delayMs = 150, .splitAt = 3});
    ASSERT_TRUE(controller.Start());
    ProgramEnd program(controller.SlavePath());

    auto start = Clock::now();
    ASSERT_TRUE(program.Send("1*21251\r"));
    EXPECT_EQ(program.Receive(3, 2000), "+\r\n");
    EXPECT_GE(MsSince(start), 150);

    start = Clock::now();
    ASSERT_TRUE(program.Send("1GetVersion\r"));
    EXPECT_EQ(program.Receive(3, 2000), "765");
    EXPECT_LT(MsSince(start), 150);
    EXPECT_EQ(program.Receive(5, 2000), "\r\n+\r\n");
    EXPECT_GE(MsSince(start), 150);
}

TEST(PtyControllerTest, ConfigurationChangesTakeEffectWhileRunning) {
    PtyController controller;
    ASSERT_TRUE(controller.Start());
    ProgramEnd program(controller.SlavePath());
    ASSERT_TRUE(program.Send("1GetRTCVersion\r"));
    EXPECT_EQ(program.Receive(5, 2000), "5.0\r\n");
    controller.Configure([](ControllerConfig& c) { c.rtcVersion = "5.1"; });
    ASSERT_TRUE(program.Send("1GetRTCVersion\r1*210341\r"));
    EXPECT_EQ(program.Receive(8, 2000), "5.1\r\nG\r\n");
}

TEST(PtyControllerTest, PacedRepliesTakeTheirWireTime) {
    ControllerConfig config;
    config.pace57600 = true;
    PtyController controller(config);
    ASSERT_TRUE(controller.Start());
    ProgramEnd program(controller.SlavePath());
    // 200 lines of 8 characters: 1600 characters in, 600 out, 278 ms of
    // wire time before the last line counts as received.
    std::string burst;
    // At ten bits a character, 1600 characters take 16000 / 57600 s, about 278 ms; the 200 replies
    // of "+\r\n" make the 600 characters awaited.
    for (int i = 0; i < 200; ++i) burst += "1*21251\r";
    const auto start = Clock::now();
    ASSERT_TRUE(program.Send(burst));
    EXPECT_EQ(program.Receive(600, 5000).size(), 600u);
    EXPECT_GE(MsSince(start), 278);
    EXPECT_LT(MsSince(start), 3000);
}

// A hang-up closes the master: the program's reads see end-of-file or an
// error and its writes fail.
TEST(PtyControllerTest, HangUpMakesThePortVanish) {
    ControllerConfig config;
    // The first line is still answered; the second is recorded and brings the hang-up instead of a
    // reply.
    config.hangUpAfterLines = 1;
    PtyController controller(config);
    ASSERT_TRUE(controller.Start());
    ProgramEnd program(controller.SlavePath());
    ASSERT_TRUE(program.Send("1*2125\r"));
    EXPECT_EQ(program.Receive(3, 2000), "+\r\n");
    ASSERT_TRUE(program.Send("1*2091\r"));
    ASSERT_TRUE(controller.WaitForLines(2, 2000));
    // The thread closes the master right after the line; give it the moment.
    pollfd p{program.Fd(), POLLIN, 0};
    EXPECT_EQ(::poll(&p, 1, 2000), 1);
    EXPECT_TRUE(p.revents & (POLLHUP | POLLERR | POLLIN));
    char byte;
    EXPECT_LE(::read(program.Fd(), &byte, 1), 0);
    EXPECT_FALSE(program.Send("1*2090\r"));
    EXPECT_TRUE(controller.HungUp());
    EXPECT_FALSE(controller.Running());
    EXPECT_TRUE(controller.SlavePath().empty());
}

}  // namespace
}  // namespace qm740::sim
