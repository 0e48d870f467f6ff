// Every road that plays tones over the air, with the sound card giving out
// in the middle: the transmitter is released (its keying line cleared, then
// its port closed) before any box of the failure shows, nothing plays after
// that, and the boxes keep their texts and order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editors/logic/MacroErase.h"
#include "link/AccessCodeSend.h"
#include "link/ClockSetting.h"
#include "link/DtmfLink.h"
#include "link/DvrRecording.h"
#include "link/UpdatePresenter.h"
#include "model/SystemError.h"
#include "shell/core/ManualSend.h"
#include "shell/core/TouchTonePad.h"
#include "support/LinkTestBench.h"
#include "support/UploadSupport.h"

namespace qm740::testing {
namespace {

class SilentUpdateView : public UpdateView {
public:
    void ShowProgress(bool) override {}
    void EnableStartButtons(bool) override {}
    void SetBar(int, int) override {}
    void SetPercentText(const std::string&) override {}
    void HideWindow() override {}
    void SaveGeometry() override {}
};

// One tone road's surroundings: the keying port on virtual time, a sound
// card that plays `goodPlays` sounds and fails every one after, and what
// was on the air at each play and at each box.
class TransmitterReleaseTest : public ::testing::Test, protected LinkTestBench {
protected:
    // DTR of COM2 keys, with a key-up delay; DTMF mode.
    LinkSettings settings{0, 300, 1, 0, 2, 0};
    TempFolder folder;
    Configuration config = UploadConfiguration(folder.File("upload.dat"));
    std::vector<bool> onAirAtPlay;
    std::vector<std::pair<std::string, bool>> boxes;  // title, on the air while shown

    bool OnAir() const { return keying.IsOpen() || keying.Dtr() || keying.Rts(); }

    void FailAfter(std::size_t goodPlays) {
        audio.whilePlaying = [this, goodPlays] {
            onAirAtPlay.push_back(OnAir());
            audio.result = onAirAtPlay.size() <= goodPlays;
        };
        dialogs.whileMessageShown = [this](const ScriptedDialogs::Shown& shown) {
            boxes.emplace_back(shown.title, OnAir());
        };
    }

    // What every road must show: it was keyed for each play, the failure
    // came, each box showed with the transmitter off the air, and the last
    // that happened to the keying port was: line low, then the port closed.
    void ExpectReleasedBeforeEveryBox(std::size_t goodPlays, const std::vector<std::string>& titles) {
        EXPECT_TRUE(dialogs.AllAnswered()) << dialogs.Pending() << " expected box(es) never shown";
        ASSERT_EQ(onAirAtPlay.size(), goodPlays + 1) << "the failed play was not the last one tried";
        for (std::size_t i = 0; i < onAirAtPlay.size(); ++i)
            EXPECT_TRUE(onAirAtPlay[i]) << "play " << i + 1 << " went out with the transmitter released";
        std::vector<std::string> shown;
        for (const auto& [title, onAir] : boxes) {
            shown.push_back(title);
            EXPECT_FALSE(onAir) << "\"" << title << "\" showed with the transmitter keyed";
        }
        EXPECT_EQ(shown, titles);
        ExpectLineClearedThenClosed();
    }

    void ExpectLineClearedThenClosed() { EXPECT_TRUE(keying.EndsWithTheLinesClearedThenClosed()); }
};

TEST_F(TransmitterReleaseTest, SelectiveUpload) {
    FlagEverything(config);
    FailAfter(3);
    dialogs.ExpectMessage("DTMF Error", MessageAnswer::Ok).ExpectMessage("Update Error", MessageAnswer::Ok);
    LinkState state;
    SilentUpdateView view;
    {
        DtmfLink link(keying, audio, clock, dialogs, settings, config);
        UpdatePresenter presenter(view, config, state, dialogs, clock, nullptr, &link);
        presenter.Update_Click();
    }
    ExpectReleasedBeforeEveryBox(3, {"DTMF Error", "Update Error"});
}

TEST_F(TransmitterReleaseTest, CompleteUpload) {
    FailAfter(40);
    dialogs.ExpectMessage(CompleteUploadQuestionBox().title, MessageAnswer::Yes)
        .ExpectMessage("DTMF Error", MessageAnswer::Ok)
        .ExpectMessage("Update Error", MessageAnswer::Ok);
    LinkState state;
    SilentUpdateView view;
    {
        DtmfLink link(keying, audio, clock, dialogs, settings, config);
        UpdatePresenter presenter(view, config, state, dialogs, clock, nullptr, &link);
        presenter.Complete_Click();
    }
    ExpectReleasedBeforeEveryBox(40, {CompleteUploadQuestionBox().title, "DTMF Error", "Update Error"});
}

// A failure that is not a play: the controller took a new code but the dat
// file cannot record it. Its box waits until the period is locked and the
// transmitter released; the lock still goes out, keyed.
TEST_F(TransmitterReleaseTest, ACodeTheDatFileCannotRecordDuringAnUpload) {
    // The configuration holds new codes to send; its file's folder is gone.
    config.DatFileName = folder.File("no-such-folder/upload.dat");
    FailAfter(100000);
    dialogs.ExpectMessage(CompleteUploadQuestionBox().title, MessageAnswer::Yes)
        .ExpectMessage(kSystemErrorTitle, MessageAnswer::Ok, "Error Number = 2\r\nError = The folder of")
        .ExpectMessage("Update Error", MessageAnswer::Ok);
    LinkState state;
    SilentUpdateView view;
    std::vector<std::string> played;
    {
        DtmfLink link(keying, audio, clock, dialogs, settings, config);
        UpdatePresenter presenter(view, config, state, dialogs, clock, nullptr, &link);
        presenter.Complete_Click();
        played = link.TokenLog();
    }
    EXPECT_TRUE(dialogs.AllAnswered()) << dialogs.Pending() << " expected box(es) never shown";
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.back(), config.Lock + config.Terminator) << "the period was not locked before the release";
    for (const bool onAir : onAirAtPlay) EXPECT_TRUE(onAir);
    for (const auto& [title, onAir] : boxes) EXPECT_FALSE(onAir) << title;
    ExpectLineClearedThenClosed();
}

TEST_F(TransmitterReleaseTest, SetClock) {
    FailAfter(2);
    dialogs.ExpectMessage("DTMF Error", MessageAnswer::Ok);
    EXPECT_FALSE(ClockSet(Seams(), settings, config, true, {}));
    ExpectReleasedBeforeEveryBox(2, {"DTMF Error"});
}

TEST_F(TransmitterReleaseTest, EraseAllMacros) {
    FailAfter(2);
    dialogs.ExpectMessage("ERASING ALL MACROS and PORT RESTRICTIONS", MessageAnswer::Yes);
    dialogs.ExpectMessage(EraseByDtmfQuestion().title, MessageAnswer::Yes);
    dialogs.ExpectMessage("DTMF Error", MessageAnswer::Ok);
    dialogs.ExpectMessage(MacrosErasedBox().title, MessageAnswer::Ok);
    // The first erase command played: the model is emptied, as the
    // controller's macros may be.
    EXPECT_EQ(EraseAllMacros(Seams(), settings, config), MacroEraseOutcome::PartlyErased);
    ExpectReleasedBeforeEveryBox(2, {"ERASING ALL MACROS and PORT RESTRICTIONS", EraseByDtmfQuestion().title,
                                     "DTMF Error", MacrosErasedBox().title});
}

TEST_F(TransmitterReleaseTest, DvrRecording) {
    FailAfter(1);
    dialogs.ExpectMessage("DTMF Error", MessageAnswer::Ok);
    EXPECT_EQ(RecordDvrTrack(Seams(), settings, config, 3, "/sounds/track.wav"), DvrOutcome::LinkFailed);
    ExpectReleasedBeforeEveryBox(1, {"DTMF Error"});
}

TEST_F(TransmitterReleaseTest, UnlockCodeChange) {
    config.NewLock = "5";
    config.NewLockChanged = true;
    config.NewPortUnlock[1] = "4321";
    config.NewPortUnlockChanged[1] = true;
    FailAfter(2);
    dialogs.ExpectMessage("DTMF Error", MessageAnswer::Ok);
    EXPECT_NE(SendChangedCodes(config, Seams(), settings), AccessCodeSendResult::Sent);
    ExpectReleasedBeforeEveryBox(2, {"DTMF Error"});
}

TEST_F(TransmitterReleaseTest, ManualCommand) {
    FailAfter(0);
    dialogs.ExpectMessage("DTMF Error", MessageAnswer::Ok);
    EXPECT_FALSE(SendManualCommand(Seams(), settings, config, "1234"));
    ExpectReleasedBeforeEveryBox(0, {"DTMF Error"});
}

// The pad keyed with Tx: a failed key releases the transmitter before its
// box; the keys still waiting were meant for the air and go, unplayed.
TEST_F(TransmitterReleaseTest, TouchTonePad) {
    FailAfter(1);
    TouchTonePad pad(Seams(), settings, config);
    bool queuedDuringTheBox = false;
    dialogs.ExpectMessage("DTMF Error", MessageAnswer::Ok);
    dialogs.whileMessageShown = [&](const ScriptedDialogs::Shown& shown) {
        boxes.emplace_back(shown.title, OnAir());
        // A key pressed while the box is up waits its turn.
        if (!queuedDuringTheBox) {
            queuedDuringTheBox = true;
            pad.PressButton(5);
        }
    };
    pad.Tx();
    ASSERT_TRUE(pad.Keyed());
    pad.PressButton(1);
    pad.PressButton(2);
    EXPECT_FALSE(pad.Keyed());
    EXPECT_EQ(pad.Display(), "1") << "keys that never went on the air stay shown";
    ExpectReleasedBeforeEveryBox(1, {"DTMF Error"});
    // Keyed again by hand, the next key plays.
    pad.Tx();
    audio.result = true;
    audio.whilePlaying = [this] { onAirAtPlay.push_back(OnAir()); };
    pad.PressButton(3);
    EXPECT_EQ(pad.Display(), "13");
    EXPECT_TRUE(onAirAtPlay.back());
    pad.Close();
    ExpectLineClearedThenClosed();
}

}  // namespace
}  // namespace qm740::testing
