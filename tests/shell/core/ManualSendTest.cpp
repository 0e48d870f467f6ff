// The manual command: what the box takes, what Send transmits over the cable
// and as tones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "link/DtmfLink.h"
#include "link/SerialLink.h"
#include "shell/core/ManualSend.h"
#include "support/LinkTestBench.h"

namespace qm740::testing {
namespace {

// The settings choose the road: ComPort 1 means the cable, while a default LinkSettings, with
// ComPort 0, means tones. An empty box therefore differs between them, since on the cable the
// prefix still goes out alone as "999".
TEST(PendingManualCommand, CableAddsTheManualPrefixTonesSendTheTextAlone) {
    LinkSettings cable;
    cable.ComPort = 1;
    LinkSettings tones;
    EXPECT_EQ(PendingManualCommand("12*4", cable), "99912*4");
    EXPECT_EQ(PendingManualCommand("", cable), "999");
    EXPECT_EQ(PendingManualCommand("12*4", tones), "12*4");
    EXPECT_EQ(PendingManualCommand("", tones), "");
}

TEST(FilterManualKey, TakesOnlyDtmfCharactersUpperCased) {
    using Action = ManualKey::Action;
    struct Case {
        char32_t typed;
        Action action;
        char character;
        bool beep;
    };
    // Enter is the one key that acts and beeps as well; Backspace passes through silently, so the
    // box can still be edited.
    const Case cases[] = {
        {U'1', Action::Insert, '1', false}, {U'0', Action::Insert, '0', false}, {U'*', Action::Insert, '*', false},
        {U'#', Action::Insert, '#', false}, {U'a', Action::Insert, 'A', false}, {U'b', Action::Insert, 'B', false},
        {U'D', Action::Insert, 'D', false}, {U'e', Action::Drop, 0, true},      {U'x', Action::Drop, 0, true},
        {U' ', Action::Drop, 0, true},      {U'é', Action::Drop, 0, true},      {U'\x101', Action::Drop, 0, true},
        {kEnterKey, Action::Send, 0, true}, {kBackspaceKey, Action::Pass, 0, false},
    };
    for (const Case& c : cases) {
        const ManualKey key = FilterManualKey(c.typed, false);
        // The cast prints the character's code number, because C++20 deletes streaming a char32_t
        // to a narrow stream.
        EXPECT_EQ(key.action, c.action) << static_cast<unsigned>(c.typed);
        EXPECT_EQ(key.character, c.character) << static_cast<unsigned>(c.typed);
        EXPECT_EQ(key.beep, c.beep) << static_cast<unsigned>(c.typed);
        // While a command is on its way, every key is dropped, without a sound.
        const ManualKey whileSending = FilterManualKey(c.typed, true);
        EXPECT_EQ(whileSending.action, Action::Drop) << static_cast<unsigned>(c.typed);
        EXPECT_FALSE(whileSending.beep) << static_cast<unsigned>(c.typed);
    }
}

TEST(ManualBoxText, PastedTextKeepsOnlyDtmfCharacters) {
    EXPECT_EQ(ManualBoxText("ab\r\n12x*#d"), "AB12*#D");
    EXPECT_EQ(ManualBoxText("12*4"), "12*4");
    // These are the two UTF-8 bytes of é; neither may be left behind as a stray character.
    EXPECT_EQ(ManualBoxText("\xC3\xA9"), "");
}

// The bench is a base class, so its ports, clock, audio and dialogs are used by bare name.
// TearDown looks at these members only: a test that builds its own LinkTestBench must check that
// one itself.
class ManualSendTest : public ::testing::Test, protected LinkTestBench {
protected:
    // ComPort starts at 1, so a test of the tones has to set it to 0 before sending.
    LinkSettings settings{0, 300, 1, 1, 2, 0};  // TxTemp 300; COM1 cable, COM2 keying by DTR
    Configuration codes;

    void SetUp() override {
        // Lock and terminator are played together after the command, as the single entry "#D" in
        // the token log.
        codes.Lock = "#";
        codes.Terminator = "D";
    }
    // Runs when the locals of the test body are gone, so a port that its link closes only on
    // destruction still counts as closed.
    void TearDown() override {
        EXPECT_TRUE(dialogs.AllAnswered()) << dialogs.Pending() << " expected box(es) never shown";
        EXPECT_FALSE(cable.IsOpen());
        EXPECT_FALSE(keying.IsOpen()) << "the transmitter was left keyed";
        EXPECT_EQ(keying.Written(), "") << "bytes went into the keying port";
    }
};

TEST_F(ManualSendTest, CableWritesTheOpeningCrThenTheCommandAPauseLater) {
    SerialLink link(cable, clock, clock, dialogs, settings);
    EXPECT_TRUE(SendManualCommand(link, clock, "99912*4"));
    EXPECT_EQ(cable.Written(), "\r99912*4\r");
    const auto& transcript = cable.Controller().Transcript();
    // Each CR ends a line, so the opening one yields an empty first entry. This must be an ASSERT,
    // as the lines below index both entries.
    ASSERT_EQ(transcript.size(), 2u);
    EXPECT_EQ(transcript[0].line, "");
    EXPECT_EQ(transcript[1].line, "99912*4");
    EXPECT_GE(transcript[1].AtMs() - transcript[0].AtMs(), 100.0);
}

TEST_F(ManualSendTest, CableWithNothingPendingOpensNothing) {
    SerialLink link(cable, clock, clock, dialogs, settings);
    // Having nothing to send counts as success, not as a failure.
    EXPECT_TRUE(SendManualCommand(link, clock, ""));
    EXPECT_TRUE(cable.Events().empty());
}

// The command is fixed when the send is asked for: the caller's string
// changed during the send's waits (a window's box, whose events run then)
// changes nothing that goes out, on either road.
TEST_F(ManualSendTest, ACommandChangedByItsCallerDuringTheWaitsGoesOutAsItWasSent) {
    // The tones of "4567" and of the lock, as a send of that command alone plays them.
    LinkTestBench untouched;
    {
        // Building the DtmfLink directly gives tones although settings.ComPort is still 1 here.
        DtmfLink link(untouched.keying, untouched.audio, untouched.clock, untouched.dialogs, settings, codes);
        ASSERT_TRUE(SendManualCommand(link, "4567"));
    }
    ASSERT_EQ(untouched.audio.played.size(), 2u);
    struct Case {
        const char* road;
        int comPort;
        const char* sent;
        const char* wire;
        std::vector<std::vector<std::uint8_t>> played;
    };
    // The cable text already carries its "999", because SendManualCommand sends what it is given
    // and adds no prefix.
    const Case cases[] = {
        {"cable", 1, "9994567", "\r9994567\r", {}},
        {"tones", 0, "4567", "", untouched.audio.played},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        LinkTestBench bench;
        settings.ComPort = c.comPort;
        std::string command = c.sent;
        int changes = 0;
        // Runs at each wait of the send. A send that read the caller's string late would put
        // "456789" or longer on the wire or in the tones.
        bench.clock.whileSleeping = [&] {
            command += "89";
            ++changes;
        };
        EXPECT_TRUE(SendManualCommand(bench.Seams(), settings, codes, command));
        // Without at least one wait the string never changed, and the checks below would prove
        // nothing.
        ASSERT_GT(changes, 0) << "the send did not wait";
        EXPECT_EQ(bench.cable.Written(), c.wire);
        // Compared inside EXPECT_TRUE so that a failure does not print the bytes of every tone.
        EXPECT_TRUE(bench.audio.played == c.played) << "the tones played are not those of the command sent";
        EXPECT_FALSE(bench.keying.IsOpen());
    }
}

TEST_F(ManualSendTest, CablePortThatWillNotOpenSendsNothing) {
    cable.failOpen = true;
    dialogs.ExpectMessage("Serial Port Error", MessageAnswer::Ok, "COM1 could not be opened");
    EXPECT_FALSE(SendManualCommand(Seams(), settings, codes, "99912*4"));
    EXPECT_EQ(cable.Written(), "");
}

// The keying line as each tone played: every play must go out on the air.
class KeyedAudio : public RecordingAudio {
public:
    // Holds references, so the port and the clock must outlive this object.
    KeyedAudio(SerialPort& keying, VirtualClock& clock) : keying_(keying), clock_(clock) {}
    // Samples the line and the time before the base class records the play, so index i in both
    // vectors belongs to play i.
    bool PlayWav(const std::vector<std::uint8_t>& wav) override {
        keyedAtPlay.push_back(keying_.IsOpen());
        playedAtMs.push_back(clock_.MonotonicMs());
        return RecordingAudio::PlayWav(wav);
    }
    std::vector<bool> keyedAtPlay;
    std::vector<std::int64_t> playedAtMs;

private:
    SerialPort& keying_;
    VirtualClock& clock_;
};

struct TonesCase {
    const char* pending;
    std::vector<std::string> tokens;
};
// GoogleTest finds this by argument-dependent lookup; without it a failing case would be shown as
// raw bytes.
void PrintTo(const TonesCase& c, std::ostream* os) { *os << '"' << c.pending << '"'; }

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ManualTonesTest : public ManualSendTest, public ::testing::WithParamInterface<TonesCase> {};

TEST_P(ManualTonesTest, KeysWaitsPlaysTheCommandAndTheLockThenReleases) {
    settings.ComPort = 0;
    KeyedAudio keyedAudio(keying, clock);
    {
        // The link lives in its own scope so that its destructor has run, and any release it makes
        // is logged, before the port's events are examined.
        DtmfLink link(keying, keyedAudio, clock, dialogs, settings, codes);
        EXPECT_TRUE(SendManualCommand(link, GetParam().pending));
        EXPECT_EQ(link.TokenLog(), GetParam().tokens);
    }
    ASSERT_FALSE(keying.Events().empty());
    const auto& keyed = keying.Events();
    const auto open = std::find_if(keyed.begin(), keyed.end(), [](const auto& e) {
        return e.kind == SimSerialPort::EventKind::Open;
    });
    ASSERT_NE(open, keyed.end());
    EXPECT_EQ(open->comNumber, 2);
    EXPECT_TRUE(keying.Dtr() || std::any_of(keyed.begin(), open, [](const auto& e) {
                    return e.kind == SimSerialPort::EventKind::Dtr && e.on;
                }));
    // Close has to be the very last event: nothing may touch the keying port after the release.
    EXPECT_EQ(keyed.back().kind, SimSerialPort::EventKind::Close);
    ASSERT_FALSE(keyedAudio.playedAtMs.empty());
    // Measured from the opening of the port: with TxTemp 300, a port opened at 1000 ms allows no
    // tone before 1300 ms.
    EXPECT_GE(keyedAudio.playedAtMs.front() - open->atMs, 300) << "no key-up wait before the first tone";
    for (bool on : keyedAudio.keyedAtPlay) EXPECT_TRUE(on) << "a tone played with the transmitter released";
}

// The names are spelled out because GoogleTest allows no "*" and no empty string in a test name.
// The empty command still plays the lock, unlike on the cable, where nothing is even opened.
INSTANTIATE_TEST_SUITE_P(Commands, ManualTonesTest,
                         ::testing::Values(TonesCase{"12*4", {"12*4", "#D"}}, TonesCase{"", {"#D"}}),
                         [](const auto& info) { return std::string(*info.param.pending ? "Digits" : "Empty"); });

TEST_F(ManualSendTest, TonesWithAKeyingPortThatWillNotOpenPlayNothing) {
    settings.ComPort = 0;
    keying.failOpen = true;
    dialogs.ExpectMessage("Com Port for PTT Port Error", MessageAnswer::Ok, "COM2 could not be opened");
    EXPECT_FALSE(SendManualCommand(Seams(), settings, codes, "12*4"));
    // Failing to key must stop the send before any tone, or the command would sound without being
    // transmitted.
    EXPECT_TRUE(audio.played.empty());
    EXPECT_TRUE(cable.Events().empty());
}

TEST_F(ManualSendTest, TonesThatDidNotPlayAreNoSuccessAndStillRelease) {
    settings.ComPort = 0;
    audio.result = false;
    dialogs.ExpectMessage("DTMF Error", MessageAnswer::Ok);
    EXPECT_FALSE(SendManualCommand(Seams(), settings, codes, "12*4"));
    // The one play is the command's own. TearDown then confirms that the keying port was closed in
    // spite of the failure.
    EXPECT_EQ(audio.played.size(), 1u) << "the lock was played after the command failed";
}

}  // namespace
}  // namespace qm740::testing
