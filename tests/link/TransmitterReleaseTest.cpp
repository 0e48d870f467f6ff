// Every road that plays tones over the air, with the sound card giving out
// in the middle: each sound begins no sooner than the key-up delay after the
// keying, the transmitter is released (its keying line cleared, then
// its port closed) before any box of the failure shows, nothing is keyed or
// played after that but what is tried again on purpose (the reset after a
// complete upload), and the boxes keep their texts and order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "editors/logic/MacroErase.h"
#include "link/AccessCodeSend.h"
#include "link/ClockSetting.h"
#include "link/DtmfLink.h"
#include "link/DvrRecording.h"
#include "link/UnexpectedError.h"
#include "link/UpdatePresenter.h"
#include "model/SystemError.h"
#include "shell/core/ManualSend.h"
#include "shell/core/TouchTonePad.h"
#include "support/LinkTestBench.h"
#include "support/QuietUpdateView.h"
#include "support/UploadSupport.h"

namespace qm740::testing {
namespace {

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

    // How long the transmitter had been keyed when a sound began: the
    // transmitter and the repeater's receiver open in the key-up delay, and
    // a tone sooner than that is lost in part or whole.
    std::int64_t KeyedForMs() const {
        std::int64_t keyedAt = -1;
        for (const auto& event : keying.Events())
            if (event.kind == SimSerialPort::EventKind::Open) keyedAt = event.atMs;
        return keyedAt < 0 ? -1 : clock.MonotonicMs() - keyedAt;
    }
    std::vector<std::int64_t> keyedForMsAtPlay;

    void FailAfter(std::size_t goodPlays) {
        audio.whilePlaying = [this, goodPlays] {
            onAirAtPlay.push_back(OnAir());
            keyedForMsAtPlay.push_back(KeyedForMs());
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
        for (std::size_t i = 0; i < onAirAtPlay.size(); ++i) {
            EXPECT_TRUE(onAirAtPlay[i]) << "play " << i + 1 << " went out with the transmitter released";
            EXPECT_GE(keyedForMsAtPlay[i], settings.TxTemp)
                << "play " << i + 1 << " began before the key-up delay had passed since the keying";
        }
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
    QuietUpdateView view;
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
    QuietUpdateView view;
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
    QuietUpdateView view;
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

// A complete upload over the air through the window's presenter (or a
// selective one, of everything), every changed flag set for it to clear,
// its boxes answered from `dialogs`, the sounds in `failingPlays` refused by
// the sound card, and, when `clickAt` is given, a click on Interrupt Upload
// while that sound plays (0 the first), as the real sink lets the window's
// events run during a tone.
struct AirUpload : LinkTestBench {
    AirUpload() { FlagEverything(config); }

    // DTR of COM2 keys, with a key-up delay; DTMF mode.
    LinkSettings settings{0, 300, 1, 0, 2, 0};
    TempFolder folder;
    Configuration config = UploadConfiguration(folder.File("upload.dat"));
    LinkState state;
    QuietUpdateView view;
    DtmfLink link{keying, audio, clock, dialogs, settings, config};
    UpdatePresenter presenter{view, config, state, dialogs, clock, nullptr, &link};

    struct AtClick {
        std::size_t boxesBefore = 0;
        std::size_t boxesAfter = 0;
        bool interruptEnabled = true;
    };
    struct AtQuestion {
        std::size_t played = 0;  // sounds played before it
        std::size_t keyingEvents = 0;
        bool keyingOpen = true;
        bool lineSet = true;
        bool clearedThenClosed = false;
        bool interruptEnabled = false;
        std::string lock;  // the lock code in force, with its terminator
    };
    std::optional<AtClick> atClick;
    std::optional<AtQuestion> atQuestion;
    int barAtDone = -1;
    int playedOffTheAir = 0;  // sounds played with the transmitter released
    std::vector<std::string> boxesOnTheAir;  // titles of boxes shown with it keyed
    // What else happens while the question is up.
    std::function<void()> duringQuestion;
    // What else happens while a sound plays.
    std::function<void()> duringPlay;
    // The sounds tried (0 the first, failed ones counted) that do not play.
    std::set<std::size_t> failingPlays;
    // The keying port's events and the tokens played when the first of them
    // was tried.
    std::optional<std::size_t> keyingEventsAtFailure;
    std::size_t playedAtFailure = 0;

    void Run(std::optional<std::size_t> clickAt, bool complete = true) {
        audio.timedBy = &clock;
        audio.whilePlaying = [this, clickAt] {
            if (!keying.IsOpen() || !keying.Dtr()) ++playedOffTheAir;
            const bool fails = failingPlays.count(audio.played.size() - 1) != 0;
            audio.result = !fails;
            if (fails && !keyingEventsAtFailure) {
                keyingEventsAtFailure = keying.Events().size();
                playedAtFailure = link.TokenLog().size();
            }
            if (duringPlay) duringPlay();
            if (!clickAt || atClick || link.TokenLog().size() != *clickAt) return;
            atClick = AtClick{dialogs.Messages().size()};
            presenter.Interrupt_Click();
            atClick->boxesAfter = dialogs.Messages().size();
            atClick->interruptEnabled = view.interruptEnabled;
        };
        dialogs.whileMessageShown = [this](const ScriptedDialogs::Shown& shown) {
            if (keying.IsOpen() || keying.Dtr() || keying.Rts()) boxesOnTheAir.push_back(shown.title);
            if (shown.title == InterruptQuestionBox().title && shown.buttons == MessageButtons::YesNo) {
                atQuestion = AtQuestion{link.TokenLog().size(), keying.Events().size(), keying.IsOpen(),
                                        keying.Dtr() || keying.Rts(), keying.EndsWithTheLinesClearedThenClosed(),
                                        view.interruptEnabled, config.Lock + config.Terminator};
                if (duringQuestion) duringQuestion();
            }
            if (shown.title == CompleteUploadDoneBox().title) barAtDone = presenter.BarValue();
        };
        if (complete) {
            presenter.Complete_Click();
        } else {
            presenter.Update_Click();
        }
    }

    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (const auto& shown : dialogs.Messages()) titles.push_back(shown.title);
        return titles;
    }
    // The keying port's events since the first failing sound was tried.
    std::vector<SimSerialPort::Event> KeyingAfterTheFailure() const {
        const auto& events = keying.Events();
        return {events.begin() + static_cast<std::ptrdiff_t>(keyingEventsAtFailure.value_or(events.size())),
                events.end()};
    }
};

// An untouched run: what an interrupted one is measured against.
struct UntouchedAirUpload : AirUpload {
    explicit UntouchedAirUpload(bool complete = true) {
        if (complete) {
            dialogs.ExpectMessage(CompleteUploadQuestionBox().title, MessageAnswer::Yes)
                .ExpectMessage(CompleteUploadDoneBox().title, MessageAnswer::Ok);
        } else {
            dialogs.ExpectMessage(SelectiveUpdateDoneBox().title, MessageAnswer::Ok);
        }
        Run(std::nullopt, complete);
    }
};

// The log of sounds a click must have made: cut off where the question
// showed, the lock that released the air, and, going on, what came after.
void ExpectQuestionAfterTheLock(const AirUpload& run, const std::vector<std::string>& untouched) {
    ASSERT_TRUE(run.atClick.has_value()) << "the click never came";
    EXPECT_EQ(run.atClick->boxesAfter, run.atClick->boxesBefore) << "the click opened a box during the tone";
    EXPECT_FALSE(run.atClick->interruptEnabled) << "the window does not show the click was taken";
    EXPECT_EQ(run.playedOffTheAir, 0) << "sounds played with the transmitter released";
    EXPECT_EQ(run.boxesOnTheAir, std::vector<std::string>{}) << "boxes shown with the transmitter keyed";
    ASSERT_TRUE(run.atQuestion.has_value()) << "the question never showed";
    const AirUpload::AtQuestion& q = run.atQuestion.value();
    EXPECT_FALSE(q.keyingOpen) << "the question showed with the keying port open";
    EXPECT_FALSE(q.lineSet) << "the question showed with the keying line set";
    EXPECT_TRUE(q.clearedThenClosed) << "the release was not: line low, then the port closed";
    EXPECT_TRUE(q.interruptEnabled);
    const std::vector<std::string>& log = run.link.TokenLog();
    ASSERT_GE(q.played, 1u);
    ASSERT_LE(q.played, log.size());
    EXPECT_EQ(log[q.played - 1], q.lock) << "no lock before the question";
    EXPECT_TRUE(std::equal(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(q.played - 1), untouched.begin()))
        << "before the question the sounds differ from an untouched run's";
}

struct GoOnCase {
    const char* name;
    // The sound during which the click comes, from the untouched run's log.
    std::size_t (*clickAt)(const std::vector<std::string>& untouched);
    // Sounds played when the question shows.
    std::size_t (*questionAt)(const std::vector<std::string>& untouched);
    // The untouched log with what the interruption adds at the question.
    std::vector<std::string> (*expected)(std::vector<std::string> untouched, std::size_t questionAt);
};

std::size_t FirstLock(const std::vector<std::string>& log) {
    return static_cast<std::size_t>(std::find(log.begin(), log.end(), "#D") - log.begin());
}

// Answered No, the upload goes on as if never interrupted: the same sounds
// but for a lock and an unlock where the question came (none when the
// item in progress closed its period anyway), the same flags, the same
// progress, the same reset; the transmitter keyed again with its delay.
TEST(InterruptOnTheAirTest, AnsweredNoTheUploadGoesOnFromTheNextItem) {
    const UntouchedAirUpload untouched;
    const std::vector<std::string>& plain = untouched.link.TokenLog();
    ASSERT_GT(plain.size(), 1000u);
    ASSERT_EQ(plain[0], "12468D");
    ASSERT_EQ(untouched.barAtDone, untouched.presenter.ProgressSteps());

    const GoOnCase cases[] = {
        // Memory 1's second of four commands: port 1's period stays open
        // after it, so it is locked for the question and unlocked anew.
        {"InTheMiddleOfAPeriod", [](const auto&) -> std::size_t { return 2; },
         [](const auto&) -> std::size_t { return 1 + 4 + 1; },
         [](std::vector<std::string> log, std::size_t q) {
             log.insert(log.begin() + static_cast<std::ptrdiff_t>(q - 1), {"#D", "12468D"});
             return log;
         }},
        // The last sound of the item that closes port 1's first period: its
        // own lock serves, the next period opens as it would have.
        {"AtTheItemThatClosesThePeriod", [](const auto& log) { return FirstLock(log) - 1; },
         [](const auto& log) { return FirstLock(log) + 1; },
         [](std::vector<std::string> log, std::size_t) { return log; }},
        // During that lock itself: asked before the next item's unlock, and
        // the period is not locked a second time.
        {"DuringTheLockThatClosesThePeriod", [](const auto& log) { return FirstLock(log); },
         [](const auto& log) { return FirstLock(log) + 1; },
         [](std::vector<std::string> log, std::size_t) { return log; }},
    };
    for (const GoOnCase& c : cases) {
        SCOPED_TRACE(c.name);
        AirUpload run;
        run.dialogs.ExpectMessage(CompleteUploadQuestionBox().title, MessageAnswer::Yes)
            .ExpectMessage(InterruptQuestionBox().title, MessageAnswer::No, InterruptQuestionBox().text)
            .ExpectMessage(CompleteUploadDoneBox().title, MessageAnswer::Ok);
        run.Run(c.clickAt(plain));
        EXPECT_TRUE(run.dialogs.AllAnswered()) << run.dialogs.Pending() << " expected box(es) never shown";
        ExpectQuestionAfterTheLock(run, plain);
        ASSERT_TRUE(run.atQuestion.has_value());
        const std::size_t q = run.atQuestion->played;
        EXPECT_EQ(q, c.questionAt(plain)) << "the question did not come right after the item in progress";
        EXPECT_EQ(run.link.TokenLog(), c.expected(plain, q));

        // Keyed again after the question, and the key-up delay passed
        // before the next sound.
        const auto& events = run.keying.Events();
        const auto rekeyed = std::find_if(events.begin() + static_cast<std::ptrdiff_t>(run.atQuestion->keyingEvents),
                                          events.end(), [](const SimSerialPort::Event& e) {
                                              return e.kind == SimSerialPort::EventKind::Open;
                                          });
        ASSERT_NE(rekeyed, events.end()) << "not keyed again after No";
        ASSERT_GT(run.audio.startsMs.size(), q);
        EXPECT_GE(run.audio.startsMs[q] - rekeyed->atMs, run.settings.TxTemp) << "no key-up delay after keying again";
        EXPECT_EQ(run.keying.Opens(), untouched.keying.Opens() + 1);
        EXPECT_TRUE(run.keying.EndsWithTheLinesClearedThenClosed());

        Configuration after = run.config;
        after.DatFileName = untouched.config.DatFileName;
        EXPECT_TRUE(after == untouched.config) << "the flags or codes differ from an untouched run's";
        EXPECT_EQ(run.barAtDone, untouched.barAtDone) << "the progress differs from an untouched run's";
        EXPECT_TRUE(run.view.interruptEnabled);
    }
}

// Answered Yes, nothing more goes on the air: the wait box and the
// failure show with the transmitter released, nothing plays after.
TEST(InterruptOnTheAirTest, AnsweredYesNothingPlaysAfterTheQuestion) {
    const UntouchedAirUpload untouched;
    const std::vector<std::string>& plain = untouched.link.TokenLog();
    struct YesCase {
        const char* name;
        std::size_t clickAt;
        std::size_t questionAt;
    };
    const YesCase cases[] = {
        {"InTheMiddleOfAPeriod", 2, 1 + 4 + 1},
        {"DuringTheLockThatClosesThePeriod", FirstLock(plain), FirstLock(plain) + 1},
    };
    for (const YesCase& c : cases) {
        SCOPED_TRACE(c.name);
        AirUpload run;
        run.dialogs.ExpectMessage(CompleteUploadQuestionBox().title, MessageAnswer::Yes)
            .ExpectMessage(InterruptQuestionBox().title, MessageAnswer::Yes)
            .ExpectMessage(InterruptWaitBox().title, MessageAnswer::Ok, InterruptWaitBox().text)
            .ExpectMessage(UpdateErrorBox().title, MessageAnswer::Ok, UpdateErrorBox().text);
        run.Run(c.clickAt);
        EXPECT_TRUE(run.dialogs.AllAnswered()) << run.dialogs.Pending() << " expected box(es) never shown";
        ExpectQuestionAfterTheLock(run, plain);
        ASSERT_TRUE(run.atQuestion.has_value());
        EXPECT_EQ(run.atQuestion->played, c.questionAt) << "the question did not come before the next item";
        EXPECT_EQ(run.link.TokenLog().size(), run.atQuestion->played) << "a sound played after the question";
        EXPECT_EQ(run.audio.played.size(), run.atQuestion->played);
        EXPECT_EQ(run.keying.Events().size(), run.atQuestion->keyingEvents) << "the keying port was touched again";
        EXPECT_EQ(run.keying.Opens(), 1);
        EXPECT_FALSE(run.state.UpdateInterrupted);
        // Stopped long before the new terminator: the one in force stays.
        EXPECT_EQ(run.config.Terminator, "D");
        EXPECT_EQ(run.config.NewTerminator, untouched.config.Terminator);
    }
}

// Answered No, but the keying port cannot be opened again (the adapter
// pulled while the question was up): the upload fails there, with the
// keying port's box and nothing more played.
TEST(InterruptOnTheAirTest, AnsweredNoWithTheKeyingPortGoneTheUploadFails) {
    AirUpload run;
    run.dialogs.ExpectMessage(CompleteUploadQuestionBox().title, MessageAnswer::Yes)
        .ExpectMessage(InterruptQuestionBox().title, MessageAnswer::No)
        .ExpectMessage("Com Port for PTT Port Error", MessageAnswer::Ok)
        .ExpectMessage(UpdateErrorBox().title, MessageAnswer::Ok);
    run.duringQuestion = [&run] { run.keying.failOpen = true; };
    run.Run(2);
    EXPECT_TRUE(run.dialogs.AllAnswered()) << run.dialogs.Pending() << " expected box(es) never shown";
    ASSERT_TRUE(run.atQuestion.has_value());
    EXPECT_EQ(run.link.TokenLog().size(), run.atQuestion->played) << "a sound played after the question";
    EXPECT_EQ(run.playedOffTheAir, 0);
    EXPECT_FALSE(run.keying.IsOpen());
}

// A click that comes after the driver's last check (during the last lock,
// or during the reset after a complete upload) has nothing left to stop. It
// opens no box during the tone and leaves no request behind; once the air
// is clear it is answered, once: everything had been sent. The result box
// and the reset go as in an untouched run.
TEST(InterruptOnTheAirTest, ALateClickIsAnsweredOnceTheAirIsClear) {
    const UntouchedAirUpload complete;
    const UntouchedAirUpload selective(false);
    const std::size_t sounds = complete.link.TokenLog().size();  // the reset's two included
    ASSERT_GT(sounds, 3u);
    ASSERT_EQ(complete.link.TokenLog()[sounds - 3], "*C") << "the upload's last lock";
    const std::string note = NothingLeftToInterruptBox().title;
    struct LateCase {
        const char* name;
        const UntouchedAirUpload& untouched;
        std::size_t clickAt;
        std::vector<std::string> titles;
    };
    const LateCase cases[] = {
        {"DuringTheLastLock", complete, sounds - 3,
         {CompleteUploadQuestionBox().title, note, CompleteUploadDoneBox().title}},
        {"DuringTheResetUnlock", complete, sounds - 2,
         {CompleteUploadQuestionBox().title, CompleteUploadDoneBox().title, note}},
        {"DuringTheResetCommand", complete, sounds - 1,
         {CompleteUploadQuestionBox().title, CompleteUploadDoneBox().title, note}},
        {"DuringTheLastLockOfASelectiveUpload", selective, selective.link.TokenLog().size() - 1,
         {note, SelectiveUpdateDoneBox().title}},
    };
    for (const LateCase& c : cases) {
        SCOPED_TRACE(c.name);
        const bool isComplete = &c.untouched == &complete;
        AirUpload run;
        if (isComplete) run.dialogs.ExpectMessage(CompleteUploadQuestionBox().title, MessageAnswer::Yes);
        for (std::size_t i = isComplete ? 1 : 0; i < c.titles.size(); ++i)
            run.dialogs.ExpectMessage(c.titles[i], MessageAnswer::Ok);
        run.Run(c.clickAt, isComplete);
        EXPECT_TRUE(run.dialogs.AllAnswered()) << run.dialogs.Pending() << " expected box(es) never shown";
        ASSERT_TRUE(run.atClick.has_value());
        EXPECT_EQ(run.atClick->boxesAfter, run.atClick->boxesBefore) << "the click opened a box during the tone";
        EXPECT_FALSE(run.atClick->interruptEnabled) << "the window does not show the click was taken";
        EXPECT_EQ(run.Titles(), c.titles);
        EXPECT_EQ(run.boxesOnTheAir, std::vector<std::string>{}) << "boxes shown with the transmitter keyed";
        EXPECT_EQ(run.playedOffTheAir, 0);
        for (const auto& shown : run.dialogs.Messages()) {
            if (shown.title != note || shown.buttons != MessageButtons::Ok) continue;
            EXPECT_EQ(shown.text, "The update had already been sent in full: there was nothing left to interrupt.");
            EXPECT_EQ(shown.icon, MessageIcon::Information);
        }
        EXPECT_FALSE(run.state.UpdateInterrupted) << "a request is left that nothing will ask about";
        EXPECT_TRUE(run.view.interruptEnabled);
        EXPECT_EQ(run.link.TokenLog(), c.untouched.link.TokenLog());
        EXPECT_EQ(run.keying.Opens(), c.untouched.keying.Opens());
        EXPECT_TRUE(run.keying.EndsWithTheLinesClearedThenClosed());
    }
}

// The last lock of an upload by tones fails to play. The one after the
// last item is one more (its item locked the period): the controller has
// everything, so the upload is done and the reset after a complete upload
// is tried on purpose; its own failure shows its own box once the
// transmitter is released. The item's own lock failing leaves its period
// open: the upload failed. Nothing keys the transmitter after the failure
// but the reset, and no box shows while it is keyed.
TEST(UploadLastLockTest, AFailedLastLockEndsWithATrueAccount) {
    const UntouchedAirUpload complete;
    const UntouchedAirUpload selective(false);
    const std::vector<std::string>& plain = complete.link.TokenLog();
    ASSERT_GT(plain.size(), 4u);
    const std::vector<std::string> reset(plain.end() - 2, plain.end());
    const std::size_t completeSounds = plain.size() - 2;  // the upload's, the reset left out
    const std::size_t selectiveSounds = selective.link.TokenLog().size();
    ASSERT_EQ(plain[completeSounds - 1], "*C");
    ASSERT_EQ(plain[completeSounds - 2], "*C");
    const std::string selectiveLock = selective.config.Lock + selective.config.Terminator;
    ASSERT_EQ(selective.link.TokenLog()[selectiveSounds - 1], selectiveLock);
    ASSERT_EQ(selective.link.TokenLog()[selectiveSounds - 2], selectiveLock);
    const std::string question = CompleteUploadQuestionBox().title;
    const std::string done = CompleteUploadDoneBox().title;
    const std::string failed = UpdateErrorBox().title;
    struct LockCase {
        const char* name;
        bool complete;
        std::size_t fromEnd;  // the failing lock: 0 the upload's last sound
        bool resetFails;
        std::vector<std::string> titles;
        int keyingsAfter;  // times keyed after the failure
        bool resetPlayed;
    };
    const LockCase cases[] = {
        {"CompleteTheExtraLock", true, 0, false, {question, "DTMF Error", done}, 1, true},
        {"CompleteTheExtraLockAndTheReset", true, 0, true, {question, "DTMF Error", done, "DTMF Error"}, 1, false},
        {"CompleteTheLockOfAnOpenPeriod", true, 1, false, {question, "DTMF Error", failed}, 0, false},
        {"SelectiveTheExtraLock", false, 0, false, {"DTMF Error", SelectiveUpdateDoneBox().title}, 0, false},
        {"SelectiveTheLockOfAnOpenPeriod", false, 1, false, {"DTMF Error", failed}, 0, false},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t sounds = c.complete ? completeSounds : selectiveSounds;
        const std::vector<std::string>& untouched = c.complete ? plain : selective.link.TokenLog();
        AirUpload run;
        const std::size_t failing = sounds - 1 - c.fromEnd;
        run.failingPlays = {failing};
        if (c.resetFails) run.failingPlays.insert(failing + 1);
        for (const std::string& title : c.titles)
            run.dialogs.ExpectMessage(title, title == question ? MessageAnswer::Yes : MessageAnswer::Ok);
        run.Run(std::nullopt, c.complete);
        EXPECT_TRUE(run.dialogs.AllAnswered()) << run.dialogs.Pending() << " expected box(es) never shown";
        EXPECT_EQ(run.Titles(), c.titles);
        EXPECT_EQ(run.boxesOnTheAir, std::vector<std::string>{}) << "boxes shown with the transmitter keyed";
        EXPECT_EQ(run.playedOffTheAir, 0) << "a sound was tried with the transmitter released";

        // What played: the untouched upload up to the failed lock, then
        // the reset's tones only when it played.
        std::vector<std::string> expected(untouched.begin(), untouched.begin() + static_cast<std::ptrdiff_t>(failing));
        if (c.resetPlayed) expected.insert(expected.end(), reset.begin(), reset.end());
        EXPECT_EQ(run.link.TokenLog(), expected);
        EXPECT_EQ(run.playedAtFailure, failing);

        // No keying after the failure but the reset's, and released at the end.
        // A keying opens the port and raises its line on it.
        int opens = 0;
        int rises = 0;
        bool open = false;
        for (const SimSerialPort::Event& e : run.KeyingAfterTheFailure()) {
            if (e.kind == SimSerialPort::EventKind::Open) ++opens;
            if (e.kind == SimSerialPort::EventKind::Open || e.kind == SimSerialPort::EventKind::Close)
                open = e.kind == SimSerialPort::EventKind::Open;
            const bool line = e.kind == SimSerialPort::EventKind::Dtr || e.kind == SimSerialPort::EventKind::Rts;
            if (line && e.on && open) ++rises;
        }
        EXPECT_EQ(opens, c.keyingsAfter) << "keyed after the failure";
        EXPECT_EQ(rises, c.keyingsAfter) << "a keying line set after the failure";
        EXPECT_TRUE(run.keying.EndsWithTheLinesClearedThenClosed());

        // "will now reset" is followed by the reset's tones or by the box
        // that says they did not play.
        const auto titles = run.Titles();
        const auto doneAt = std::find(titles.begin(), titles.end(), done);
        if (doneAt != titles.end()) {
            const bool toldItFailed = std::find(doneAt + 1, titles.end(), "DTMF Error") != titles.end();
            const bool resetHeard = run.link.TokenLog().size() >= 2 &&
                                    std::equal(reset.begin(), reset.end(), run.link.TokenLog().end() - 2);
            EXPECT_TRUE(toldItFailed || resetHeard) << "the reset was announced, neither played nor reported";
        }
    }
}

// The program's last resort (an error nothing expected) during the upload's
// final locks: the last item's own and the extra one after it. It releases
// the transmitter and stops the upload there: the lock it cut shows its
// "DTMF Error" (part of it may have gone out), nothing keys or plays after
// it, the reset included, and no box shows while keyed. Cut in the extra
// lock, every command had gone out: a selective upload is complete, a
// complete one is not, without its reset. Cut in the item's own lock, the
// last period was left unlocked: the upload failed. The items' flags stay
// as the driver left them: cleared, as every item went out.
TEST(UploadLastResortTest, TheLastResortInAFinalLockStopsTheUploadThere) {
    const UntouchedAirUpload complete;
    const UntouchedAirUpload selective(false);
    const std::size_t completeSounds = complete.link.TokenLog().size() - 2;  // the reset's two left out
    ASSERT_EQ(complete.link.TokenLog()[completeSounds - 1], "*C");
    const std::string question = CompleteUploadQuestionBox().title;
    const std::string failed = UpdateErrorBox().title;
    const std::string late = NothingLeftToInterruptBox().title;
    struct StopCase {
        const char* name;
        bool complete;
        std::size_t fromEnd;  // the lock cut: 0 the upload's last sound
        std::vector<std::string> titles;
        bool clicked = false;  // Interrupt clicked in the same lock, after the stop
    };
    const StopCase cases[] = {
        {"CompleteTheExtraLock", true, 0, {question, kSystemErrorTitle, "DTMF Error", failed}},
        {"CompleteTheLockOfTheLastPeriod", true, 1, {question, kSystemErrorTitle, "DTMF Error", failed}},
        {"SelectiveTheExtraLock", false, 0, {kSystemErrorTitle, "DTMF Error", SelectiveUpdateDoneBox().title}},
        {"SelectiveTheLockOfTheLastPeriod", false, 1, {kSystemErrorTitle, "DTMF Error", failed}},
        // A late click is told it came too late only where the upload ends
        // done: never beside the box that says it failed.
        {"CompleteTheExtraLockClicked", true, 0, {question, kSystemErrorTitle, "DTMF Error", failed}, true},
        {"SelectiveTheExtraLockClicked", false, 0,
         {kSystemErrorTitle, "DTMF Error", late, SelectiveUpdateDoneBox().title}, true},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        const UntouchedAirUpload& untouched = c.complete ? complete : selective;
        const std::size_t sounds = c.complete ? completeSounds : selective.link.TokenLog().size();
        const std::size_t cut = sounds - 1 - c.fromEnd;
        AirUpload run;
        std::optional<std::size_t> playsAtStop;
        std::size_t keyingEventsAtStop = 0;
        run.duringPlay = [&] {
            if (playsAtStop || run.audio.played.size() - 1 != cut) return;
            ReportUnexpectedError(run.dialogs, "the frobnicator broke");
            playsAtStop = run.audio.played.size();
            keyingEventsAtStop = run.keying.Events().size();
        };
        for (const std::string& title : c.titles)
            run.dialogs.ExpectMessage(title, title == question ? MessageAnswer::Yes : MessageAnswer::Ok);
        run.Run(c.clicked ? std::optional<std::size_t>(cut) : std::nullopt, c.complete);

        EXPECT_TRUE(run.dialogs.AllAnswered()) << run.dialogs.Pending() << " expected box(es) never shown";
        EXPECT_EQ(run.Titles(), c.titles);
        EXPECT_EQ(run.boxesOnTheAir, std::vector<std::string>{}) << "boxes shown with the transmitter keyed";
        EXPECT_EQ(run.playedOffTheAir, 0) << "a sound was tried with the transmitter released";
        ASSERT_TRUE(playsAtStop.has_value()) << "the last resort never came";
        EXPECT_EQ(run.atClick.has_value(), c.clicked);
        EXPECT_EQ(run.audio.played.size(), *playsAtStop) << "a sound was tried after the stop";
        EXPECT_EQ(run.keying.Events().size(), keyingEventsAtStop) << "the keying port was touched after the stop";
        EXPECT_EQ(run.keying.Opens(), 1);
        EXPECT_TRUE(run.keying.EndsWithTheLinesClearedThenClosed());
        // What counts as played: the untouched upload up to the cut lock.
        const std::vector<std::string>& plain = untouched.link.TokenLog();
        EXPECT_EQ(run.link.TokenLog(),
                  std::vector<std::string>(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(cut)));
        Configuration after = run.config;
        after.DatFileName = untouched.config.DatFileName;
        EXPECT_TRUE(after == untouched.config) << "the flags or codes differ from an untouched run's";
    }
}

// An error that reaches the upload window's own handler while the reset
// keeps the transmitter keyed (here, thrown in its key-up delay): the
// transmitter goes off the air before the box, and nothing keys or plays
// after it.
TEST(UploadLastResortTest, TheWindowsOwnCatchReleasesBeforeItsBox) {
    AirUpload run;
    std::size_t keyingEventsAtThrow = 0;
    std::size_t playsAtThrow = 0;
    bool thrown = false;
    run.clock.whileSleeping = [&] {
        // The done box has shown: the keying is the reset's.
        if (thrown || run.barAtDone < 0 || !run.keying.IsOpen()) return;
        thrown = true;
        keyingEventsAtThrow = run.keying.Events().size();
        playsAtThrow = run.audio.played.size();
        throw std::runtime_error("the frobnicator broke");
    };
    run.dialogs.ExpectMessage(CompleteUploadQuestionBox().title, MessageAnswer::Yes)
        .ExpectMessage(CompleteUploadDoneBox().title, MessageAnswer::Ok)
        .ExpectMessage(kSystemErrorTitle, MessageAnswer::Ok, "the frobnicator broke");
    run.Run(std::nullopt);
    EXPECT_TRUE(run.dialogs.AllAnswered()) << run.dialogs.Pending() << " expected box(es) never shown";
    ASSERT_TRUE(thrown);
    EXPECT_EQ(run.boxesOnTheAir, std::vector<std::string>{}) << "boxes shown with the transmitter keyed";
    EXPECT_EQ(run.audio.played.size(), playsAtThrow) << "a sound was tried after the error";
    EXPECT_TRUE(run.keying.EndsWithTheLinesClearedThenClosed());
    EXPECT_EQ(run.keying.Events().size(), keyingEventsAtThrow + 3) << "more than the release after the error";
}

}  // namespace
}  // namespace qm740::testing
