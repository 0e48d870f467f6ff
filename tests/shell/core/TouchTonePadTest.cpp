// The touch-tone pad: button tokens, the display, keying by hand.
#include <gtest/gtest.h>

#include <string>

#include "shell/core/TouchTonePad.h"
#include "support/LinkTestBench.h"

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

TEST_F(TouchTonePadTest, TxWaitsTheKeyUpDelayThenKeysAndClosingReleases) {
    TouchTonePad pad(Seams(), settings, codes);
    pad.Tx();
    EXPECT_TRUE(pad.Keyed());
    ASSERT_TRUE(keying.IsOpen());
    EXPECT_EQ(keying.ComNumber(), 3);
    EXPECT_TRUE(keying.Rts());
    EXPECT_FALSE(keying.Dtr());
    EXPECT_GE(clock.MonotonicMs(), 250);
    pad.Close();
    EXPECT_FALSE(keying.IsOpen());
    EXPECT_FALSE(keying.Rts()) << "the keying line stayed set";
    EXPECT_FALSE(pad.Keyed());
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
        clock.onPump = [&] {
            if (c.pressDuringKeyUp && !pressedDuringKeyUp && keyedDuringTones.size() == 1 && !keying.IsOpen()) {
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
        clock.onPump = nullptr;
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

}  // namespace
}  // namespace qm740::testing
