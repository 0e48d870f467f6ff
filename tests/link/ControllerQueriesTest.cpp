// Restart 740 and Get Version against the simulated controller on virtual time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/ControllerQueries.h"
#include "support/LinkTestBench.h"

namespace qm740::testing {
namespace {

using Event = SimSerialPort::EventKind;

// Shared base for these tests: the bench supplies the scripted dialogs, the virtual clock and the
// two simulated ports that Seams() hands to the operation under test.
class ControllerQueriesTest : public ::testing::Test, protected LinkTestBench {
protected:
    LinkSettings settings{0, 0, 1, 1, 2, 0};  // COM1 cable, COM2 keying by DTR

    // Runs after every test here, so each operation is also held to these rules: every expected
    // box was shown, the cable port is closed again on success and failure alike, and the keying
    // port was never used.
    void TearDown() override {
        EXPECT_TRUE(dialogs.AllAnswered()) << dialogs.Pending() << " expected box(es) never shown";
        EXPECT_FALSE(cable.IsOpen()) << "the operation left its port open";
        EXPECT_TRUE(keying.Events().empty()) << "the keying port was touched";
    }

    std::string LastBoxText() const { return dialogs.Messages().back().text; }
};

TEST_F(ControllerQueriesTest, RestartYesSendsTheRestartTwiceAGapApart) {
    settings.SerialDelay = 1;
    dialogs.ExpectMessage("Restart", MessageAnswer::Yes, "Are you sure want to reboot the controller?");
    EXPECT_TRUE(Restart740(Seams(), settings));
    const auto lines = TimedLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].first, "0*137128");
    EXPECT_EQ(lines[1].first, "0*137128");
    // With a SerialDelay of 1 the two restarts must be at least 100 ms apart on the virtual clock.
    EXPECT_GE(lines[1].second - lines[0].second, 100.0);
    // A lone CR goes out ahead of the first restart. It ends an empty line, which TimedLines does
    // not list, hence two lines there but three CRs here.
    EXPECT_EQ(cable.Written(), "\r0*137128\r0*137128\r");
    EXPECT_EQ(dialogs.Messages().front().buttons, MessageButtons::YesNo);
    EXPECT_EQ(dialogs.Messages().front().icon, MessageIcon::None);
}

TEST_F(ControllerQueriesTest, RestartNoTouchesNoPortInEitherMode) {
    // ComPort 1 is the cable and 0 is DTMF. The question is asked in both modes, and No must end
    // the operation before any port is opened.
    for (int comPort : {1, 0}) {
        settings.ComPort = comPort;
        dialogs.ExpectMessage("Restart", MessageAnswer::No);
        EXPECT_FALSE(Restart740(Seams(), settings));
    }
    EXPECT_TRUE(cable.Events().empty());
}

TEST_F(ControllerQueriesTest, RestartAndVersionInDtmfModeShowOnlyTheSerialOnlyBox) {
    settings.ComPort = 0;
    // Restart asks its question first and only then reports that it needs a serial connection, so
    // two boxes are expected in this order. Get Version has no question and shows the second box
    // straight away.
    dialogs.ExpectMessage("Restart", MessageAnswer::Yes)
        .ExpectMessage("", MessageAnswer::Ok, "This feature can only be used with a direct serial connection");
    EXPECT_FALSE(Restart740(Seams(), settings));
    dialogs.ExpectMessage("", MessageAnswer::Ok, "This feature can only be used with a direct serial connection");
    EXPECT_EQ(GetVersion(Seams(), settings), "");
    EXPECT_EQ(LastBoxText(), "This feature can only be used with a direct serial connection");
    EXPECT_TRUE(cable.Events().empty());
}

TEST_F(ControllerQueriesTest, RestartOnAPortThatWillNotOpenShowsItsBoxAndWritesNothing) {
    // The result is false even though the user answered Yes, because no restart was sent.
    cable.failOpen = true;
    dialogs.ExpectMessage("Restart", MessageAnswer::Yes).ExpectMessage("Serial Port Error", MessageAnswer::Ok);
    EXPECT_FALSE(Restart740(Seams(), settings));
    EXPECT_EQ(cable.Written(), "");
}

struct QueryVersionCase {
    const char* name;
    sim::FaultKind fault;
    // When false, no script is added and the fault and delay of the row are not used.
    bool faulted;
    int delayMs;
    std::string firmware;
    std::string shown;  // empty: the time-out box
};
// Lets GoogleTest print a failing row by its name instead of dumping the bytes of the struct.
void PrintTo(const QueryVersionCase& c, std::ostream* os) { *os << c.name; }

class VersionTest : public ControllerQueriesTest, public ::testing::WithParamInterface<QueryVersionCase> {};

TEST_P(VersionTest, ShowsTheWholeReplyLineOrTimesOut) {
    const QueryVersionCase& c = GetParam();
    cable.Controller().Config().firmwareVersion = c.firmware;
    if (c.faulted) {
        // The one set of fields serves every kind of fault. The split position of 1 matters to the
        // Split row, where "7" arrives first and "65" with its CR LF 300 ms later.
        sim::Fault fault;
        fault.pattern = "1GetVersion";
        fault.kind = c.fault;
        fault.delayMs = c.delayMs;
        fault.splitAt = 1;
        cable.Controller().AddFault(fault);
    }
    // The expected box has to be scripted before the call, since the operation shows it before it
    // returns.
    if (c.shown.empty())
        dialogs.ExpectMessage("Serial Timeout", MessageAnswer::Ok);
    else
        dialogs.ExpectMessage("", MessageAnswer::Ok);
    // Taken before the call so that the time-out rows can bound the whole operation: 200 ms of
    // pause, 2000 ms of waiting and 5 ms of slack make 2205 at most. The late row's reply comes
    // after 2500 ms and so must be missed.
    const std::int64_t start = clock.MonotonicMs();
    EXPECT_EQ(GetVersion(Seams(), settings), c.shown);
    if (c.shown.empty()) {
        EXPECT_EQ(LastBoxText(),
                  "Unable to establish connection with controller. Please check serial connection and press OK to "
                  "continue.");
        // The deadline, not a moment longer (plus the pause before the query).
        EXPECT_LE(clock.MonotonicMs() - start, 200 + 2000 + 5);
    } else {
        EXPECT_EQ(LastBoxText(), "The Firmware Version installed in this controller is " + c.shown);
    }
    // One line in every row, including those that time out: the query is not repeated.
    const auto lines = TimedLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, "1GetVersion");
    // CR at the opening, the lone CR, then the query 200 ms later.
    EXPECT_EQ(cable.Written(), "\r\r1GetVersion\r");
    EXPECT_EQ(cable.Events().back().kind, Event::Close);
}

// The lambda turns each row's name into part of the test name, which GoogleTest limits to letters,
// digits and underscores, so the names have no spaces.
INSTANTIATE_TEST_SUITE_P(
    Replies, VersionTest,
    ::testing::Values(QueryVersionCase{"Whole", sim::FaultKind::Silent, false, 0, "765", "7.65"},
                      // "7" first and "65" CR LF later: still one reply.
                      QueryVersionCase{"Split", sim::FaultKind::Split, true, 300, "765", "7.65"},
                      QueryVersionCase{"StrayLineEndFirst", sim::FaultKind::StrayLineEnd, true, 100, "765", "7.65"},
                      QueryVersionCase{"Silence", sim::FaultKind::Silent, true, 0, "765", ""},
                      QueryVersionCase{"AfterTheDeadline", sim::FaultKind::Late, true, 2500, "765", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerQueriesTest, VersionOnAPortThatWillNotOpenShowsOnlyItsBox) {
    // The failed opening must end the query there: its own box appears, without a time-out box
    // after it.
    cable.failOpen = true;
    dialogs.ExpectMessage("Serial Port Error", MessageAnswer::Ok);
    EXPECT_EQ(GetVersion(Seams(), settings), "");
    EXPECT_EQ(cable.Written(), "");
}

TEST(FirmwareVersionText, PointAfterTheFirstCharacterAndAtMostThreeAfter) {
    EXPECT_EQ(FirmwareVersionText("765"), "7.65");
    // The point goes after the 7, the next three characters 652 are kept and the final 1 is
    // dropped. Empty text stays empty and gets no point.
    EXPECT_EQ(FirmwareVersionText("76521"), "7.652");
    EXPECT_EQ(FirmwareVersionText(""), "");
}

}  // namespace
}  // namespace qm740::testing
