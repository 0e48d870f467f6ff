// Set Clock against the simulated controller on virtual time, over the cable
// and over the air.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/ClockSetting.h"
#include "support/DtmfDecoder.h"
#include "support/LinkTestBench.h"

namespace qm740::testing {
namespace {

class ClockSettingTest : public ::testing::Test, protected LinkTestBench {
protected:
    LinkSettings settings{0, 0, 1, 1, 2, 0};  // COM1 cable, COM2 keying by DTR
    Configuration codes;
    int rtcReports = 0;

    void SetUp() override {
        clock.now = {2024, 3, 7, 14, 5, 9, 4};
        clock.localTimeRuns = true;
        codes.CurrentPortUnlock[1] = "123";
        codes.Lock = "#";
        codes.Terminator = "D";
    }
    void TearDown() override {
        EXPECT_TRUE(dialogs.AllAnswered()) << dialogs.Pending() << " expected box(es) never shown";
        EXPECT_FALSE(cable.IsOpen()) << "the cable port was left open";
        EXPECT_FALSE(keying.IsOpen()) << "the transmitter was left keyed";
    }

    bool Run(bool datLoaded = true) {
        return ClockSet(Seams(), settings, codes, datLoaded, [this] { ++rtcReports; });
    }
    void ExpectDone() { dialogs.ExpectMessage("Done", MessageAnswer::Ok, "Clock and Calendar have been successfully set"); }
};

TEST_F(ClockSettingTest, SendsTheDateThenTheTimeAndSaysDone) {
    ExpectDone();
    EXPECT_TRUE(Run());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"1*5101030724", "1*5100140509"}));
    EXPECT_EQ(cable.Written(), "\r1*5101030724\r1*5100140509\r");
    const auto done = dialogs.Messages().back();  // a copy: the list comes back by value
    EXPECT_EQ(done.buttons, MessageButtons::Ok);
    EXPECT_EQ(done.icon, MessageIcon::None);
    // The waits the controller needs: 50 ms before the date, 500 ms after
    // each command.
    const auto timed = TimedLines();
    EXPECT_GE(timed[1].second - timed[0].second, 500.0);
    EXPECT_GE(clock.SleptMs(), 1050);
    EXPECT_EQ(rtcReports, 0);
}

struct FailureCase {
    const char* name;
    sim::FaultKind fault;
    int times;  // receipts of the date command that get the fault
    const char* boxTitle;
    std::size_t dateLines;
    int rtcReports;
    const char* reply = "";  // what a Replace fault answers
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class ClockSettingFailureTest : public ClockSettingTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ClockSettingFailureTest, ShowsTheLinksBoxSendsNoTimeAndNeverSaysDone) {
    const FailureCase& c = GetParam();
    cable.Controller().AddFault({"1*5101", sim::Match::Prefix, c.fault, 0, c.times, 0, 1, c.reply});
    dialogs.ExpectMessage(c.boxTitle, MessageAnswer::Ok);
    EXPECT_FALSE(Run());
    EXPECT_EQ(Lines(), std::vector<std::string>(c.dateLines, "1*5101030724"));
    EXPECT_EQ(rtcReports, c.rtcReports);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ClockSettingFailureTest,
    ::testing::Values(FailureCase{"Silent", sim::FaultKind::Silent, 0, "QM740 Communications Error", 4, 0},
                      FailureCase{"Refused", sim::FaultKind::Refuse, 1, "QM740 Communications Error", 1, 0},
                      FailureCase{"RtcFitted", sim::FaultKind::Replace, 1, "RTC Detected", 1, 1, "$\r\n"},
                      FailureCase{"HangUp", sim::FaultKind::HangUp, 1, "***** MVK SYSTEM ERROR *****", 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClockSettingTest, TheTimeIsReadJustBeforeItsCommandGoesOut) {
    // Two resends of the date: nine seconds and more pass before the date
    // is taken, and nine more for the answers the lost copies never get;
    // the time sent must be the time then, not at the start.
    cable.Controller().AddFault({"1*5101", sim::Match::Prefix, sim::FaultKind::Silent, 0, 2});
    ExpectDone();
    EXPECT_TRUE(Run());
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], "1*5101030724");
    const int sentSecond = std::stoi(lines[3].substr(10, 2));
    EXPECT_EQ(lines[3].substr(0, 10), "1*51001405");
    EXPECT_GE(sentSecond, 27);
    EXPECT_LE(sentSecond, 28);
}

TEST_F(ClockSettingTest, MidnightBetweenTheTwoCommandsKeepsTheFirstReadingsTime) {
    clock.now = {2024, 3, 7, 23, 59, 59, 4};
    // The date's reply a second late: the next reading is on 8 March.
    cable.Controller().AddFault({"1*5101", sim::Match::Prefix, sim::FaultKind::Late, 0, 1, 1000});
    ExpectDone();
    EXPECT_TRUE(Run());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"1*5101030724", "1*5100235959"}));
}

TEST_F(ClockSettingTest, APortThatWillNotOpenSendsNothing) {
    cable.failOpen = true;
    dialogs.ExpectMessage("Serial Port Error", MessageAnswer::Ok);
    EXPECT_FALSE(Run());
    EXPECT_EQ(cable.Written(), "");
}

TEST_F(ClockSettingTest, OverTheAirPlaysUnlockDateTimeAndLockThenSaysDone) {
    if (const std::string why = DtmfDecoder::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    settings.ComPort = 0;
    ExpectDone();
    EXPECT_TRUE(Run());
    std::string heard;
    for (const auto& image : audio.played) heard += DtmfDecoder::DecodeImage(image).value_or("?");
    EXPECT_EQ(heard, "123D*5101030724D*5100140509D#D");
    EXPECT_TRUE(cable.Events().empty()) << "no cable port over the air";
    ASSERT_FALSE(keying.Events().empty());
    EXPECT_EQ(keying.Events().front().kind, SimSerialPort::EventKind::Dtr);
}

TEST_F(ClockSettingTest, OverTheAirAKeyingFailurePlaysNothingAndIsNoSuccess) {
    settings.ComPort = 0;
    keying.failOpen = true;
    dialogs.ExpectMessage("Com Port for PTT Port Error", MessageAnswer::Ok);
    EXPECT_FALSE(Run());
    EXPECT_TRUE(audio.played.empty());
}

TEST_F(ClockSettingTest, OverTheAirWithoutADatFileThereAreNoCodesToUnlockWith) {
    settings.ComPort = 0;
    dialogs.ExpectMessage("No DAT File Open", MessageAnswer::Ok);
    EXPECT_FALSE(Run(false));
    EXPECT_TRUE(audio.played.empty());
    EXPECT_TRUE(keying.Events().empty());
}

}  // namespace
}  // namespace qm740::testing
