// The upload over the cable into the simulated controller, on virtual time:
// the complete upload against its golden transcript, its waits and gaps, the
// RTC board's replies, the selective upload, and every way it can stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "link/CommandSenders.h"
#include "link/UpdatePresenter.h"
#include "model/DatKeys.h"
#include "model/Settings.h"
#include "support/PythonConfigParser.h"
#include "support/QuietUpdateView.h"
#include "support/TestData.h"
#include "support/UploadSupport.h"

namespace qm740 {
namespace {

using testing::FlagEverything;
using testing::SerialUploadWorld;

std::string SerialGoldenPath() { return TestDataPath("upload_complete_serial.golden"); }

std::vector<std::string> ReadSerialLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(UploadSerialTest, CompleteUploadMatchesTheGoldenTranscript) {
    SerialUploadWorld world;
    FlagEverything(world.config);
    ASSERT_EQ(world.Upload(true), 0);

    const std::vector<std::string> received = world.Received();
    if (std::getenv("QM740_WRITE_GOLDEN") != nullptr) {
        std::ofstream out(SerialGoldenPath(), std::ios::binary);
        for (const std::string& line : received) out << line << "\n";
    }
    EXPECT_EQ(received, ReadSerialLines(SerialGoldenPath()));
    EXPECT_EQ(std::count_if(received.begin(), received.end(), [](const std::string& l) { return !l.empty(); }), 1252);
    EXPECT_EQ(world.steps, 1098);
    EXPECT_FALSE(world.port.IsOpen());

    // Everything sent is no longer flagged; the clock correction is not
    // sent to a controller with the RTC option, so it stays flagged.
    for (const DatKeyGroup& group : DatKeyGroups())
        for (std::size_t i = 1; i <= group.Count(world.config); ++i)
            for (const DatKey& key : group.keys)
                if (key.changed != nullptr && key.changed(world.config, i) && key.name != "ClockCorrection")
                    ADD_FAILURE() << DatKeyName(key, i);
    EXPECT_TRUE(world.config.ClockCorrectionChanged);

    // The new codes are in force and recorded, the waiting ones empty.
    EXPECT_EQ(world.config.Terminator, "C");
    EXPECT_EQ(world.config.Lock, "*");
    EXPECT_EQ(world.config.CurrentPortUnlock[2], "9876");
    EXPECT_TRUE(world.config.NewPortUnlock[2].empty());
    const auto ini = testing::ReadWithConfigParser(world.config.DatFileName);
    ASSERT_TRUE(ini.has_value());
    auto value = [&](const char* key) { return ini->at({"Unlock", key}); };
    EXPECT_EQ(value("terminator"), "C");
    EXPECT_EQ(value("newterminator"), "");
    EXPECT_EQ(value("lock"), "*");
    EXPECT_EQ(value("newlock"), "");
    EXPECT_EQ(value("currentportunlock(1)"), "12468");
    EXPECT_EQ(value("currentportunlock(2)"), "9876");
    EXPECT_EQ(value("newportunlock(2)"), "");
}

TEST(UploadSerialTest, TakesExactlyTheDemandedWaits) {
    SerialUploadWorld world;
    ASSERT_EQ(world.Upload(true), 0);
    // SerialDelay 0 and a controller that answers at once: nothing but the
    // settle waits the controller asks for.
    EXPECT_EQ(world.clock.MonotonicMs(), 82850);

    const auto& transcript = world.port.Controller().Transcript();
    auto starts = [](const std::string& line, const char* prefix) { return line.rfind(prefix, 0) == 0; };
    int checked = 0;
    for (std::size_t n = 1; n + 1 < transcript.size(); ++n) {
        const double before = transcript[n].AtMs() - transcript[n - 1].AtMs();
        const double after = transcript[n + 1].AtMs() - transcript[n].AtMs();
        const std::string& line = transcript[n].line;
        double gap = -1, least = 0;
        if (starts(line, "1*2105")) gap = after, least = 1100;
        if (starts(line, "1*2103")) gap = before, least = 150;
        if (starts(line, "1*2056")) gap = after, least = 100;
        if (starts(line, "1*31") || starts(line, "1*32") || starts(line, "1*33") || starts(line, "1*34"))
            gap = after, least = 50;
        if (gap < 0) continue;
        EXPECT_GE(gap, least) << line;
        ++checked;
    }
    EXPECT_EQ(checked, 50 + 70 + 100 + 40);
}

TEST(UploadSerialTest, RtcBoardAnswersItsItemsAndEachTakesItsSettleWait) {
    sim::ControllerConfig controller;
    controller.rtcVersion = "5.1";
    SerialUploadWorld world(controller);
    world.state.RTCVersionReply = "5.1";
    ASSERT_EQ(world.Upload(true), 0);
    int boardReplies = 0;
    for (const sim::TranscriptEntry& entry : world.port.Controller().Transcript())
        if (entry.reply.rfind("G", 0) == 0) ++boardReplies;
    EXPECT_EQ(boardReplies, 180);
    EXPECT_EQ(world.clock.MonotonicMs(), 82850 + 18000);
}

TEST(UploadSerialTest, SelectiveUploadWithoutFlagsSendsOnlyTheOpening) {
    SerialUploadWorld world;
    world.config.DVRWriteEnabled = true;
    // Access codes wait, but only a complete upload sends them.
    world.config.NewLockChanged = world.config.NewTerminatorChanged = true;
    const std::string before = testing::ReadFileBytes(world.config.DatFileName);
    EXPECT_EQ(world.Upload(false), 0);
    // The port's opening CR and the upload's two.
    EXPECT_EQ(world.Received(), std::vector<std::string>(3, ""));
    EXPECT_TRUE(world.config.NewLockChanged);
    EXPECT_EQ(testing::ReadFileBytes(world.config.DatFileName), before);
    // Every step but those of the message macros; the DVR tables' two too.
    EXPECT_EQ(world.steps, 1100 - 70);
    EXPECT_FALSE(world.port.IsOpen());
}

TEST(UploadSerialTest, SelectiveUploadSendsOnlyFlaggedItems) {
    SerialUploadWorld world;
    world.config.TimeOut[2] = "120";
    world.config.TimeOutChanged[2] = true;
    world.config.MessageMacroChanged[45] = true;
    world.config.DSTChanged = true;
    EXPECT_EQ(world.Upload(false), 0);
    EXPECT_EQ(world.Received(), (std::vector<std::string>{"", "", "", "2*1001120", "1*21311031", "1*21310112",
                                                         "1*2132102", "1*2132202", "1*210345122157"}));
    EXPECT_FALSE(world.config.TimeOutChanged[2] || world.config.MessageMacroChanged[45] || world.config.DSTChanged);
    EXPECT_EQ(world.steps, 1098 - 70 + 1);
}

// A controller busy with the first item answers it only once its resent copy
// has come in, and the copy at its usual pace after that: the copy's answer
// arrives while the next item's command is awaited, and must not count for
// it. What the controller refuses stays to be sent; an upload it takes in
// full is done.
TEST(UploadSerialTest, AnAnswerToAResentCopyNeverCountsForTheNextItem) {
    struct Case {
        const char* name;
        bool nextRefused;
        std::vector<std::string> boxes;
        bool macroAndDaylightKept;
    };
    const Case cases[] = {
        {"the next item refused", true, {"QM740 Communications Error", "Update Error"}, true},
        {"every later item taken", false, {"Selective Update"}, false},
    };
    constexpr int kPaceMs = 150;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SerialUploadWorld world({.replyDelayMs = kPaceMs});
        world.config.TimeOut[2] = "120";
        world.config.TimeOutChanged[2] = true;
        world.config.MessageMacroChanged[45] = true;
        world.config.DSTChanged = true;
        // The first item's line is answered a millisecond after its copy
        // (9 s in), the copy kPaceMs after its own receipt.
        const LinkTiming timing;
        world.port.Controller().AddFault({.pattern = "2*1001120",
                                          .kind = sim::FaultKind::Late,
                                          .times = 1,
                                          .delayMs = timing.replyFirstResendMs + 1 - kPaceMs});
        if (c.nextRefused)
            world.port.Controller().AddFault({.pattern = "1*21311031", .kind = sim::FaultKind::Refuse});
        for (const std::string& title : c.boxes) world.dialogs.ExpectMessage(title, MessageAnswer::Ok);
        testing::QuietUpdateView view;
        UpdatePresenter presenter(view, world.config, world.state, world.dialogs, world.clock, &world.link, nullptr);
        presenter.Update_Click();
        EXPECT_TRUE(world.dialogs.AllAnswered());
        EXPECT_EQ(world.dialogs.Messages().size(), c.boxes.size());
        const auto received = world.Received();
        EXPECT_EQ(std::count(received.begin(), received.end(), "2*1001120"), 2);
        if (c.nextRefused) {
            // The upload stops at the refused line, and its box names it.
            ASSERT_FALSE(received.empty());
            EXPECT_EQ(received.back(), "1*21311031");
            ASSERT_FALSE(world.dialogs.Messages().empty());
            EXPECT_NE(world.dialogs.Messages()[0].text.find("The command string send was: 1*21311031\r\n"),
                      std::string::npos);
        }
        EXPECT_FALSE(world.config.TimeOutChanged[2]);
        EXPECT_EQ(world.config.MessageMacroChanged[45], c.macroAndDaylightKept);
        EXPECT_EQ(world.config.DSTChanged, c.macroAndDaylightKept);
    }
}

// How a stop shows: the box, what the controller received last, the flags
// kept and cleared.
struct StopCase {
    const char* name;
    void (*arrange)(SerialUploadWorld&);
    const char* box;          // title of the box shown
    const char* lastLine;     // the last line the controller received
    bool (*failedKept)(const Configuration&);   // the failed item's flag
    bool (*earlierCleared)(const Configuration&);
    bool (*laterKept)(const Configuration&);
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class UploadSerialStopTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(UploadSerialStopTest, StopsThereAndKeepsWhatWasNotSent) {
    const StopCase& c = GetParam();
    SerialUploadWorld world;
    FlagEverything(world.config);
    c.arrange(world);
    if (c.box[0] != '\0') world.dialogs.ExpectMessage(c.box, MessageAnswer::Ok);
    const std::string unlockBefore = testing::ReadFileBytes(world.config.DatFileName);

    EXPECT_EQ(world.Upload(false), 8);
    EXPECT_TRUE(world.dialogs.AllAnswered());
    ASSERT_FALSE(world.Received().empty());
    EXPECT_EQ(world.Received().back(), c.lastLine);
    EXPECT_TRUE(c.failedKept(world.config));
    EXPECT_TRUE(c.earlierCleared(world.config));
    EXPECT_TRUE(c.laterKept(world.config));
    EXPECT_FALSE(world.port.IsOpen());
    EXPECT_FALSE(world.state.UpdateInterrupted);
    // A selective upload never touches the access codes.
    EXPECT_EQ(testing::ReadFileBytes(world.config.DatFileName), unlockBefore);
    EXPECT_TRUE(world.config.NewTerminatorChanged);
}

sim::Fault FaultAt(std::string line, sim::FaultKind kind) {
    sim::Fault fault;
    fault.pattern = std::move(line);
    fault.kind = kind;
    fault.times = 0;
    return fault;
}

INSTANTIATE_TEST_SUITE_P(
    Stops, UploadSerialStopTest,
    ::testing::Values(
        StopCase{"RefusalAtHangTimer1OfPort2",
                 [](SerialUploadWorld& w) { w.port.Controller().AddFault(FaultAt("2*1000112", sim::FaultKind::Refuse)); },
                 "QM740 Communications Error", "2*1000112",
                 [](const Configuration& c) { return c.HangTime1Changed[2]; },
                 [](const Configuration& c) { return !c.AnnounceTimeChanged[1]; },
                 [](const Configuration& c) { return c.HangTime2Changed[2] && c.AnnounceTimeChanged[3]; }},
        StopCase{"SilenceAtAGeneralTimersMacroLine",
                 [](SerialUploadWorld& w) { w.port.Controller().AddFault(FaultAt("1*2092323", sim::FaultKind::Silent)); },
                 "QM740 Communications Error", "1*2092323",
                 [](const Configuration& c) { return c.GeneralTimerChanged[3]; },
                 [](const Configuration& c) { return !c.GeneralTimerChanged[2]; },
                 [](const Configuration& c) { return c.FanTimeChanged && c.GeneralTimerChanged[4]; }},
        StopCase{"SilenceAtTheFirstDaylightSavingHoursLine",
                 [](SerialUploadWorld& w) { w.port.Controller().AddFault(FaultAt("1*2132102", sim::FaultKind::Silent)); },
                 "QM740 Communications Error", "1*2132102",
                 [](const Configuration& c) { return c.DSTChanged; },
                 [](const Configuration& c) { return !c.SetpointChanged[40]; },
                 [](const Configuration& c) { return c.SayYearChanged; }},
        StopCase{"RtcDetectedAtTheClockCorrection",
                 [](SerialUploadWorld& w) {
                     w.config.HasRTC = false;
                     w.config.ClockCorrection = "A5";
                     w.port.Controller().Config().rtcFitted = true;
                 },
                 "RTC Detected", "1*5105A5",
                 // The model is never changed behind the user's back.
                 [](const Configuration& c) { return c.ClockCorrectionChanged && c.ClockCorrection == "A5"; },
                 [](const Configuration& c) { return !c.SayHourChanged; },
                 [](const Configuration& c) { return c.MeterChanged[1]; }},
        StopCase{"InterruptDuringAnItem",
                 [](SerialUploadWorld& w) {
                     // Its reply comes late, so the wait lets the click in.
                     sim::Fault late = FaultAt("1*101482", sim::FaultKind::Late);
                     late.delayMs = 20;
                     w.port.Controller().AddFault(late);
                     w.clock.onPump = [&w] {
                         const auto& t = w.port.Controller().Transcript();
                         if (!t.empty() && t.back().line == "1*101482") w.state.UpdateInterrupted = true;
                     };
                 },
                 "", "1*101482", [](const Configuration& c) { return c.AuxTimeChanged[3]; },
                 [](const Configuration& c) { return !c.AuxTimeChanged[2]; },
                 [](const Configuration& c) { return c.GeneralTimerChanged[1]; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UploadSerialTest, HangUpStopsAtThatLine) {
    sim::ControllerConfig controller;
    controller.hangUpAfterLines = 40;
    SerialUploadWorld world(controller);
    FlagEverything(world.config);
    world.dialogs.ExpectMessage("***** MVK SYSTEM ERROR *****", MessageAnswer::Ok);
    EXPECT_EQ(world.Upload(false), 8);
    // 40 command lines answered, the 41st met the hang-up; nothing after it.
    const auto received = world.Received();
    EXPECT_EQ(std::count_if(received.begin(), received.end(), [](const std::string& l) { return !l.empty(); }), 41);
    EXPECT_TRUE(world.config.RemoteMemoryChanged[11]);
    EXPECT_FALSE(world.config.RemoteMemoryChanged[10]);
    EXPECT_FALSE(world.port.IsOpen());
}

TEST(UploadSerialTest, ALineBreakInAValueNeverReachesTheLine) {
    SerialUploadWorld world;
    FlagEverything(world.config);
    world.config.TimeOut[1] = "12\r1*0*137128";
    world.dialogs.ExpectMessage("***** MVK SYSTEM ERROR *****", MessageAnswer::Ok, "fSendUpdate");
    EXPECT_EQ(world.Upload(false), 8);
    for (const std::string& line : world.Received()) EXPECT_EQ(line.find("137128"), std::string::npos);
    // Port 1's hang timers went; its time-out is the item that failed.
    EXPECT_EQ(world.Received().back(), "1*10003NONE");
    EXPECT_TRUE(world.config.TimeOutChanged[1]);
}

TEST(UploadSerialTest, ClockSetFromTheVirtualClock) {
    SerialUploadWorld world;
    world.clock.now = LocalDateTime{2024, 3, 7, 14, 5, 9, 4};
    ASSERT_TRUE(world.link.OpenSerialPort());
    EXPECT_EQ(SendClockSet(world.link, world.clock, world.clock), LinkResult::Accepted);
    const auto& transcript = world.port.Controller().Transcript();
    ASSERT_EQ(transcript.size(), 3u);
    EXPECT_EQ(transcript[1].line, "1*5101030724");
    EXPECT_EQ(transcript[2].line, "1*5100140509");
    EXPECT_GE(transcript[2].AtMs() - transcript[1].AtMs(), 500);
    EXPECT_FALSE(world.port.IsOpen());
}

TEST(UploadSerialTest, ControllerResetIsWrittenAndNeverAwaited) {
    SerialUploadWorld world;
    EXPECT_EQ(SendControllerReset(world.link, world.clock), LinkResult::Accepted);
    EXPECT_EQ(world.Received(), (std::vector<std::string>{"", "1*0*137128", "0*137128"}));
    const auto& transcript = world.port.Controller().Transcript();
    EXPECT_GE(transcript[2].AtMs() - transcript[1].AtMs(), 100);
    EXPECT_FALSE(world.port.IsOpen());
}

}  // namespace
}  // namespace qm740
