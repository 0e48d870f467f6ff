// The complete upload through the real Qt serial adapter and waiter into the
// simulated controller on a pseudo-terminal: the controller receives exactly
// the golden transcript of the virtual-time test. The settle waits are
// zeroed here; their lengths are checked on the virtual clock.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "controller-sim/PtyController.h"
#include "link/SerialLink.h"
#include "link/UploadDriver.h"
#include "model/Settings.h"
#include "model/SystemError.h"
#include "platform/qt/QtSerialPort.h"
#include "platform/qt/QtWaiter.h"
#include "support/FakePlatform.h"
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

}  // namespace
}  // namespace qm740
