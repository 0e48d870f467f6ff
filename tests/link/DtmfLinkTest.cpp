// The DTMF link: the token table, one sound per command with its gaps, the
// framing codes, keying through the serial double, and what multimon-ng hears.
#include "link/DtmfLink.h"

#include <gtest/gtest.h>

#include "link/ToneSynthesis.h"
#include "support/DtmfDecoder.h"
#include "support/FakePlatform.h"
#include "support/ScriptedDialogs.h"
#include "support/SimSerialPort.h"
#include "support/VirtualClock.h"

namespace qm740::testing {
namespace {

using Kind = SimSerialPort::EventKind;

TEST(DtmfTokens, TableIsExactAndCaseSensitive) {
    struct Case {
        const char* token;
        const char* key;
        int row, column;
    };
    const Case cases[] = {
        {"1", "1", 697, 1209},  {"2", "2", 697, 1336},  {"3", "3", 697, 1477},  {"A", "A", 697, 1633},
        {"13", "A", 697, 1633}, {"4", "4", 770, 1209},  {"5", "5", 770, 1336},  {"6", "6", 770, 1477},
        {"B", "B", 770, 1633},  {"14", "B", 770, 1633}, {"7", "7", 852, 1209},  {"8", "8", 852, 1336},
        {"9", "9", 852, 1477},  {"C", "C", 852, 1633},  {"15", "C", 852, 1633}, {"*", "*", 941, 1209},
        {"11", "*", 941, 1209}, {"0", "0", 941, 1336},  {"#", "#", 941, 1477},  {"12", "#", 941, 1477},
        {"D", "D", 941, 1633},  {"16", "D", 941, 1633},
    };
    for (const Case& c : cases) {
        const TonePair pair = DtmfTokenPair(c.token);
        EXPECT_EQ(pair.row, c.row) << c.token;
        EXPECT_EQ(pair.column, c.column) << c.token;
        EXPECT_EQ(DtmfTokenKey(c.token), c.key) << c.token;
    }
    for (const char* none : {"a", "d", "45", "10", "17", "", " 1", "1 ", "**", "E"}) {
        EXPECT_FALSE(DtmfTokenPair(none).valid()) << '"' << none << '"';
        EXPECT_EQ(DtmfTokenKey(none), "") << '"' << none << '"';
    }
}

class DtmfLinkTest : public ::testing::Test {
protected:
    VirtualClock clock;
    ScriptedDialogs dialogs;
    SimSerialPort keying{clock};
    RecordingAudio audio;
    // DTMFToneDelay 0, TxTemp 300, RTS keying, DTMF mode, COM4 keys.
    LinkSettings settings{0, 300, 2, 0, 4, 0};
    Configuration codes;

    void SetUp() override {
        codes.CurrentPortUnlock[1] = "123";
        codes.CurrentPortUnlock[2] = " 4*A# ";
        codes.CurrentPortUnlock[3] = "98765432";
        codes.Lock = "0C";
        codes.Terminator = "D";
    }
    void TearDown() override {
        EXPECT_TRUE(dialogs.AllAnswered());
        EXPECT_EQ(keying.Written(), "") << "bytes went to the keying port";
    }
    DtmfLink Link() { return DtmfLink(keying, audio, clock, dialogs, settings, codes); }
    std::string Heard(const DtmfLink& link) const {
        std::string all;
        for (const std::string& entry : link.TokenLog()) all += entry;
        return all;
    }
};

TEST_F(DtmfLinkTest, CommandIsOneSoundOfGapsAndTonesEndedByTheTerminator) {
    struct Case {
        long toneDelay;
        int gapMs;  // at least 50 ms, the tone delay when larger
    };
    for (const Case c : {Case{0, 50}, Case{30, 50}, Case{50, 50}, Case{120, 120}}) {
        settings.DTMFToneDelay = c.toneDelay;
        audio.played.clear();
        DtmfLink link = Link();
        ASSERT_EQ(link.PlayCommand({"1", "1", "11"}), LinkResult::Accepted);
        ASSERT_EQ(audio.played.size(), 1u) << "one call for the whole command";
        const WavBuffer expected = ToneSequenceImage({{c.gapMs, 697, 1209, 100},
                                                      {c.gapMs, 697, 1209, 100},
                                                      {c.gapMs, 941, 1209, 100},
                                                      {c.gapMs, 941, 1633, 100}});
        EXPECT_EQ(audio.played[0], expected) << "tone delay " << c.toneDelay;
        EXPECT_EQ(link.TokenLog(), std::vector<std::string>{"11*D"});
    }
}

TEST_F(DtmfLinkTest, TextThatIsNoTokenKeepsItsGapAndPlaysNothing) {
    DtmfLink link = Link();
    ASSERT_EQ(link.PlayTokens({"1", "a", "45", "2"}), LinkResult::Accepted);
    ASSERT_EQ(audio.played.size(), 1u);
    EXPECT_EQ(audio.played[0], ToneSequenceImage({{50, 697, 1209, 100}, {50, 0, 0, 0}, {50, 0, 0, 0},
                                                  {50, 697, 1336, 100}}));
    EXPECT_EQ(Heard(link), "12");

    // Nothing to sound at all: the gap passes on the clock, the sound card
    // is left alone.
    const auto before = clock.MonotonicMs();
    ASSERT_EQ(link.PlayDtmfToken("45"), LinkResult::Accepted);
    EXPECT_EQ(clock.MonotonicMs() - before, 50);
    EXPECT_EQ(audio.played.size(), 1u);
    EXPECT_EQ(link.PlayTokens({}), LinkResult::Accepted);
    EXPECT_EQ(audio.played.size(), 1u);
}

TEST_F(DtmfLinkTest, CodesPlayAsTheFramingNeeds) {
    struct Case {
        const char* name;
        LinkResult (*play)(DtmfLink&);
        const char* heard;
    };
    const Case cases[] = {
        {"unlock 1", [](DtmfLink& l) { return l.SendPortUnlock(1); }, "123D"},
        {"unlock 2 trimmed, * # A in place", [](DtmfLink& l) { return l.SendPortUnlock(2); }, "4*A#D"},
        {"unlock of eight", [](DtmfLink& l) { return l.SendPortUnlock(3); }, "98765432D"},
        {"lock", [](DtmfLink& l) { return l.SendLock(); }, "0CD"},
        {"lock after a new terminator", [](DtmfLink& l) { return l.SendLockWith("#"); }, "0C#"},
        {"digits upper-cased", [](DtmfLink& l) { return l.SendDigitString("a1b*"); }, "A1B*"},
        {"empty digits", [](DtmfLink& l) { return l.SendDigitString(""); }, ""},
    };
    for (const Case& c : cases) {
        audio.played.clear();
        DtmfLink link = Link();
        EXPECT_EQ(c.play(link), LinkResult::Accepted) << c.name;
        EXPECT_EQ(Heard(link), c.heard) << c.name;
        EXPECT_EQ(audio.played.size(), std::string(c.heard).empty() ? 0u : 1u) << c.name;
    }
}

TEST_F(DtmfLinkTest, UnlockOverTheCablePlaysNothing) {
    settings.ComPort = 2;
    DtmfLink link = Link();
    EXPECT_EQ(link.SendPortUnlock(1), LinkResult::Accepted);
    EXPECT_TRUE(audio.played.empty());
    EXPECT_GT(clock.Pumps(), 0);
}

TEST_F(DtmfLinkTest, KeyingLineFollowsWhichSendWithTheOtherLowFromTheOpening) {
    struct Case {
        int whichSend;
        bool dtr, rts;
    };
    for (const Case c : {Case{1, true, false}, Case{2, false, true}, Case{0, false, true}, Case{7, false, true}}) {
        VirtualClock caseClock;
        SimSerialPort port{caseClock};
        settings.WhichSend = c.whichSend;
        {
            DtmfLink link(port, audio, caseClock, dialogs, settings, codes);
            ASSERT_TRUE(link.KeyAndWaitKeyUp());
            // Both lines are set before the port opens; once it is open the
            // keying line is raised again, so that the device answers it.
            const std::vector<SimSerialPort::Event> expected{{Kind::Dtr, c.dtr, 0, 0},
                                                             {Kind::Rts, c.rts, 0, 0},
                                                             {Kind::Open, false, 4, 0},
                                                             {c.dtr ? Kind::Dtr : Kind::Rts, true, 0, 0}};
            std::vector<SimSerialPort::Event> seen = port.Events();
            for (auto& e : seen) e.comNumber = e.kind == Kind::Open ? e.comNumber : 0;
            EXPECT_EQ(seen, expected) << "WhichSend " << c.whichSend;
            EXPECT_EQ(port.Dtr(), c.dtr);
            EXPECT_EQ(port.Rts(), c.rts);

            // Keying again touches nothing.
            const auto keyedEvents = port.Events().size();
            ASSERT_TRUE(link.KeyAndWaitKeyUp());
            EXPECT_EQ(port.Events().size(), keyedEvents);
            // Released: both lines low while the port is still open (a port
            // that keeps its lines on close would stay keyed), then closed.
            link.ReleaseTransmitter();
            EXPECT_TRUE(port.EndsWithTheLinesClearedThenClosed());
            // Unkeying a closed port does nothing.
            const auto events = port.Events().size();
            link.ReleaseTransmitter();
            EXPECT_EQ(port.Events().size(), events);
        }
        EXPECT_EQ(port.Written(), "");
    }
}

TEST_F(DtmfLinkTest, TheLinkUnkeysWhenItEnds) {
    {
        DtmfLink link = Link();
        ASSERT_TRUE(link.KeyAndWaitKeyUp());
        ASSERT_TRUE(keying.IsOpen());
    }
    EXPECT_FALSE(keying.IsOpen());
    EXPECT_TRUE(keying.EndsWithTheLinesClearedThenClosed());
}

// Keying and the key-up delay are one step: it is true only when the
// transmitter is keyed and its delay has passed, so whatever plays next
// starts no sooner than TxTemp after the keying line rose. A link keyed
// already keys nothing new and waits nothing; one that cannot or may not
// key waits nothing. A retry on purpose (ClearPlayFailure) clears a failed
// play but never the last resort's stop; a new operation clears both.
TEST_F(DtmfLinkTest, KeyAndWaitKeyUpKeysThenWaitsOrDoesNeither) {
    struct Case {
        const char* name;
        void (*before)(DtmfLink&, RecordingAudio&, ScriptedDialogs&);
        bool stopDuringTheWait;
        bool failOpen;
        bool keyed;         // the result, and the transmitter after it
        int opens;          // keying port openings by the call
        std::int64_t waitedMs;
        const char* box;    // shown by the call, or null
    };
    const auto nothing = [](DtmfLink&, RecordingAudio&, ScriptedDialogs&) {};
    const auto keyed = [](DtmfLink& l, RecordingAudio&, ScriptedDialogs&) { ASSERT_TRUE(l.KeyAndWaitKeyUp()); };
    // Static, so that the retried cases below call them without a capture.
    static const auto failedPlay = [](DtmfLink& l, RecordingAudio& a, ScriptedDialogs& d) {
        d.ExpectMessage("DTMF Error", MessageAnswer::Ok);
        ASSERT_TRUE(l.KeyAndWaitKeyUp());
        a.result = false;
        ASSERT_EQ(l.SendLock(), LinkResult::PlayFailed);
        a.result = true;
    };
    static const auto stopped = [](DtmfLink& l, RecordingAudio&, ScriptedDialogs&) {
        ASSERT_TRUE(l.KeyAndWaitKeyUp());
        StopEveryLink();
    };
    const auto stoppedThenRetried = [](DtmfLink& l, RecordingAudio& a, ScriptedDialogs& d) {
        stopped(l, a, d);
        l.ClearPlayFailure();
    };
    const auto failedThenRetried = [](DtmfLink& l, RecordingAudio& a, ScriptedDialogs& d) {
        failedPlay(l, a, d);
        l.ClearPlayFailure();
    };
    const auto stoppedThenANewOperation = [](DtmfLink& l, RecordingAudio&, ScriptedDialogs&) {
        ASSERT_TRUE(l.KeyAndWaitKeyUp());
        StopEveryLink();
        l.BeginNewOperation();
    };
    const Case cases[] = {
        {"not keyed", nothing, false, false, true, 1, 300, nullptr},
        {"keyed already", keyed, false, false, true, 0, 0, nullptr},
        {"the keying port will not open", nothing, false, true, false, 0, 0, "Com Port for PTT Port Error"},
        {"a play failed", failedPlay, false, false, false, 0, 0, nullptr},
        {"a play failed, then retried on purpose", failedThenRetried, false, false, true, 1, 300, nullptr},
        {"stopped by the last resort", stopped, false, false, false, 0, 0, nullptr},
        {"stopped, then retried on purpose", stoppedThenRetried, false, false, false, 0, 0, nullptr},
        {"stopped, then a new operation", stoppedThenANewOperation, false, false, true, 1, 300, nullptr},
        {"stopped during the delay", nothing, true, false, false, 1, 300, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualClock caseClock;
        SimSerialPort port{caseClock};
        RecordingAudio caseAudio;
        caseAudio.timedBy = &caseClock;
        DtmfLink link(port, caseAudio, caseClock, dialogs, settings, codes);
        c.before(link, caseAudio, dialogs);
        if (c.box != nullptr) dialogs.ExpectMessage(c.box, MessageAnswer::Ok);
        port.failOpen = c.failOpen;
        caseClock.whileSleeping = [&] {
            if (c.stopDuringTheWait) StopEveryLink();
        };
        const int opensBefore = port.Opens();
        const auto eventsBefore = port.Events().size();
        const std::size_t boxesBefore = dialogs.Messages().size();
        const std::int64_t startMs = caseClock.MonotonicMs();

        EXPECT_EQ(link.KeyAndWaitKeyUp(), c.keyed);

        caseClock.whileSleeping = nullptr;
        EXPECT_EQ(link.Keyed(), c.keyed);
        EXPECT_EQ(port.Opens() - opensBefore, c.opens);
        if (c.opens == 0 && c.box == nullptr) {
            EXPECT_EQ(port.Events().size(), eventsBefore) << "the keying port was touched";
        }
        EXPECT_EQ(caseClock.MonotonicMs() - startMs, c.waitedMs);
        EXPECT_EQ(dialogs.Messages().size() - boxesBefore, c.box != nullptr ? 1u : 0u);
        EXPECT_TRUE(dialogs.AllAnswered());

        // What plays next: on the air no sooner than TxTemp after the
        // keying; on a failed or stopped link nothing, and no box (the play
        // was not tried). A port that would not open is the caller's to stop
        // on.
        if (c.failOpen) continue;
        const std::size_t played = caseAudio.played.size();
        EXPECT_EQ(link.PlayCommand({"1"}), c.keyed ? LinkResult::Accepted : LinkResult::PlayFailed);
        if (c.keyed) {
            std::int64_t keyedAt = -1;
            for (const auto& event : port.Events())
                if (event.kind == Kind::Open) keyedAt = event.atMs;
            ASSERT_EQ(caseAudio.startsMs.size(), played + 1);
            EXPECT_GE(caseAudio.startsMs.back() - keyedAt, settings.TxTemp);
        } else {
            EXPECT_EQ(caseAudio.played.size(), played) << "a play was tried off the air";
            EXPECT_EQ(dialogs.Messages().size(), boxesBefore) << "a play not tried showed a box";
        }
        link.ReleaseTransmitter();
    }
}

TEST_F(DtmfLinkTest, KeyingPortThatCannotOpenShowsThePttBox) {
    keying.failOpen = true;
    dialogs.ExpectMessage("Com Port for PTT Port Error", MessageAnswer::Ok,
                          "COM4 could not be opened to key the transmitter\r\n\r\n"
                          "This is most likely caused by one of the following reasons:\r\n"
                          "1. Your serial cable (or USB cable) is not connected to the computer\r\n"
                          "2. You have configured MVK with the wrong DTMF port (Configure MVK --> Use DTMF --> "
                          "Com # For PTT)\r\n");
    DtmfLink link = Link();
    EXPECT_FALSE(link.KeyAndWaitKeyUp());
    EXPECT_EQ(clock.MonotonicMs(), 0) << "a transmitter that was not keyed waited its key-up delay";
    const auto boxes = dialogs.Messages();
    ASSERT_EQ(boxes.size(), 1u);
    const auto& box = boxes[0];
    EXPECT_EQ(box.icon, MessageIcon::Exclamation);
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    EXPECT_TRUE(box.text.ends_with(
        "6. The serial port is in use by another program\r\n\r\nPlease check your connections and try again"));
    EXPECT_TRUE(audio.played.empty());
}

// The framing of one exchange, as every caller runs it, with the sound card
// failing from the first command: one box, nothing more is played.
TEST_F(DtmfLinkTest, PlayFailureStopsTheExchangeWithOneBox) {
    dialogs.ExpectMessage("DTMF Error", MessageAnswer::Ok,
                          "MVK could not play all of the DTMF tones through the sound card, so the QM740 may have "
                          "received only some of them, or none.\r\n\r\nPlease check the computer's sound output and "
                          "try again");
    audio.result = false;
    // However long the box stays up, the transmitter is off the air by then.
    dialogs.whileMessageShown = [this](const ScriptedDialogs::Shown&) {
        EXPECT_FALSE(keying.IsOpen());
        EXPECT_FALSE(keying.Rts());
    };
    DtmfLink link = Link();
    ASSERT_TRUE(link.KeyAndWaitKeyUp());
    EXPECT_EQ(clock.SleptMs(), 300);
    EXPECT_EQ(link.SendPortUnlock(1), LinkResult::PlayFailed);
    EXPECT_TRUE(link.Failed());
    EXPECT_EQ(link.PlayCommand({"1", "2"}), LinkResult::PlayFailed);
    EXPECT_EQ(link.SendLock(), LinkResult::PlayFailed);
    EXPECT_EQ(audio.played.size(), 1u) << "only the first play was tried";
    EXPECT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_TRUE(link.TokenLog().empty()) << "nothing counts as played";
    link.ReleaseTransmitter();
    EXPECT_FALSE(keying.IsOpen());
}

// A failed link keys nothing more: the keying port is not touched and no
// box shows (the failure's box has). An operation that tries again on
// purpose clears the failure; then it keys, and plays.
TEST_F(DtmfLinkTest, AFailedLinkIsNotKeyedAgainUntilItsFailureIsCleared) {
    dialogs.ExpectMessage("DTMF Error", MessageAnswer::Ok);
    DtmfLink link = Link();
    ASSERT_TRUE(link.KeyAndWaitKeyUp());
    audio.result = false;
    ASSERT_EQ(link.SendLock(), LinkResult::PlayFailed);
    ASSERT_FALSE(keying.IsOpen());
    const auto events = keying.Events().size();
    const auto boxes = dialogs.Messages().size();

    EXPECT_FALSE(link.KeyAndWaitKeyUp());
    EXPECT_FALSE(link.Keyed());
    EXPECT_EQ(keying.Events().size(), events) << "the keying port was touched";
    EXPECT_FALSE(keying.Rts());
    EXPECT_EQ(dialogs.Messages().size(), boxes) << "a refusal opened a box";
    EXPECT_EQ(link.SendPortUnlock(1), LinkResult::PlayFailed);
    EXPECT_EQ(audio.played.size(), 1u);

    link.ClearPlayFailure();
    audio.result = true;
    EXPECT_TRUE(link.KeyAndWaitKeyUp());
    EXPECT_TRUE(keying.IsOpen());
    EXPECT_TRUE(keying.Rts());
    EXPECT_EQ(link.SendPortUnlock(1), LinkResult::Accepted);
    EXPECT_EQ(link.TokenLog(), std::vector<std::string>{"123D"});
    link.ReleaseTransmitter();
    EXPECT_TRUE(keying.EndsWithTheLinesClearedThenClosed());
}

// The configure menu takes tone delays up to 2147483647 ms: a sound that
// long cannot be built (nor held by one WAV image), and must fail like any
// sound that did not play rather than end the program.
TEST_F(DtmfLinkTest, AToneDelayBeyondOneSoundFailsThePlayWithItsBox) {
    settings.DTMFToneDelay = 2147483647;
    struct Case {
        const char* name;
        LinkResult (*play)(DtmfLink&);
        LinkResult result;
        std::int64_t sleptMs;
    };
    const Case cases[] = {
        {"a command", [](DtmfLink& l) { return l.PlayCommand({"1"}); }, LinkResult::PlayFailed, 0},
        {"the lock", [](DtmfLink& l) { return l.SendLock(); }, LinkResult::PlayFailed, 0},
        // Nothing to sound: only the gaps pass, each in full.
        {"no token", [](DtmfLink& l) { return l.PlayTokens({"45", "45"}); }, LinkResult::Accepted,
         2 * std::int64_t{2147483647}},
    };
    for (const Case& c : cases) {
        if (c.result == LinkResult::PlayFailed)
            dialogs.ExpectMessage("DTMF Error", MessageAnswer::Ok, "could not play all of the DTMF tones");
        const std::int64_t before = clock.MonotonicMs();
        DtmfLink link = Link();
        EXPECT_EQ(c.play(link), c.result) << c.name;
        EXPECT_EQ(clock.MonotonicMs() - before, c.sleptMs) << c.name;
        EXPECT_TRUE(link.TokenLog().empty()) << c.name;
        EXPECT_TRUE(audio.played.empty()) << c.name;
        EXPECT_TRUE(dialogs.AllAnswered()) << c.name;
    }
}

TEST_F(DtmfLinkTest, MultimonHearsWhatTheLogSays) {
    if (const std::string why = DtmfDecoder::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    codes.CurrentPortUnlock[1] = "*1#9";
    struct Case {
        const char* name;
        LinkResult (*play)(DtmfLink&);
    };
    const Case cases[] = {
        {"all sixteen keys",
         [](DtmfLink& l) {
             return l.PlayCommand({"1", "2", "3", "13", "4", "5", "6", "14", "7", "8", "9", "15", "11", "0", "12"});
         }},
        {"*10001", [](DtmfLink& l) { return l.PlayCommand({"*", "1", "0", "0", "0", "1"}); }},
        {"00", [](DtmfLink& l) { return l.PlayTokens({"0", "0"}); }},
        {"unlock with * and #", [](DtmfLink& l) { return l.SendPortUnlock(1); }},
    };
    for (const Case& c : cases) {
        audio.played.clear();
        DtmfLink link = Link();
        ASSERT_EQ(c.play(link), LinkResult::Accepted) << c.name;
        ASSERT_EQ(audio.played.size(), 1u);
        const auto heard = DtmfDecoder::DecodeImage(audio.played[0]);
        ASSERT_TRUE(heard) << c.name;
        EXPECT_EQ(*heard, Heard(link)) << c.name;
    }
}

}  // namespace
}  // namespace qm740::testing
