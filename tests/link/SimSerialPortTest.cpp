/*
 * Drives a simulated serial port and the controller behind it on virtual time. A write hands a
 * command to the controller, and its reply can be read only once the clock has reached the moment
 * it is due. That clock moves when a test sleeps or waits on it, so delays are checked to the
 * exact millisecond. The tests also pin what the port records as events, and how failed opens, a
 * vanished device and a close affect replies still on their way.
 */
#include "support/SimSerialPort.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace qm740::testing {
namespace {

using Kind = SimSerialPort::EventKind;

// Virtual time, and for some tests a port to a controller set up as given,
// open on COM1 with one command already written.
class SimSerialPortTest : public ::testing::Test {
protected:
    // Declared before the port that is built on it, so it is destroyed after that port.
    VirtualClock clock;
    std::unique_ptr<SimSerialPort> opened;

    // A failed ASSERT here leaves only this helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void OpenAndSendOne(const sim::ControllerConfig& config) {
        opened = std::make_unique<SimSerialPort>(clock, config);
        ASSERT_TRUE(opened->Open(1));
        ASSERT_TRUE(opened->Write("1*2125\r"));
    }
};

TEST_F(SimSerialPortTest, RepliesBecomeReadableAtTheirVirtualTime) {
    sim::ControllerConfig config;
    config.replyDelayMs = 5;
    SimSerialPort port(clock, config);
    ASSERT_TRUE(port.Open(2));
    EXPECT_EQ(port.ComNumber(), 2);
    ASSERT_TRUE(port.Write("1GetVersion\r"));
    EXPECT_FALSE(port.HasInput());
    EXPECT_EQ(port.ReadAvailable(), "");

    EXPECT_TRUE(clock.WaitForInput(port, 100));
    // The wait ends when the reply is due, at 5 ms, not after its full 100 ms. The later wait
    // finds nothing and uses up its whole limit: 5 + 100 = 105.
    EXPECT_EQ(clock.MonotonicMs(), 5);
    EXPECT_EQ(port.ReadAvailable(), "765\r\n+\r\n");
    EXPECT_EQ(port.ReadAvailable(), "");
    EXPECT_FALSE(clock.WaitForInput(port, 100));
    EXPECT_EQ(clock.MonotonicMs(), 105);
    EXPECT_EQ(port.Written(), "1GetVersion\r");
}

TEST_F(SimSerialPortTest, SplitReplyArrivesInTwoReads) {
    SimSerialPort port(clock);
    // The reply "+\r\n" is cut after one character: "+" comes at once and "\r\n" 20 ms later.
    // Prefix matching is needed because the command sent has one more digit than the pattern.
    port.Controller().AddFault({.pattern = "1*2125", .match = sim::Match::Prefix, .kind = sim::FaultKind::Split,
                                .delayMs = 20, .splitAt = 1});
    ASSERT_TRUE(port.Open(1));
    ASSERT_TRUE(port.Write("1*21251\r"));
    EXPECT_EQ(port.ReadAvailable(), "+");
    // 19 ms and then 1 ms bracket the delay: nothing a millisecond early, the rest at exactly 20.
    clock.Sleep(19);
    EXPECT_EQ(port.ReadAvailable(), "");
    clock.Sleep(1);
    EXPECT_EQ(port.ReadAvailable(), "\r\n");
}

TEST_F(SimSerialPortTest, RecordsOpensClosesAndKeyingLinesWithTheirTimes) {
    SimSerialPort port(clock);
    // Lines set before the first open are recorded too, with port number 0.
    port.SetDtr(true);
    port.SetRts(false);
    ASSERT_TRUE(port.Open(4));
    clock.Sleep(300);
    port.SetDtr(false);
    port.Close();
    port.Close();  // already closed: nothing more recorded
    const std::vector<SimSerialPort::Event> expected = {
        {Kind::Dtr, true, 0, 0}, {Kind::Rts, false, 0, 0}, {Kind::Open, false, 4, 0},
        {Kind::Dtr, false, 4, 300}, {Kind::Close, false, 4, 300},
    };
    EXPECT_EQ(port.Events(), expected);
    EXPECT_FALSE(port.Dtr());
    EXPECT_FALSE(port.Rts());
    EXPECT_EQ(port.Opens(), 1);
}

TEST_F(SimSerialPortTest, OpenCanBeMadeToFail) {
    SimSerialPort port(clock);
    port.failOpen = true;
    EXPECT_FALSE(port.Open(3));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.Write("1*2125\r"));
    // The refused write never reached the controller.
    EXPECT_TRUE(port.Controller().Transcript().empty());
    ASSERT_EQ(port.Events().size(), 1u);
    EXPECT_EQ(port.Events()[0].kind, Kind::OpenFailed);
    port.failOpen = false;
    EXPECT_TRUE(port.Open(3));
}

TEST_F(SimSerialPortTest, AVanishedPortRefusesWritesAndHasNothingToRead) {
    ASSERT_NO_FATAL_FAILURE(OpenAndSendOne({.replyDelayMs = 10}));
    // The reply is still 10 ms away here, so the 50 ms wait below would see it if vanishing did
    // not drop it.
    opened->Vanish();
    EXPECT_FALSE(opened->IsOpen());
    EXPECT_FALSE(opened->Write("1*2091\r"));
    EXPECT_FALSE(clock.WaitForInput(*opened, 50));
    EXPECT_EQ(opened->ReadAvailable(), "");
    EXPECT_EQ(opened->Controller().Transcript().size(), 1u);
    EXPECT_EQ(opened->Events().back().kind, Kind::Vanished);
}

TEST_F(SimSerialPortTest, ControllerHangingUpTakesThePortWithIt) {
    ASSERT_NO_FATAL_FAILURE(OpenAndSendOne({.hangUpAfterLines = 1}));
    EXPECT_EQ(opened->ReadAvailable(), "+\r\n");
    // The reply to the first line stays readable, and one more write is still accepted; after that
    // write the port is found closed.
    EXPECT_TRUE(opened->Write("1*2091\r"));  // handed to the line; the controller drops it
    EXPECT_FALSE(opened->IsOpen());
    EXPECT_FALSE(opened->HasInput());
    EXPECT_FALSE(opened->Write("1*2091\r"));
    EXPECT_FALSE(opened->Open(1));  // the device is gone
    EXPECT_EQ(opened->Events().back().kind, Kind::OpenFailed);
}

TEST_F(SimSerialPortTest, WhatCameWhileClosedIsGoneAfterReopening) {
    ASSERT_NO_FATAL_FAILURE(OpenAndSendOne({.replyDelayMs = 10}));
    opened->Close();
    // Passes the moment the first reply was due, 10 ms, while the port is closed.
    clock.Sleep(20);
    ASSERT_TRUE(opened->Open(1));
    EXPECT_FALSE(opened->HasInput());
    ASSERT_TRUE(opened->Write("1*2091\r"));
    clock.Sleep(10);
    // Exactly one reply: the one lost while closed does not turn up late.
    EXPECT_EQ(opened->ReadAvailable(), "+\r\n");
}

// The upload's golden run crosses over a thousand lines, each with waits on
// the virtual clock: the port must cost next to nothing per virtual ms.
TEST_F(SimSerialPortTest, LongRunsOnVirtualTimeStayFast) {
    sim::ControllerConfig config;
    config.pace57600 = true;
    SimSerialPort port(clock, config);
    ASSERT_TRUE(port.Open(1));
    const auto started = std::chrono::steady_clock::now();
    int answered = 0;
    for (int i = 0; i < 1500; ++i) {
        ASSERT_TRUE(port.Write("1*2050" + std::to_string(i) + "\r"));
        clock.Sleep(50);  // the serial delay
        if (clock.WaitForInput(port, 9000) && port.ReadAvailable() == "+\r\n") ++answered;
    }
    // And one silent wait of the full resend schedule.
    port.Controller().AddFault({.pattern = "1*2125", .kind = sim::FaultKind::Silent, .times = 0});
    ASSERT_TRUE(port.Write("1*2125\r"));
    EXPECT_FALSE(clock.WaitForInput(port, 9600));
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(answered, 1500);
    EXPECT_EQ(port.Controller().Accepted().size(), 1500u);
    // Real time, against at least 1500 * 50 + 9600 = 84,600 virtual ms.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 1000);
}

}  // namespace
}  // namespace qm740::testing
