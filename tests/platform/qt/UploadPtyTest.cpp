// The complete upload through the real Qt serial adapter and waiter into the
// simulated controller on a pseudo-terminal: the controller receives exactly
// the golden transcript of the virtual-time test. The settle waits are
// zeroed here; their lengths are checked on the virtual clock.
#include <gtest/gtest.h>

#include <fstream>

#include "controller-sim/PtyController.h"
#include "link/SerialLink.h"
#include "link/UploadDriver.h"
#include "model/Settings.h"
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

}  // namespace
}  // namespace qm740
