// The cable link once through the real Qt serial port and waiter, against
// the simulated controller on a pseudo-terminal (COM1 mapped under [Ports]),
// with the protocol's waits shortened so silence costs little real time.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "controller-sim/PtyController.h"
#include "link/SerialLink.h"
#include "model/Settings.h"
#include "platform/qt/QtSerialPort.h"
#include "platform/qt/QtWaiter.h"
#include "support/FakePlatform.h"
#include "support/ScriptedDialogs.h"
#include "support/qt/PtyCable.h"

namespace qm740 {
namespace {

using testing::PtyCable;
using testing::ScriptedDialogs;

LinkTiming ShortTiming() {
    LinkTiming t;
    // Short, but with room for a busy machine: the answer to a resend must
    // come within the gap, or a further resend changes the count.
    t.replyFirstResendMs = 2000;
    t.rtcFirstResendMs = 1000;
    t.resendGapMs = 250;
    return t;
}

constexpr int kSerialDelay = 5;
const std::string kCommand = "1*20011";
const std::string kRtcItem = "1*210345";

struct PtyCase {
    const char* name;
    sim::ControllerConfig config;
    std::vector<sim::Fault> faults;
    std::string command;
    ReplyCheck check;
    LinkResult result;
    std::size_t receipts;   // of the command
    int atLeastMs;          // the exchange takes at least this long
    std::string boxTitle;   // empty: no box
};

sim::Fault On(const std::string& command, sim::FaultKind kind, int times = 1, int delayMs = 0, int splitAt = 1) {
    return {.pattern = command, .kind = kind, .times = times, .delayMs = delayMs, .splitAt = splitAt};
}

TEST(SerialLinkPtyTest, RepliesThroughTheRealPort) {
    using K = sim::FaultKind;
    const LinkTiming timing = ShortTiming();
    // The whole wait for a line: silence fails after it, and once a resent
    // command is acknowledged a copy never answered is awaited as long.
    const int lineWait = timing.replyFirstResendMs + 3 * (kSerialDelay + timing.resendGapMs);
    const sim::ControllerConfig rtcBoard{.rtcVersion = "5.1"};
    const PtyCase cases[] = {
        {"plus CR LF", {}, {}, kCommand, ReplyCheck::Controller, LinkResult::Accepted, 1, 0, ""},
        {"CR LF, then plus", {}, {On(kCommand, K::StrayLineEnd, 1, 100)}, kCommand, ReplyCheck::Controller,
         LinkResult::Accepted, 1, 100, ""},
        {"plus, its line end later", {}, {On(kCommand, K::Split, 1, 5000)}, kCommand, ReplyCheck::Controller,
         LinkResult::Accepted, 1, 0, ""},
        {"minus", {}, {On(kCommand, K::Refuse)}, kCommand, ReplyCheck::Controller, LinkResult::Refused, 1, 0,
         "QM740 Communications Error"},
        {"dollar", {.rtcFitted = true}, {}, "1*5105A3", ReplyCheck::Controller, LinkResult::RtcDetected, 1, 0,
         "RTC Detected"},
        // A copy that was never answered is awaited as long as a line may
        // take, from the answer to the last one: its answer may yet come.
        {"silent once", {}, {On(kCommand, K::Silent, 1)}, kCommand, ReplyCheck::Controller, LinkResult::Accepted, 2,
         timing.replyFirstResendMs + lineWait, ""},
        {"silent three times", {}, {On(kCommand, K::Silent, 3)}, kCommand, ReplyCheck::Controller,
         LinkResult::Accepted, 4, timing.replyFirstResendMs + 2 * timing.resendGapMs + lineWait, ""},
        {"silent", {}, {On(kCommand, K::Silent, 0)}, kCommand, ReplyCheck::Controller, LinkResult::Silent, 4,
         lineWait, "QM740 Communications Error"},
        {"hang-up", {}, {On(kCommand, K::HangUp)}, kCommand, ReplyCheck::Controller, LinkResult::PortLost, 1, 0,
         kSystemErrorTitle},
        {"board: CR LF, then G", rtcBoard, {On(kRtcItem, K::StrayLineEnd, 1, 50)}, kRtcItem, ReplyCheck::RtcBoard,
         LinkResult::Accepted, 1, 50, ""},
        {"board: B", {.rtcVersion = "5.1", .rtcBoardRefuses = true}, {}, kRtcItem, ReplyCheck::RtcBoard,
         LinkResult::Refused, 1, 0, "RTC Communications Error"},
        {"board: silent", rtcBoard, {On(kRtcItem, K::Silent, 0)}, kRtcItem, ReplyCheck::RtcBoard, LinkResult::Silent,
         4, timing.rtcFirstResendMs + 3 * (kSerialDelay + timing.resendGapMs), "QM740 Communications Error"},
    };
    for (const PtyCase& c : cases) {
        SCOPED_TRACE(c.name);
        sim::PtyController controller(c.config);
        for (const auto& fault : c.faults) controller.AddFault(fault);
        ASSERT_TRUE(controller.Start()) << controller.LastError();
        PtyCable cable(controller, {.ComPort = 1, .SerialDelay = kSerialDelay});
        ASSERT_TRUE(cable.mapped);
        ScriptedDialogs& dialogs = cable.dialogs;
        SerialLink link = cable.Link(timing);
        ASSERT_TRUE(link.OpenSerialPort());
        if (!c.boxTitle.empty()) dialogs.ExpectMessage(c.boxTitle, MessageAnswer::Ok);

        QElapsedTimer took;
        took.start();
        EXPECT_EQ(link.SendCommand(c.command, c.check), c.result);
        const qint64 ms = took.elapsed();
        // Two clocks in whole milliseconds (the controller times its delay
        // from when it read the command): allow the one they may disagree by.
        EXPECT_GE(ms + 1, c.atLeastMs);
        // Real time: generous for a loaded machine, but well below a resend
        // when none is due.
        EXPECT_LT(ms, c.atLeastMs + 1200);
        EXPECT_TRUE(dialogs.AllAnswered());

        ASSERT_TRUE(controller.WaitForLines(1 + c.receipts, 2000));  // the opening CR, then the command
        std::size_t receipts = 0;
        for (const auto& entry : controller.Transcript()) receipts += entry.line == c.command;
        EXPECT_EQ(receipts, c.receipts);
        if (c.result == LinkResult::PortLost) {
            EXPECT_FALSE(link.IsOpen());
        }
    }
}

// The answer to a resent copy comes after the first answer; it must not
// acknowledge the next command, which the controller never answers.
TEST(SerialLinkPtyTest, ALateSecondAnswerAcknowledgesNothing) {
    const LinkTiming timing = ShortTiming();
    sim::PtyController controller;
    // The first copy is answered 50 ms after the resend has been answered.
    controller.AddFault(On(kCommand, sim::FaultKind::Late, 1, timing.replyFirstResendMs + 50));
    controller.AddFault(On("1*20022", sim::FaultKind::Silent, 0));
    ASSERT_TRUE(controller.Start()) << controller.LastError();
    PtyCable cable(controller, {.ComPort = 1, .SerialDelay = kSerialDelay});
    ASSERT_TRUE(cable.mapped);
    ScriptedDialogs& dialogs = cable.dialogs;
    SerialLink link = cable.Link(timing);
    ASSERT_TRUE(link.OpenSerialPort());
    EXPECT_EQ(link.SendCommand(kCommand), LinkResult::Accepted);
    dialogs.ExpectMessage("QM740 Communications Error", MessageAnswer::Ok);
    EXPECT_EQ(link.SendCommand("1*20022"), LinkResult::Silent);
    EXPECT_TRUE(dialogs.AllAnswered());
}

}  // namespace
}  // namespace qm740
