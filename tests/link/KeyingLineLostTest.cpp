// The keying port's device goes away during a play, on the roads on the air
// that are not run through the real port elsewhere: access codes, erase
// macros, DVR recording and the reset after a complete upload. The port
// stays open as a real one does until something asks the device. Each road
// runs twice on the virtual clock, once losing its line during play N and
// once with play N failing at the sound card: the boxes, what played after
// and the model must be the same. And a device that refuses the keying line
// itself keys nothing.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "editors/logic/MacroErase.h"
#include "link/DtmfLink.h"
#include "link/DvrRecording.h"
#include "link/UpdatePresenter.h"
#include "support/AccessCodeSupport.h"
#include "support/DatFileSupport.h"
#include "support/QuietUpdateView.h"
#include "support/UploadSupport.h"

namespace qm740::testing {
namespace {

const std::string kLineWentAway = "went away while MVK played DTMF tones";

enum class PlayLoss { LineGoesAway, SoundFails };

// Counts every play, tones and sound files alike, and fails play N the
// chosen way: the keying port's device goes away, or the sound card fails.
class LosingAudio : public RecordingAudio {
public:
    LosingAudio(PlayLoss loss, int failingPlay, SimSerialPort& keying)
        : loss_(loss), failingPlay_(failingPlay), keying_(keying) {
        whilePlaying = [this] { Count(); };
    }
    bool PlayWavFile(const std::string& path) override {
        files.push_back(path);
        Count();
        return result;
    }
    int plays = 0;
    int PlaysAfterTheLoss() const { return failingPlay_ > 0 ? plays - failingPlay_ : 0; }

private:
    void Count() {
        result = true;
        if (++plays != failingPlay_) return;
        if (loss_ == PlayLoss::LineGoesAway) {
            keying_.Unplug();
        } else {
            result = false;
        }
    }
    PlayLoss loss_;
    int failingPlay_;
    SimSerialPort& keying_;
};

// Yes to every question, Ok to every box; titles and texts kept in order.
class YesDialogs : public ScriptedDialogs {
public:
    MessageAnswer Message(const MessageBoxRequest& request) override {
        shown.push_back(request);
        return request.buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Yes;
    }
    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (const auto& box : shown) titles.push_back(box.title);
        return titles;
    }
    std::vector<MessageBoxRequest> shown;
};

struct RoadRun {
    std::vector<MessageBoxRequest> boxes;
    int plays = 0;
    int playsAfter = 0;
    bool keyedAtTheEnd = false;
    Configuration model;
};

// The air's surroundings of one run: keying on COM2 by DTR, 300 ms key-up.
struct AirBench {
    AirBench(PlayLoss loss, int failingPlay) : audio(loss, failingPlay, keying) {}
    VirtualClock clock;
    YesDialogs dialogs;
    SimSerialPort cable{clock};
    SimSerialPort keying{clock};
    LosingAudio audio;
    LinkSettings settings{.DTMFToneDelay = 0, .TxTemp = 300, .WhichSend = 1, .ComPort = 0, .DTMFComPort = 2};
    LinkSeams Seams() { return {cable, keying, audio, clock, clock, dialogs}; }
    RoadRun Result(Configuration model) {
        return {dialogs.shown, audio.plays, audio.PlaysAfterTheLoss(), keying.IsOpen(), std::move(model)};
    }
};

RoadRun AccessCodesRun(PlayLoss loss, int failingPlay) {
    AccessCodeWorld world(true);
    LosingAudio audio(loss, failingPlay, world.keying);
    world.sound = &audio;
    world.codes.NewPortUnlockSet_Change(2, "9876");
    world.codes.NewLockSet_Change("*");
    world.dialogs.ExpectMessage("UPDATE CONTROLLER", MessageAnswer::Yes);
    world.dialogs.ExpectMessage("DTMF Error", MessageAnswer::Ok);
    world.codes.cmdSend_Click();
    EXPECT_TRUE(world.dialogs.AllAnswered());
    std::vector<MessageBoxRequest> boxes;
    for (const auto& shown : world.dialogs.Messages())
        boxes.push_back({shown.text, shown.title, shown.buttons, shown.icon, std::nullopt});
    return {boxes, audio.plays, audio.PlaysAfterTheLoss(), world.keying.IsOpen(), world.config};
}

RoadRun EraseMacrosRun(PlayLoss loss, int failingPlay) {
    AirBench bench(loss, failingPlay);
    DatFileWorld files;
    Configuration config = FullConfiguration(files.Path("site.dat"));
    config.CurrentPortUnlock[1] = "123";
    config.Lock = "#";
    config.Terminator = "C";
    EraseAllMacros(bench.Seams(), bench.settings, config);
    return bench.Result(config);
}

RoadRun DvrRun(PlayLoss loss, int failingPlay) {
    AirBench bench(loss, failingPlay);
    Configuration codes;
    codes.CurrentPortUnlock[1] = "123";
    codes.Lock = "0C";
    codes.Terminator = "A";
    const DvrOutcome outcome = RecordDvrTrack(bench.Seams(), bench.settings, codes, 5, "/sounds/greeting.wav");
    EXPECT_NE(outcome, DvrOutcome::Recorded);
    return bench.Result(codes);
}

// A complete upload whose play N fails; 0: none does.
RoadRun CompleteUploadRun(PlayLoss loss, int failingPlay) {
    AirBench bench(loss, failingPlay);
    TempFolder folder;
    Configuration config = UploadConfiguration(folder.File("upload.dat"));
    LinkState state;
    DtmfLink link(bench.keying, bench.audio, bench.clock, bench.dialogs, bench.settings, config);
    QuietUpdateView view;
    UpdatePresenter presenter(view, config, state, bench.dialogs, bench.clock, nullptr, &link);
    presenter.Complete_Click();
    return bench.Result(config);
}

struct LossCase {
    const char* name;
    RoadRun (*run)(PlayLoss, int);
    int failingPlay;  // 0: the last play of an untouched run
};

const LossCase kLosses[] = {
    {"AccessCodesPortTwosCode", AccessCodesRun, 2},
    {"AccessCodesLock", AccessCodesRun, 5},
    {"EraseMacrosFirstErase", EraseMacrosRun, 1},
    {"EraseMacrosSecondErase", EraseMacrosRun, 2},
    {"DvrRecordCommand", DvrRun, 2},
    {"CompleteUploadsReset", CompleteUploadRun, 0},
};

class KeyingLineLostOnTheAir : public ::testing::TestWithParam<LossCase> {};

TEST_P(KeyingLineLostOnTheAir, IsAFailedPlayAndNothingFollows) {
    const LossCase& road = GetParam();
    const int failingPlay = road.failingPlay > 0 ? road.failingPlay : road.run(PlayLoss::SoundFails, -1).plays;
    const RoadRun lost = road.run(PlayLoss::LineGoesAway, failingPlay);
    const RoadRun reference = road.run(PlayLoss::SoundFails, failingPlay);

    ASSERT_EQ(lost.plays, failingPlay) << "plays went on after the keying line went away";
    EXPECT_EQ(lost.playsAfter, 0);
    EXPECT_FALSE(lost.keyedAtTheEnd);
    ASSERT_EQ(lost.boxes.size(), reference.boxes.size());
    for (std::size_t i = 0; i < lost.boxes.size(); ++i) {
        EXPECT_EQ(lost.boxes[i].title, reference.boxes[i].title) << "box " << i;
        if (lost.boxes[i].title != "DTMF Error") continue;
        EXPECT_NE(lost.boxes[i].text.find("COM2 " + kLineWentAway), std::string::npos) << lost.boxes[i].text;
        EXPECT_NE(lost.boxes[i].text.find(std::strerror(EIO)), std::string::npos) << lost.boxes[i].text;
    }
    // Each run has a folder of its own.
    Configuration expected = reference.model;
    expected.DatFileName = lost.model.DatFileName;
    EXPECT_TRUE(lost.model == expected) << "the model differs from a failed sound's";
}

INSTANTIATE_TEST_SUITE_P(Roads, KeyingLineLostOnTheAir, ::testing::ValuesIn(kLosses),
                         [](const ::testing::TestParamInfo<LossCase>& info) { return std::string(info.param.name); });

// The line goes away while the DVR's sound file plays: the recording failed
// on the air, not for want of a file, and the lock does not play un-keyed.
TEST(KeyingLineLostOnTheAirDvr, DuringTheFileTheRecordingFailsAndNothingPlaysAfter) {
    const RoadRun lost = DvrRun(PlayLoss::LineGoesAway, 3);
    EXPECT_EQ(lost.plays, 3);
    ASSERT_EQ(lost.boxes.size(), 1u);
    EXPECT_EQ(lost.boxes[0].title, "DTMF Error");
    EXPECT_NE(lost.boxes[0].text.find(kLineWentAway), std::string::npos);
    EXPECT_FALSE(lost.keyedAtTheEnd);
}

// A device that refuses the keying line as the transmitter is keyed: the
// keying fails with a box naming the port and the system's reason, and no
// tone plays, on the air or in the room.
TEST(KeyingLineRefused, AtTheKeyingNothingPlaysAndTheBoxGivesTheReason) {
    AirBench bench(PlayLoss::SoundFails, 0);
    bench.keying.refuseLinesWith = ENODEV;
    Configuration codes;
    codes.Terminator = "D";
    DtmfLink link(bench.keying, bench.audio, bench.clock, bench.dialogs, bench.settings, codes);
    EXPECT_FALSE(link.KeyAndWaitKeyUp());
    EXPECT_FALSE(link.Keyed());
    EXPECT_EQ(bench.clock.SleptMs(), 0) << "the key-up delay ran for a transmitter never keyed";
    ASSERT_EQ(bench.dialogs.shown.size(), 1u);
    const MessageBoxRequest& box = bench.dialogs.shown[0];
    EXPECT_EQ(box.title, "Com Port for PTT Port Error");
    EXPECT_NE(box.text.find("COM2 could not key the transmitter"), std::string::npos) << box.text;
    EXPECT_NE(box.text.find(std::strerror(ENODEV)), std::string::npos) << box.text;
    EXPECT_NE(box.text.find("(error " + std::to_string(ENODEV) + ")"), std::string::npos) << box.text;
    EXPECT_EQ(bench.audio.plays, 0);
    EXPECT_TRUE(bench.keying.EndsWithTheLinesClearedThenClosed());
}

}  // namespace
}  // namespace qm740::testing
