// The complete upload through the real Qt serial adapter and waiter into the
// simulated controller on a pseudo-terminal: the controller receives exactly
// the golden transcript of the virtual-time test. The settle waits are
// zeroed here; their lengths are checked on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>

#include "controller-sim/PtyController.h"
#include "link/SerialLink.h"
#include "link/UpdatePresenter.h"
#include "link/UploadDriver.h"
#include "model/Settings.h"
#include "model/SystemError.h"
#include "platform/qt/QtSerialPort.h"
#include "platform/qt/QtWaiter.h"
#include "support/FakePlatform.h"
#include "support/QuietUpdateView.h"
#include "support/ScriptedDialogs.h"
#include "support/TestData.h"
#include "support/UploadSupport.h"
#include "support/qt/PtyCable.h"

namespace qm740 {
namespace {

LinkTiming WithoutUploadSettleWaits() {
    LinkTiming timing;
    timing.openingLineGapMs = timing.newTerminatorLeadMs = timing.remoteMemorySelectMs = 0;
    timing.remoteMemorySettleMs = timing.courtesySegmentSettleMs = timing.messageMacroLeadMs = 0;
    timing.messageMacroWriteMs = timing.dtmfMemorySettleMs = timing.tollRestrictSettleMs = 0;
    timing.rtcBoardSettleMs = 0;
    return timing;
}

TEST(UploadPtyTest, CompleteUploadThroughTheQtSerialPort) {
    sim::PtyController controller;
    ASSERT_TRUE(controller.Start()) << controller.LastError();
    testing::PtyCable cable(controller);
    ASSERT_TRUE(cable.mapped);
    Configuration config = testing::UploadConfiguration(cable.folder.File("upload.dat"));
    LinkState state;
    SerialLink link = cable.Link();
    UploadEnvironment env{config, state, cable.dialogs, cable.waiter, &link, nullptr, WithoutUploadSettleWaits()};
    ASSERT_EQ(fSendUpdate(true, env), 0);
    EXPECT_FALSE(cable.port.IsOpen());

    std::ifstream golden(TestDataPath("upload_complete_serial.golden"));
    std::vector<std::string> expected;
    for (std::string line; std::getline(golden, line);) expected.push_back(line);
    ASSERT_TRUE(controller.WaitForLines(expected.size(), 5000));
    std::vector<std::string> received;
    for (const sim::TranscriptEntry& entry : controller.Transcript()) received.push_back(entry.line);
    EXPECT_EQ(received, expected);
    EXPECT_EQ(config.Terminator, "C");
}

// The upload's own waiter, which ends the controller's program (its end of
// the cable closes) when the upload first settles for `settleMs`: after the
// controller has answered every line before that wait.
class EndsTheControllerAtASettle : public Waiter {
public:
    EndsTheControllerAtASettle(Waiter& inner, sim::PtyController& controller, int settleMs)
        : inner_(inner), controller_(controller), settleMs_(settleMs) {}
    void Sleep(int milliseconds) override {
        if (milliseconds == settleMs_ && !ended_) {
            ended_ = true;
            controller_.Stop();
        }
        inner_.Sleep(milliseconds);
    }
    void Pump() override { inner_.Pump(); }
    bool WaitForInput(SerialPort& port, int timeoutMs) override { return inner_.WaitForInput(port, timeoutMs); }

private:
    Waiter& inner_;
    sim::PtyController& controller_;
    int settleMs_;
    bool ended_ = false;
};

// The controller's end of the cable goes away mid-upload: the box says what
// the port failed with (the system's EIO for a line whose other end is gone),
// where the program noticed it, and the command it could not send or whose
// reply never came; the upload stops there.
TEST(UploadPtyTest, TheControllerGoingAwayMidUploadIsReportedAsThePortFailed) {
    struct Case {
        const char* name;
        bool endAtSettle;           // the controller's program ends between two commands
        std::optional<sim::Fault> hangUp;  // or it drops the line on this command
        std::string location;
        std::string command;
        std::string lastReceived;
    };
    const Case cases[] = {
        {"between two commands", true, std::nullopt, "SendStr", "1**2221146030", "1*20861"},
        {"while a reply is awaited", false,
         sim::Fault{.pattern = "1**2222122", .kind = sim::FaultKind::HangUp}, "CheckInput: Get InputBuffer",
         "1**2222122", "1**2222122"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::PtyController controller;
        if (c.hangUp) controller.AddFault(*c.hangUp);
        ASSERT_TRUE(controller.Start()) << controller.LastError();
        testing::PtyCable cable(controller);
        ASSERT_TRUE(cable.mapped);
        Configuration config = testing::UploadConfiguration(cable.folder.File("upload.dat"));
        LinkState state;
        LinkTiming timing = WithoutUploadSettleWaits();
        // The settle after each remote base memory; the first follows the
        // line "1*20861".
        timing.remoteMemorySettleMs = 37;
        EndsTheControllerAtASettle waiter(cable.waiter, controller, c.endAtSettle ? 37 : -1);
        SerialLink link = cable.Link(timing);
        UploadEnvironment env{config, state, cable.dialogs, waiter, &link, nullptr, timing};
        cable.dialogs.ExpectMessage(kSystemErrorTitle, MessageAnswer::Ok);
        EXPECT_EQ(fSendUpdate(true, env), 8);
        EXPECT_TRUE(cable.dialogs.AllAnswered());
        ASSERT_EQ(cable.dialogs.Messages().size(), 1u);
        EXPECT_EQ(cable.dialogs.Messages()[0].text,
                  "Error Number = 5\r\nError = Input/output error\r\nLocation = Declarations: " + c.location +
                      "\r\n\r\nSerial port: COM1\r\nCommand: " + c.command +
                      "\r\n\r\nPlease save this information for support assistance");
        EXPECT_EQ(cable.dialogs.Messages()[0].icon, MessageIcon::Critical);
        EXPECT_FALSE(cable.port.IsOpen());
        const auto transcript = controller.Transcript();
        ASSERT_FALSE(transcript.empty());
        EXPECT_EQ(transcript.back().line, c.lastReceived);
    }
}

// Through the real port: a controller answering at its own pace (300 ms a
// line) is busy with the first item and answers it only after its copy has
// come in; the copy's answer follows 200 ms later, while the next item's line
// is awaited. That line is refused, and the refusal is what the user hears:
// the item stays to be sent.
TEST(UploadPtyTest, AnAnswerToAResentCopyNeverAcknowledgesTheNextItem) {
    constexpr int kPaceMs = 300;
    sim::PtyController controller({.replyDelayMs = kPaceMs});
    LinkTiming timing = WithoutUploadSettleWaits();
    // Short, with room for a busy machine: the copy is written about 1 s in,
    // the first line's answer comes 1.1 s in and the copy's 1.3 s in.
    timing.replyFirstResendMs = 1000;
    timing.resendGapMs = 250;
    controller.AddFault({.pattern = "2*1001120", .kind = sim::FaultKind::Late, .times = 1, .delayMs = 1100 - kPaceMs});
    controller.AddFault({.pattern = "1*21311031", .kind = sim::FaultKind::Refuse});
    ASSERT_TRUE(controller.Start()) << controller.LastError();
    testing::PtyCable cable(controller);
    ASSERT_TRUE(cable.mapped);
    Configuration config = testing::UploadConfiguration(cable.folder.File("upload.dat"));
    config.TimeOut[2] = "120";
    config.TimeOutChanged[2] = true;
    config.DSTChanged = true;
    config.MessageMacroChanged[45] = true;
    LinkState state;
    SerialLink link = cable.Link(timing);
    testing::QuietUpdateView view;
    UpdatePresenter presenter(view, config, state, cable.dialogs, cable.waiter, &link, nullptr, timing);
    cable.dialogs.ExpectMessage("QM740 Communications Error", MessageAnswer::Ok);
    cable.dialogs.ExpectMessage("Update Error", MessageAnswer::Ok);
    presenter.Update_Click();
    EXPECT_TRUE(cable.dialogs.AllAnswered());
    ASSERT_EQ(cable.dialogs.Messages().size(), 2u);
    EXPECT_NE(cable.dialogs.Messages()[0].text.find("MVK received a NACK from the QM740"), std::string::npos);
    EXPECT_NE(cable.dialogs.Messages()[0].text.find("The command string send was: 1*21311031\r\n"),
              std::string::npos);
    std::vector<std::string> received;
    for (const sim::TranscriptEntry& entry : controller.Transcript()) received.push_back(entry.line);
    EXPECT_EQ(std::count(received.begin(), received.end(), "2*1001120"), 2) << "the first line was resent once";
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back(), "1*21311031");
    EXPECT_FALSE(config.TimeOutChanged[2]);
    EXPECT_TRUE(config.DSTChanged);
    EXPECT_TRUE(config.MessageMacroChanged[45]);
}

}  // namespace
}  // namespace qm740
