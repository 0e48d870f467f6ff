// The transmitter's keying port, the real Qt serial port on a
// pseudo-terminal, loses its device during a play (the other end closes, as
// a USB adapter pulled out hangs its line up). That play went out un-keyed:
// on every road on the air it counts as not played, the operation stops as
// after a sound that failed to play, and nothing keys or plays after it.
// Each road is run twice on the virtual clock: once with the line going away
// during a play, once with the sound card failing that same play; the boxes
// before the failure, what played and the model afterwards must be the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/ClockSetting.h"
#include "link/LinkFailure.h"
#include "link/UpdatePresenter.h"
#include "model/DatKeys.h"
#include "model/SerialDevices.h"
#include "model/Settings.h"
#include "platform/qt/QtSerialPort.h"
#include "shell/core/ManualSend.h"
#include "shell/core/TouchTonePad.h"
#include "support/FakePlatform.h"
#include "support/QuietUpdateView.h"
#include "support/UploadSupport.h"
#include "support/VirtualClock.h"
#include "support/qt/PtyEnd.h"

namespace qm740 {
namespace {

using testing::FlagEverything;
using testing::PtyEnd;
using testing::RecordingAudio;
using testing::TempFolder;
using testing::VirtualClock;

constexpr int kKeyingCom = 2;

// Answers every box at once, Yes to a question, and keeps their titles and
// texts in order.
class AnsweringDialogs : public Dialogs {
public:
    MessageAnswer Message(const MessageBoxRequest& request) override {
        shown.push_back(request);
        return request.buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Yes;
    }
    std::optional<std::string> Input(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> OpenFileName(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> SaveFileName(const FileDialogRequest&) override { return std::nullopt; }
    void Beep() override {}

    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (const auto& box : shown) titles.push_back(box.title);
        return titles;
    }
    std::vector<MessageBoxRequest> shown;
};

enum class Loss {
    LineGoesAway,  // the keying port's device goes away during play N
    SoundFails,    // play N fails at the sound card: the reference
};

// One operation on the air, the keying line on a pseudo-terminal mapped to
// COM2. `failingPlay` (1-based) is the play that loses its line or fails;
// whatever is pressed during it (`duringFailingPlay`) runs first.
struct AirRoad {
    AirRoad(Loss loss, int failingPlay) : loss(loss), failingPlay(failingPlay) {
        settings.ComPort = 0;
        settings.DTMFComPort = kKeyingCom;
        settings.WhichSend = 1;
        settings.TxTemp = 300;
        audio.whilePlaying = [this] {
            ++plays;
            audio.result = true;
            if (plays != this->failingPlay) return;
            if (duringFailingPlay) duringFailingPlay();
            if (this->loss == Loss::LineGoesAway) {
                device.HangUp();
            } else {
                audio.result = false;
            }
        };
    }
    LinkSeams Seams() { return {cable, keying, audio, clock, clock, boxes}; }
    int PlaysAfterTheFailure() const { return plays - failingPlay; }

    Loss loss;
    int failingPlay;
    int plays = 0;
    std::function<void()> duringFailingPlay;
    PtyEnd device;
    TempFolder folder;
    bool mapped = static_cast<bool>(WriteSetting("Ports", "COM" + std::to_string(kKeyingCom),
                                                 std::string_view(device.SlaveName()), folder.File("mvk.ini")));
    QtSerialPort keying{SerialDevicesOf(folder)};
    QtSerialPort cable{SerialDevicesOf(folder)};
    VirtualClock clock;
    RecordingAudio audio;
    AnsweringDialogs boxes;
    LinkSettings settings;
};

bool AnyItemFlagged(Configuration& config) {
    for (const DatKeyGroup& group : DatKeyGroups())
        for (std::size_t i = 1; i <= group.Count(config); ++i)
            for (const DatKey& key : group.keys)
                if (key.changed != nullptr && key.changed(config, i)) return true;
    return false;
}

const std::string kLostLineText = "went away while MVK played DTMF tones";

// What a road left behind, to compare the two losses by.
struct Outcome {
    std::vector<std::string> titles;
    int playsAfter = 0;
    bool keyedAtTheEnd = false;
    bool succeeded = false;
    std::optional<Configuration> model;
    std::string display;
};

struct RoadCase {
    const char* name;
    int failingPlay;
    Outcome (*run)(AirRoad& road);
};

Outcome RunUpload(AirRoad& road, bool complete) {
    Configuration config = testing::UploadConfiguration(road.folder.File("upload.dat"));
    FlagEverything(config);
    LinkState state;
    DtmfLink link(road.keying, road.audio, road.clock, road.boxes, road.settings, config);
    testing::QuietUpdateView view;
    UpdatePresenter presenter(view, config, state, road.boxes, road.clock, nullptr, &link);
    if (complete) {
        presenter.Complete_Click();
    } else {
        presenter.Update_Click();
    }
    return {road.boxes.Titles(), road.PlaysAfterTheFailure(), link.Keyed(), false, config, {}};
}

Outcome SelectiveUpload(AirRoad& road) { return RunUpload(road, false); }
Outcome CompleteUpload(AirRoad& road) { return RunUpload(road, true); }

Outcome ManualCommand(AirRoad& road) {
    Configuration codes;
    codes.Lock = "999";
    const bool sent = SendManualCommand(road.Seams(), road.settings, codes, "4567");
    return {road.boxes.Titles(), road.PlaysAfterTheFailure(), road.keying.IsOpen(), sent, {}, {}};
}

Outcome SetClock(AirRoad& road) {
    Configuration codes = testing::UploadConfiguration(road.folder.File("clock.dat"));
    const bool set = ClockSet(road.Seams(), road.settings, codes, true, {});
    return {road.boxes.Titles(), road.PlaysAfterTheFailure(), road.keying.IsOpen(), set, {}, {}};
}

// Tx keys; "1" plays and loses its line while "2" and "3" are pressed.
Outcome PadAfterTx(AirRoad& road) {
    Configuration codes;
    TouchTonePad pad(road.Seams(), road.settings, codes);
    road.duringFailingPlay = [&pad] {
        pad.PressButton(2);
        pad.PressButton(3);
    };
    pad.Tx();
    pad.PressButton(1);
    return {road.boxes.Titles(), road.PlaysAfterTheFailure(), pad.Keyed(), false, {}, pad.Display()};
}

const RoadCase kRoads[] = {
    {"SelectiveUploadThirdPlay", 3, SelectiveUpload},
    {"SelectiveUploadFirstPlay", 1, SelectiveUpload},
    {"CompleteUploadThirdPlay", 3, CompleteUpload},
    {"ManualCommand", 1, ManualCommand},
    {"ManualCommandsLock", 2, ManualCommand},
    {"SetClock", 1, SetClock},
    {"PadAfterTx", 1, PadAfterTx},
};

class KeyingLineLostDuringAPlay : public ::testing::TestWithParam<RoadCase> {};

TEST_P(KeyingLineLostDuringAPlay, IsAFailedPlayAndNothingFollowsOnTheAir) {
    const RoadCase& road = GetParam();
    AirRoad lost(Loss::LineGoesAway, road.failingPlay);
    ASSERT_FALSE(lost.device.SlaveName().empty());
    ASSERT_TRUE(lost.mapped);
    AirRoad reference(Loss::SoundFails, road.failingPlay);
    ASSERT_TRUE(reference.mapped);

    Outcome got = road.run(lost);
    const Outcome expected = road.run(reference);

    ASSERT_EQ(lost.plays, road.failingPlay) << "the road never reached the play that was to fail";
    EXPECT_EQ(got.playsAfter, 0) << "a play went out after the keying line went away";
    EXPECT_FALSE(got.keyedAtTheEnd);
    EXPECT_FALSE(got.succeeded) << "the operation reported success";

    // The same boxes as after a failed sound, the failure's own box telling
    // what happened: the keying port, by number, and the system's reason.
    ASSERT_EQ(got.titles, expected.titles);
    const auto failure = std::find_if(lost.boxes.shown.begin(), lost.boxes.shown.end(),
                                      [](const MessageBoxRequest& box) { return box.title == "DTMF Error"; });
    ASSERT_NE(failure, lost.boxes.shown.end());
    EXPECT_NE(failure->text.find("COM2 " + kLostLineText), std::string::npos) << failure->text;
    EXPECT_NE(failure->text.find(std::strerror(EIO)), std::string::npos) << failure->text;
    for (const auto& title : got.titles) {
        EXPECT_NE(title, CompleteUploadDoneBox().title);
        EXPECT_NE(title, SelectiveUpdateDoneBox().title);
    }

    // What was not fully played stays to be sent, exactly as after a failed sound.
    if (expected.model) {
        ASSERT_TRUE(got.model.has_value());
        EXPECT_TRUE(AnyItemFlagged(*got.model)) << "every item counted as uploaded";
        // Each run has a folder of its own.
        Configuration reference = *expected.model;
        reference.DatFileName = got.model->DatFileName;
        EXPECT_TRUE(*got.model == reference) << "the changed flags differ from a failed sound's";
    }
    EXPECT_EQ(got.display, expected.display);
}

INSTANTIATE_TEST_SUITE_P(EveryRoadOnTheAir, KeyingLineLostDuringAPlay, ::testing::ValuesIn(kRoads),
                         [](const ::testing::TestParamInfo<RoadCase>& info) { return std::string(info.param.name); });

// The device is gone before the keying: the port will not open, its box
// says so, and nothing plays.
TEST(KeyingLineGoneBeforeKeying, TheKeyingFailsWithItsBoxAndNothingPlays) {
    AirRoad road(Loss::LineGoesAway, 0);
    ASSERT_TRUE(road.mapped);
    road.device.HangUp();
    Configuration codes;
    EXPECT_FALSE(SendManualCommand(road.Seams(), road.settings, codes, "4567"));
    EXPECT_EQ(road.plays, 0);
    EXPECT_FALSE(road.keying.IsOpen());
    EXPECT_EQ(road.boxes.Titles(), std::vector<std::string>{KeyingPortErrorBox(kKeyingCom).title});
}

// Keyed with Tx, the device goes away before the first key: that key sounds
// nothing, not even into the room, and its box names the port.
TEST(KeyingLineGoneBeforeKeying, APadKeyedWithTxPlaysNothingOnceItsLineIsGone) {
    AirRoad road(Loss::LineGoesAway, 0);
    ASSERT_TRUE(road.mapped);
    Configuration codes;
    TouchTonePad pad(road.Seams(), road.settings, codes);
    pad.Tx();
    ASSERT_TRUE(pad.Keyed());
    road.device.HangUp();
    pad.PressButton(5);
    EXPECT_EQ(road.plays, 0);
    EXPECT_FALSE(pad.Keyed());
    EXPECT_EQ(pad.Display(), "");
    ASSERT_EQ(road.boxes.Titles(), std::vector<std::string>{"DTMF Error"});
    EXPECT_NE(road.boxes.shown[0].text.find(kLostLineText), std::string::npos);
}

}  // namespace
}  // namespace qm740
