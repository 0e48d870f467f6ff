// Erasing every macro through the real Qt serial port into the simulated
// controller on a pseudo-terminal: what it receives, the boxes, and the
// model emptied only when the first erase command was taken.
#include <gtest/gtest.h>

#include "controller-sim/PtyController.h"
#include "editors/logic/MacroErase.h"
#include "model/SerialDevices.h"
#include "support/DatFileSupport.h"
#include "support/SaveReload.h"
#include "support/qt/PtyCable.h"

namespace qm740 {
namespace {

using K = sim::FaultKind;

// Silence costs little real time; the erase's own waits stay.
LinkTiming ShortReplyWaits() {
    LinkTiming t;
    t.replyFirstResendMs = 2000;
    t.resendGapMs = 250;
    return t;
}

// The whole erase in sending order. The test compares lists exactly, and ThirdResent() takes its
// first three entries from here, so reordering changes that case too.
const std::vector<std::string> kAllEight = {"1*400499D", "1*400699D", "1*2113190", "1*2113090",
                                            "2*2113190", "2*2113090", "3*2113190", "3*2113090"};

// One road through the erase: the faults the controller plays and what must come of them. received
// holds the exact non-empty lines, resends included; emptied picks which of two prepared models
// config must equal afterwards.
struct PtyEraseCase {
    const char* name;
    std::vector<sim::Fault> faults;
    int comPort;  // 7 leads nowhere
    std::vector<const char*> boxes;  // after the first question
    std::vector<std::string> received;
    bool emptied;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const PtyEraseCase& c, std::ostream* os) { *os << c.name; }

class MacroErasePtyTest : public ::testing::TestWithParam<PtyEraseCase> {};

TEST_P(MacroErasePtyTest, ThroughTheRealPort) {
    const PtyEraseCase& c = GetParam();
    sim::PtyController controller;
    ASSERT_TRUE(controller.Start()) << controller.LastError();
    for (const sim::Fault& fault : c.faults) controller.AddFault(fault);
    testing::PtyCable cable(controller, LinkSettings{.ComPort = c.comPort, .SerialDelay = 2});
    ASSERT_TRUE(cable.mapped);
    QtSerialPort keying{SerialDevicesOf(cable.folder)};
    testing::RecordingAudio audio;
    const LinkSeams seams{cable.port, keying, audio, cable.waiter, cable.clock, cable.dialogs};

    testing::DatFileWorld world;
    Configuration config = testing::FullConfiguration(world.Path("site.dat"));
    config.Terminator = "D";
    config.Macro[3] = "5 126";
    config.PortToAllow[9] = "2";
    // Both possible results are built before the erase runs, because EraseAllMacros() is handed
    // config itself and the comparison below needs an untouched copy.
    const Configuration before = config;
    Configuration emptied = config;
    EmptyMacrosAfterErase(emptied);

    cable.dialogs.ExpectMessage("ERASING ALL MACROS and PORT RESTRICTIONS", MessageAnswer::Yes);
    for (const char* box : c.boxes) cable.dialogs.ExpectMessage(box, MessageAnswer::Ok);
    const MacroEraseOutcome outcome = EraseAllMacros(seams, cable.settings, config, {}, ShortReplyWaits());
    EXPECT_TRUE(cable.dialogs.AllAnswered()) << cable.dialogs.Pending() << " box(es) never shown";
    EXPECT_EQ(ModelEmptied(outcome), c.emptied);
    EXPECT_FALSE(cable.port.IsOpen());

    // The bytes cross a pseudo-terminal, so the last line may still be under way when the erase
    // returns; wait up to 2 s for the expected count before reading the transcript.
    ASSERT_TRUE(controller.WaitForLines(c.received.size(), 2000));
    std::vector<std::string> received;
    for (const sim::TranscriptEntry& entry : controller.Transcript())
        if (!entry.line.empty()) received.push_back(entry.line);
    EXPECT_EQ(received, c.received);
    EXPECT_TRUE(config == (c.emptied ? emptied : before)) << testing::ValueDifferences(config, emptied);
    if (c.emptied) {
        ASSERT_NO_FATAL_FAILURE(testing::ExpectSameAfterSaveAndReload(config, world));
    }
}

// ThirdSilent passes 0 for times and expects all four sends of its line to go unanswered; the
// default of 1 is for a single strike.
sim::Fault On(const std::string& line, K kind, int times = 1) {
    return {.pattern = line, .kind = kind, .times = times};
}

// Three commands, then the third again for each of three resends: six lines in all, and the fourth
// command is never sent.
std::vector<std::string> ThirdResent() {
    std::vector<std::string> lines(kAllEight.begin(), kAllEight.begin() + 3);
    for (int resend = 0; resend < 3; ++resend) lines.push_back(kAllEight[2]);
    return lines;
}

// A refusal of the first command ends the erase with no resend and the model kept. Silence at the
// third raises the same error box, but the first was taken by then, so the model is emptied. The
// case name becomes part of the test name and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Roads, MacroErasePtyTest,
    ::testing::Values(
        PtyEraseCase{"AllAccepted", {}, 1, {"Erase All Macros", "MACROS ERASED"}, kAllEight, true},
        PtyEraseCase{"FirstRefused", {On("1*400499D", K::Refuse)}, 1, {"QM740 Communications Error"},
                     {"1*400499D"}, false},
        PtyEraseCase{"ThirdSilent", {On("1*2113190", K::Silent, 0)}, 1,
                     {"QM740 Communications Error", "MACROS ERASED"}, ThirdResent(), true},
        PtyEraseCase{"NoPort", {}, 7, {"Serial Port Error", "MACRO ERASE FAILURE"}, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm740
