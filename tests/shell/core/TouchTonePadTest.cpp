// The touch-tone pad: button tokens, the display, keying by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/UnexpectedError.h"
#include "model/SystemError.h"
#include "shell/core/TouchTonePad.h"
#include "support/LinkTestBench.h"
#include "support/PadCloseMoments.h"

namespace qm740::testing {
namespace {

TEST(PadButtons, CaptionsAndTokensOfTheSixteenButtons) {
    const char* captions[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "*", "#", "A", "B", "C", "D"};
    const char* tokens[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "11", "12", "13", "14", "15", "16"};
    for (int i = 1; i <= kPadButtonCount; ++i) {
        EXPECT_EQ(PadButtonCaption(i), captions[i - 1]) << i;
        EXPECT_EQ(PadButtonToken(i), tokens[i - 1]) << i;
    }
    EXPECT_EQ(PadButtonCaption(0), "");
    EXPECT_EQ(PadButtonToken(17), "");
}

// When the keying port opened, the chosen line high with it.
std::vector<std::int64_t> KeyedAtMs(const SimSerialPort& keying) {
    std::vector<std::int64_t> at;
    for (const auto& event : keying.Events())
        if (event.kind == SimSerialPort::EventKind::Open) at.push_back(event.atMs);
    return at;
}

class TouchTonePadTest : public ::testing::Test, protected LinkTestBench {
protected:
    LinkSettings settings{0, 250, 2, 0, 3, 0};  // TxTemp 250; COM3 keys by RTS
    Configuration codes;

    void TearDown() override {
        EXPECT_TRUE(dialogs.AllAnswered());
        EXPECT_TRUE(cable.Events().empty()) << "the pad touched the cable port";
        EXPECT_EQ(keying.Written(), "");
    }
};

TEST_F(TouchTonePadTest, ButtonsPlayTheirTonesAndShowTheirCaptionsInOrder) {
    TouchTonePad pad(Seams(), settings, codes);
    pad.PressButton(1);
    pad.PressButton(10);
    pad.PressButton(12);
    EXPECT_EQ(pad.Display(), "10#");
    EXPECT_EQ(pad.Link().TokenLog(), (std::vector<std::string>{"1", "0", "#"}));
    EXPECT_EQ(audio.played.size(), 3u);
    pad.Clear();
    EXPECT_EQ(pad.Display(), "");
}

TEST_F(TouchTonePadTest, TypedCharactersPlayAsTheyStandAndAreAppended) {
    TouchTonePad pad(Seams(), settings, codes);
    EXPECT_TRUE(pad.TypeKey("5"));
    EXPECT_TRUE(pad.TypeKey("x"));
    // Control characters are no key typed: Enter, Escape, Backspace, DEL, a C1.
    for (const char* control : {"\r", "\x1B", "\b", "\x7F", "\xC2\x85", "4\t"})
        EXPECT_FALSE(pad.TypeKey(control)) << ::testing::PrintToString(control);
    EXPECT_FALSE(pad.TypeKey(""));
    EXPECT_EQ(pad.Display(), "5x");
    // Two characters at once are two keys, never the two-digit token "#".
    EXPECT_TRUE(pad.TypeKey("12"));
    EXPECT_EQ(pad.Display(), "5x12");
    std::string heard;
    for (const auto& entry : pad.Link().TokenLog()) heard += entry;
    EXPECT_EQ(heard, "512");
}

// Every key is a play of its own: one the sound card refused shows its box
// and is left out of the display, and the next key is tried again.
TEST_F(TouchTonePadTest, AKeyThatDidNotPlayShowsItsBoxAndTheNextIsTriedAgain) {
    struct Press {
        bool sounds;
        int button;
        const char* display;
    };
    const Press presses[] = {{true, 1, "1"}, {false, 2, "1"}, {false, 3, "1"}, {true, 4, "14"}};
    TouchTonePad pad(Seams(), settings, codes);
    for (const Press& p : presses) {
        audio.result = p.sounds;
        if (!p.sounds) dialogs.ExpectMessage("DTMF Error", MessageAnswer::Ok, "could not play all of the DTMF tones");
        const std::size_t tried = audio.played.size();
        pad.PressButton(p.button);
        EXPECT_EQ(audio.played.size(), tried + 1) << "button " << p.button;
        EXPECT_EQ(pad.Display(), p.display) << "button " << p.button;
        EXPECT_TRUE(dialogs.AllAnswered()) << "button " << p.button;
    }
    EXPECT_EQ(pad.Link().TokenLog(), (std::vector<std::string>{"1", "4"}));
}

// Presses made during a play wait their turn; one of them that does not
// play leaves the display, the others stay in the order pressed.
TEST_F(TouchTonePadTest, AQueuedPressThatFailsLeavesTheOthersInOrder) {
    TouchTonePad pad(Seams(), settings, codes);
    int changes = 0;
    pad.onDisplayChanged = [&] { ++changes; };
    int plays = 0;
    audio.whilePlaying = [&] {
        ++plays;
        if (plays == 1) {
            pad.PressButton(2);
            pad.PressButton(3);
            EXPECT_EQ(pad.Display(), "123");
            EXPECT_EQ(audio.played.size(), 1u) << "a press played inside another's play";
        }
        audio.result = plays != 2;
    };
    dialogs.ExpectMessage("DTMF Error", MessageAnswer::Ok, "could not play all of the DTMF tones");
    pad.PressButton(1);
    EXPECT_EQ(pad.Display(), "13");
    EXPECT_EQ(pad.Link().TokenLog(), (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(changes, 4) << "three presses and one withdrawal";
}

TEST_F(TouchTonePadTest, ClosingDuringAPlayDropsThePressesStillWaiting) {
    TouchTonePad pad(Seams(), settings, codes);
    audio.whilePlaying = [&] {
        if (audio.played.size() == 1) {
            pad.PressButton(2);
            pad.Close();
        }
    };
    pad.PressButton(1);
    EXPECT_EQ(audio.played.size(), 1u);
    EXPECT_EQ(pad.Link().TokenLog(), (std::vector<std::string>{"1"}));
}

TEST_F(TouchTonePadTest, TxKeysThenWaitsTheKeyUpDelayAndClosingReleases) {
    TouchTonePad pad(Seams(), settings, codes);
    pad.Tx();
    EXPECT_TRUE(pad.Keyed());
    ASSERT_TRUE(keying.IsOpen());
    EXPECT_EQ(keying.ComNumber(), 3);
    EXPECT_TRUE(keying.Rts());
    EXPECT_FALSE(keying.Dtr());
    EXPECT_EQ(KeyedAtMs(keying), (std::vector<std::int64_t>{0})) << "the key-up delay passed before the keying";
    EXPECT_EQ(clock.MonotonicMs(), 250) << "Tx returned before its key-up delay had passed";
    EXPECT_TRUE(pad.Close()) << "an idle pad closes at once";
    EXPECT_FALSE(keying.IsOpen());
    EXPECT_FALSE(keying.Rts()) << "the keying line stayed set";
    EXPECT_FALSE(pad.Keyed());
}

// No tone starts sooner than the key-up delay after the keying line rose,
// however the presses come in around Tx.
TEST_F(TouchTonePadTest, NoToneStartsSoonerThanTheKeyUpDelayAfterTheKeying) {
    struct Case {
        const char* what;
        bool toneFirst;          // button 1 plays un-keyed first; Tx is pressed during it
        const char* duringTone;  // typed during that tone, after Tx
        const char* duringWait;  // typed during Tx's key-up delay
        bool txAgainDuringWait;  // Tx pressed once more during the delay
        std::vector<std::string> onTheAir;
    };
    const Case cases[] = {
        // A real wait runs window events: keys typed right after Tx land in it.
        {"Tx then digits typed at once", false, "", "12", false, {"1", "2"}},
        {"Tx pressed during a tone then digits", true, "23", "", false, {"2", "3"}},
        {"a key typed during Tx's wait", true, "", "4", false, {"4"}},
        {"Tx pressed again during its wait", false, "", "5", true, {"5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LinkTestBench bench;
        bench.audio.timedBy = &bench.clock;
        TouchTonePad pad(bench.Seams(), settings, codes);
        bool typedDuringWait = false;
        bench.clock.whileSleeping = [&] {
            if (typedDuringWait || !bench.keying.IsOpen()) return;
            typedDuringWait = true;
            if (c.txAgainDuringWait) pad.Tx();
            pad.TypeKey(c.duringWait);
        };
        std::vector<bool> keyedAtPlay;
        bench.audio.whilePlaying = [&] {
            keyedAtPlay.push_back(bench.keying.IsOpen());
            if (keyedAtPlay.size() == 1 && c.toneFirst) {
                pad.Tx();
                pad.TypeKey(c.duringTone);
            }
        };
        if (c.toneFirst) {
            pad.PressButton(1);
        } else {
            pad.Tx();
        }

        const auto& heard = pad.Link().TokenLog();
        ASSERT_EQ(heard.size(), keyedAtPlay.size());
        std::vector<std::string> onTheAir;
        for (std::size_t i = 0; i < heard.size(); ++i)
            if (keyedAtPlay[i]) onTheAir.push_back(heard[i]);
        EXPECT_EQ(onTheAir, c.onTheAir);
        const std::vector<std::int64_t> keyedAt = KeyedAtMs(bench.keying);
        ASSERT_EQ(keyedAt.size(), 1u) << "keyed more than once";
        for (std::size_t i = 0; i < heard.size(); ++i) {
            if (!keyedAtPlay[i]) continue;
            EXPECT_GE(bench.audio.startsMs[i] - keyedAt.front(), settings.TxTemp)
                << "\"" << heard[i] << "\" started before the key-up delay had passed";
        }
        pad.Close();
        EXPECT_TRUE(bench.dialogs.AllAnswered());
    }
}

TEST_F(TouchTonePadTest, TxOnAKeyedPadKeysNothingNewAndWaitsNothing) {
    audio.timedBy = &clock;
    TouchTonePad pad(Seams(), settings, codes);
    pad.Tx();
    const std::size_t keyingEvents = keying.Events().size();
    const std::int64_t before = clock.MonotonicMs();
    pad.Tx();
    pad.PressButton(5);
    EXPECT_EQ(keying.Events().size(), keyingEvents) << "the keying port was touched again";
    ASSERT_EQ(audio.startsMs.size(), 1u);
    EXPECT_EQ(audio.startsMs.front(), before) << "a second key-up delay held the tone back";
    EXPECT_TRUE(pad.Keyed());
}

// Keying by hand is on purpose: the failure of a link whose play failed
// (which then refuses to key while its failure stands) is cleared, and the
// next key goes on the air.
TEST_F(TouchTonePadTest, TxAfterAFailedPlayClearsTheFailureAndKeysAgain) {
    TouchTonePad pad(Seams(), settings, codes);
    pad.Tx();
    audio.result = false;
    dialogs.ExpectMessage("DTMF Error", MessageAnswer::Ok, "could not play all of the DTMF tones");
    pad.PressButton(1);
    ASSERT_FALSE(pad.Keyed());
    ASSERT_TRUE(pad.Link().Failed());
    pad.Tx();
    EXPECT_FALSE(pad.Link().Failed()) << "Tx keyed a link whose failure stood";
    EXPECT_TRUE(pad.Keyed());
    audio.result = true;
    bool onTheAir = false;
    audio.whilePlaying = [&] { onTheAir = keying.IsOpen(); };
    pad.PressButton(2);
    EXPECT_TRUE(onTheAir);
    EXPECT_EQ(pad.Display(), "2");
}

// A close asked for while a tone plays or Tx's key-up delay runs waits for
// it: the tone ends whole on the air (the controller would take a cut one
// for a digit), then the keys still waiting are dropped and the transmitter
// is released, last. Nothing plays or keys after; presses made meanwhile are
// ignored, and a second close is the first one.
TEST_F(TouchTonePadTest, ACloseWhileBusyIsTakenOnceTheToneOrTheDelayHasEnded) {
    using At = PadCloseAt;
    for (const PadCloseMoment& c : PadCloseMoments()) {
        SCOPED_TRACE(c.name);
        LinkTestBench bench;
        TouchTonePad pad(bench.Seams(), settings, codes);
        int closedCalls = 0;
        std::optional<bool> keyedWhenClosed;
        pad.onClosed = [&] {
            ++closedCalls;
            keyedWhenClosed = bench.keying.IsOpen() || bench.keying.Rts();
        };
        std::optional<bool> closedAtOnce;
        std::size_t keyingEventsAtRequest = 0;
        std::size_t playsAtRequest = 0;
        auto askToClose = [&] {
            if (closedAtOnce) return;
            keyingEventsAtRequest = bench.keying.Events().size();
            playsAtRequest = bench.audio.played.size();
            closedAtOnce = pad.Close();
            const std::string shown = pad.Display();
            // All ignored while the close waits.
            pad.PressButton(9);
            pad.TypeKey("8");
            pad.Tx();
            pad.Rx();
            EXPECT_FALSE(pad.Close());
            EXPECT_EQ(pad.Display(), shown) << "a press made while the pad closes was taken";
        };
        std::optional<bool> keyedAtToneEnd;
        StagePadClose(bench, c.at,
                      {[&] { pad.PressButton(2); }, [&] { pad.TypeKey("3"); }, askToClose,
                       [&] { return bench.keying.IsOpen() && bench.keying.Rts(); }},
                      keyedAtToneEnd);
        pad.Tx();
        if (c.at != At::KeyUpDelay) pad.PressButton(1);

        ASSERT_TRUE(closedAtOnce.has_value()) << "the close was never asked for";
        EXPECT_FALSE(*closedAtOnce) << "the pad closed in the middle of its work";
        if (c.at == At::KeyedTone) {
            EXPECT_EQ(keyedAtToneEnd, true) << "the tone was cut by the release";
        }
        EXPECT_EQ(closedCalls, 1);
        EXPECT_EQ(keyedWhenClosed, false) << "the pad closed before releasing the transmitter";
        EXPECT_EQ(pad.Link().TokenLog(), c.heard);
        EXPECT_EQ(bench.audio.played.size(), playsAtRequest) << "a tone played after the close was asked for";
        // After the request only the release: both lines low, the port closed.
        EXPECT_EQ(bench.keying.Events().size() - keyingEventsAtRequest, 3u)
            << "the keying port was touched after the close was asked for";
        EXPECT_TRUE(bench.keying.EndsWithTheLinesClearedThenClosed());
        EXPECT_TRUE(bench.dialogs.AllAnswered());
    }
}

// Tx and Rx pressed while a tone plays wait until it has ended, and take
// their turn among the presses: keying or releasing inside a tone would put
// part of it on the air. A press made during Tx's key-up delay plays after
// it, on the air.
TEST_F(TouchTonePadTest, TxAndRxDuringATonePlayInTheirTurnNeverInsideATone) {
    struct Case {
        const char* what;
        bool keyedFirst;
        // What the user does while the first tone plays; button 2 after it.
        void (TouchTonePad::*during)();
        bool pressDuringKeyUp;
        // The keying line during each tone: the first, then button 2's (and
        // button 3's, pressed during the key-up delay).
        std::vector<bool> keyedDuringTones;
    };
    const Case cases[] = {
        {"Tx during a tone", false, &TouchTonePad::Tx, false, {false, true}},
        {"Rx during a tone", true, &TouchTonePad::Rx, false, {true, false}},
        {"Tx during a tone, a press during its key-up", false, &TouchTonePad::Tx, true, {false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TouchTonePad pad(Seams(), settings, codes);
        if (c.keyedFirst) pad.Tx();
        std::vector<bool> keyedDuringTones;
        bool pressedDuringKeyUp = false;
        clock.whileSleeping = [&] {
            if (c.pressDuringKeyUp && !pressedDuringKeyUp && keying.IsOpen()) {
                pressedDuringKeyUp = true;
                pad.PressButton(3);
            }
        };
        audio.whilePlaying = [&] {
            if (keyedDuringTones.empty()) {
                (pad.*c.during)();
                pad.PressButton(2);
            }
            keyedDuringTones.push_back(keying.IsOpen() && keying.Rts());
        };
        pad.PressButton(1);
        clock.whileSleeping = nullptr;
        audio.whilePlaying = nullptr;
        EXPECT_EQ(keyedDuringTones, c.keyedDuringTones);
        EXPECT_EQ(pad.Display(), c.pressDuringKeyUp ? "123" : "12");
        pad.Close();
    }
}

TEST_F(TouchTonePadTest, APadThatGoesWhileKeyedReleasesTheTransmitter) {
    {
        TouchTonePad pad(Seams(), settings, codes);
        pad.Tx();
        ASSERT_TRUE(keying.IsOpen());
    }
    EXPECT_FALSE(keying.IsOpen());
    EXPECT_FALSE(keying.Rts()) << "the keying line stayed set";
}

TEST_F(TouchTonePadTest, TxOnAKeyingPortThatWillNotOpenShowsItsBox) {
    keying.failOpen = true;
    dialogs.ExpectMessage("Com Port for PTT Port Error", MessageAnswer::Ok, "COM3 could not be opened");
    TouchTonePad pad(Seams(), settings, codes);
    pad.Tx();
    EXPECT_FALSE(pad.Keyed());
}

// The program's last resort while the pad is keyed by Tx, a key typed in
// Tx's key-up delay: the error comes in that delay, or during the key's
// tone or right after it, with another key typed in the tone. The
// transmitter is released before its box; the keys still waiting never play
// and leave the display. A key never tried shows no box; a tone it cut may
// have gone out in part, and says so. After it a key plays as on a pad not
// keyed, and Tx keys again.
TEST_F(TouchTonePadTest, TheLastResortDropsTheKeysWaitingAndTxKeysAgain) {
    enum class At { KeyUpDelay, Tone, AfterTheTone };
    struct Case {
        const char* what;
        At at;
        std::vector<std::string> titles;
        std::vector<std::string> heard;  // on the air before the stop
    };
    const Case cases[] = {
        {"in Tx's key-up delay", At::KeyUpDelay, {kSystemErrorTitle}, {}},
        {"during the key's tone", At::Tone, {kSystemErrorTitle, "DTMF Error"}, {}},
        {"right after the key's tone", At::AfterTheTone, {kSystemErrorTitle}, {"4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LinkTestBench bench;
        bench.audio.timedBy = &bench.clock;
        TouchTonePad pad(bench.Seams(), settings, codes);
        const auto onAir = [&] { return bench.keying.IsOpen() || bench.keying.Rts() || bench.keying.Dtr(); };
        bool stopped = false;
        std::size_t keyingEventsAtStop = 0;
        const auto lastResort = [&] {
            stopped = true;
            ReportUnexpectedError(bench.dialogs, "the frobnicator broke");
            keyingEventsAtStop = bench.keying.Events().size();
        };
        bench.clock.whileSleeping = [&] {
            if (stopped || !bench.keying.IsOpen()) return;
            pad.TypeKey("4");
            if (c.at == At::KeyUpDelay) lastResort();
        };
        std::vector<bool> onAirAtPlay;
        bench.audio.whilePlaying = [&] {
            onAirAtPlay.push_back(onAir());
            if (stopped || c.at == At::KeyUpDelay) return;
            pad.TypeKey("5");
            if (c.at == At::Tone) lastResort();
        };
        // The window events that run once a tone has played.
        bench.clock.onPump = [&] {
            if (!stopped && c.at == At::AfterTheTone && bench.audio.played.size() == 1) lastResort();
        };
        std::vector<std::string> titles;
        bench.dialogs.whileMessageShown = [&](const ScriptedDialogs::Shown& shown) {
            titles.push_back(shown.title);
            EXPECT_FALSE(onAir()) << "\"" << shown.title << "\" showed with the transmitter keyed";
        };
        for (const std::string& title : c.titles) bench.dialogs.ExpectMessage(title, MessageAnswer::Ok);

        pad.Tx();

        ASSERT_TRUE(stopped);
        EXPECT_TRUE(bench.dialogs.AllAnswered()) << bench.dialogs.Pending() << " expected box(es) never shown";
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(bench.audio.played.size(), c.at == At::KeyUpDelay ? 0u : 1u) << "a key waiting played after the stop";
        EXPECT_EQ(pad.Link().TokenLog(), c.heard);
        std::string shown;
        for (const std::string& key : c.heard) shown += key;
        EXPECT_EQ(pad.Display(), shown) << "keys that never played stay shown";
        EXPECT_FALSE(pad.Keyed());
        EXPECT_EQ(bench.keying.Events().size(), keyingEventsAtStop) << "the keying port was touched after the stop";
        EXPECT_TRUE(bench.keying.EndsWithTheLinesClearedThenClosed());

        // The user's next key plays, in the room; Tx keys again, and the
        // key after it goes on the air once the key-up delay has passed.
        const std::size_t playedBefore = bench.audio.played.size();
        pad.PressButton(6);
        ASSERT_EQ(bench.audio.played.size(), playedBefore + 1) << "the user's next key did not play";
        EXPECT_FALSE(onAirAtPlay.back());
        pad.Tx();
        EXPECT_TRUE(pad.Keyed());
        pad.PressButton(7);
        ASSERT_EQ(bench.audio.played.size(), playedBefore + 2) << "the key after Tx did not play";
        EXPECT_TRUE(onAirAtPlay.back());
        const std::vector<std::int64_t> keyedAt = KeyedAtMs(bench.keying);
        ASSERT_EQ(keyedAt.size(), 2u);
        EXPECT_GE(bench.audio.startsMs.back() - keyedAt.back(), settings.TxTemp);
        std::vector<std::string> heard = c.heard;
        heard.insert(heard.end(), {"6", "7"});
        EXPECT_EQ(pad.Link().TokenLog(), heard);
        EXPECT_EQ(pad.Display(), shown + "67");
        pad.Close();
        EXPECT_TRUE(bench.dialogs.AllAnswered());
    }
}

// The keys pressed after a Tx whose keying failed were meant for the air:
// they go with its box rather than sound un-keyed in the room.
TEST_F(TouchTonePadTest, KeysWaitingBehindATxThatCouldNotKeyAreDropped) {
    keying.failOpen = true;
    dialogs.ExpectMessage("Com Port for PTT Port Error", MessageAnswer::Ok, "COM3 could not be opened");
    TouchTonePad pad(Seams(), settings, codes);
    audio.whilePlaying = [&] {
        if (audio.played.size() != 1) return;
        pad.Tx();
        pad.PressButton(2);
        pad.TypeKey("3");
    };
    pad.PressButton(1);
    audio.whilePlaying = nullptr;
    EXPECT_EQ(pad.Link().TokenLog(), (std::vector<std::string>{"1"}));
    EXPECT_EQ(audio.played.size(), 1u) << "a key meant for the air sounded un-keyed";
    EXPECT_EQ(pad.Display(), "1");
    EXPECT_FALSE(pad.Keyed());
    // A press after the box is the user's own, in the room.
    pad.PressButton(4);
    EXPECT_EQ(pad.Display(), "14");
    EXPECT_EQ(pad.Link().TokenLog(), (std::vector<std::string>{"1", "4"}));
}

}  // namespace
}  // namespace qm740::testing
