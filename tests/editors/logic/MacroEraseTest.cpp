// Erasing every macro in the controller on virtual time: the serial waits,
// a port that vanishes, the DTMF road with its key, its waits and what
// multimon-ng hears, and the model only emptied once the first erase
// command got through.
#include "editors/logic/MacroErase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/SystemError.h"
#include "support/DatFileSupport.h"
#include "support/DtmfDecoder.h"
#include "support/LinkTestBench.h"
#include "support/SaveReload.h"

namespace qm740::testing {
namespace {

// The sound card of the bench that also notes when each sound began, and
// can refuse the nth.
class TimedAudio : public RecordingAudio {
public:
    // Keeps a reference, so the clock must outlive this object. The fixture gets its clock from a
    // base class, which is built before its members and destroyed after them.
    explicit TimedAudio(VirtualClock& clock) : clock_(clock) {}
    bool PlayWav(const std::vector<std::uint8_t>& wavImage) override {
        // Noted before the base class plays, so the time is that of the start. Entry i belongs to
        // played[i].
        at.push_back(clock_.MonotonicMs());
        RecordingAudio::PlayWav(wavImage);
        // The sound is recorded first and refused afterwards, so a failing play still counts in
        // played. With failingPlay 2 the second call returns false and two sounds are listed. The
        // size is at least 1 here, which is why 0 never matches.
        return static_cast<int>(played.size()) != failingPlay;
    }
    std::vector<std::int64_t> at;
    int failingPlay = 0;  // 1-based; 0 never

private:
    VirtualClock& clock_;
};

class MacroEraseTest : public ::testing::Test, protected LinkTestBench {
protected:
    // Must stay above config, whose initialiser asks it for the path. Members are built in the
    // order they are declared.
    DatFileWorld world;
    Configuration config = FullConfiguration(world.Path("site.dat"));
    // Cable on COM1, no serial delay; keying on COM2 by DTR, 300 ms key-up.
    LinkSettings settings{0, 300, 1, 1, 2, 0};
    TimedAudio timedAudio{clock};
    // Counts how often the erase called back to have the editors reloaded.
    int reloads = 0;

    void SetUp() override {
        // These values differ from what an erase leaves, so that an emptied model can be told from
        // an untouched one.
        config.Macro[3] = "5 126";
        config.ShortMacro[1] = "1";
        config.ExtendedMacro[2] = "1005";
        config.PortToAllow[4] = "1";
        config.PortToAllow[100] = "23";
        config.RcvMacroActive[1] = "17";
        // Three different unlock codes, so the tones heard later show which port each group of
        // commands was for.
        config.CurrentPortUnlock[1] = "123";
        config.CurrentPortUnlock[2] = "4567";
        config.CurrentPortUnlock[3] = "*89";
        config.Lock = "#";
        config.Terminator = "C";
        config.DatSaved = true;
    }
    // Runs after each test, so the failure cases too must close both ports and show every box they
    // announced.
    void TearDown() override {
        EXPECT_TRUE(dialogs.AllAnswered()) << dialogs.Pending() << " expected box(es) never shown";
        EXPECT_FALSE(cable.IsOpen()) << "the erase left the cable open";
        EXPECT_FALSE(keying.IsOpen()) << "the erase left the transmitter keyed";
    }

    MacroEraseOutcome Erase() {
        // The virtual clock fills two of the seams, so waits and time readings agree and no real
        // time passes.
        const LinkSeams seams{cable, keying, timedAudio, clock, clock, dialogs};
        return EraseAllMacros(seams, settings, config, [this] { ++reloads; });
    }

    // What an erase leaves in the model, from `before`.
    static Configuration Emptied(Configuration before) {
        // The parameter is a copy, so the caller's config stays as it was and can still be
        // compared.
        EmptyMacrosAfterErase(before);
        return before;
    }
    // Joins the keys in the order of playing. A sound that cannot be decoded gives a marker text,
    // which then shows up in the failed comparison.
    std::string Heard() const {
        std::string all;
        for (const auto& image : timedAudio.played) {
            const auto keys = DtmfDecoder::DecodeImage(image);
            if (!keys) return "<decoder failed>";
            all += *keys;
        }
        return all;
    }
};

TEST_F(MacroEraseTest, TheEmptiedModelAsTheControllerNowHoldsIt) {
    const Configuration before = config;
    EmptyMacrosAfterErase(config);
    EXPECT_EQ(config.Macro[3], "NONE STORED");
    EXPECT_EQ(config.ShortMacro[50], "NONE STORED");
    EXPECT_EQ(config.ExtendedMacro[2], "NONE STORED");
    // The code itself is kept although its changed flag is expected below.
    EXPECT_EQ(config.MacroCode[3], before.MacroCode[3]);
    EXPECT_EQ(config.PortToAllow[100], "123");
    EXPECT_EQ(config.RcvMacroActive[1], "90");
    EXPECT_EQ(config.RcvMacroInactive[3], "90");
    // Indexes are taken mostly from the ends of the arrays, where a loop that stops early would
    // show. The three macro groups have 40, 50 and 15 entries here, together the 105 of
    // PortToAllow.
    EXPECT_TRUE(config.MacroChanged[40] && config.MacroCodeChanged[1] && config.ShortMacroChanged[50] &&
                config.ShortMacroCodeChanged[1] && config.ExtendedMacroChanged[15] &&
                config.ExtendedMacroCodeChanged[1] && config.PortToAllowChanged[105] &&
                config.RcvMacroActiveChanged[3] && config.RcvMacroInactiveChanged[1]);
    // The single entries are flagged while the two group flags stay clear. DatSaved was set to
    // true in SetUp and must drop, because the model no longer matches the file.
    EXPECT_FALSE(config.MacrosModified || config.PortToAllowModified || config.DatSaved);
    ASSERT_NO_FATAL_FAILURE(ExpectSameAfterSaveAndReload(config, world));
}

TEST_F(MacroEraseTest, WithoutTheEepromOnlyMacros1To90AreTouched) {
    // Replaces what SetUp prepared, so the comparisons below need a fresh copy of this config.
    config = FullConfiguration(world.Path("site.dat"), false);
    const Configuration before = config;
    EmptyMacrosAfterErase(config);
    EXPECT_EQ(config.ShortMacro[50], "NONE STORED");
    // Entry 90 is the last to be reset and 91 the first to be left alone, which pins the border
    // from both sides.
    EXPECT_EQ(config.PortToAllow[90], "123");
    EXPECT_EQ(config.ExtendedMacro[2], before.ExtendedMacro[2]);
    EXPECT_EQ(config.PortToAllow[91], before.PortToAllow[91]);
    EXPECT_FALSE(config.ExtendedMacroChanged[2] || config.ExtendedMacroCodeChanged[2] ||
                 config.PortToAllowChanged[91]);
    ASSERT_NO_FATAL_FAILURE(ExpectSameAfterSaveAndReload(config, world));
}

TEST_F(MacroEraseTest, NoInTheFirstBoxSendsAndChangesNothing) {
    const Configuration before = config;
    dialogs.ExpectMessage("ERASING ALL MACROS and PORT RESTRICTIONS", MessageAnswer::No,
                          "This will IMMEDIATELY erase all macros and all port restrictions IN THE "
                          "CONTROLLER\r\n\r\nAre you sure you want to proceed?\r\nYES to erase ALL, NO to return to "
                          "editing");
    EXPECT_EQ(Erase(), MacroEraseOutcome::Cancelled);
    EXPECT_EQ(dialogs.Messages()[0].icon, MessageIcon::Critical);
    EXPECT_EQ(dialogs.Messages()[0].buttons, MessageButtons::YesNo);
    // The question comes before the port is touched: after a No the cable was not even opened.
    EXPECT_EQ(cable.Opens(), 0);
    EXPECT_TRUE(config == before);
    EXPECT_EQ(reloads, 0);
}

// The settings ask for no serial delay, so the waits measured here are the erase's own.
TEST_F(MacroEraseTest, SerialCommandsWaitAsTheControllerNeeds) {
    dialogs.ExpectMessage("ERASING ALL MACROS and PORT RESTRICTIONS", MessageAnswer::Yes)
        .ExpectMessage("Erase All Macros", MessageAnswer::Ok)
        .ExpectMessage("MACROS ERASED", MessageAnswer::Ok);
    EXPECT_EQ(Erase(), MacroEraseOutcome::Erased);
    const auto lines = TimedLines();
    // Two erase commands, then two commands for each of three ports: 2 + 3 * 2 = 8.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0].first, "1*400499C");
    EXPECT_EQ(lines[1].first, "1*400699C");
    // The first command also has a wait before it, counted from the clock's start.
    EXPECT_GE(lines[0].second, 50);
    EXPECT_GE(lines[1].second - lines[0].second, 50);
    EXPECT_GE(lines[2].second - lines[1].second, 50);
    EXPECT_LT(lines[7].second - lines[2].second, 20) << "nothing else paces the receive macros";
    EXPECT_EQ(reloads, 1);
}

TEST_F(MacroEraseTest, APortThatVanishesAfterTheFirstEraseStillEmptiesTheModel) {
    // The port hangs up on the second erase command, when the first has already got through.
    cable.Controller().AddFault({"1*400699C", sim::Match::Exact, sim::FaultKind::HangUp});
    // Worked out before the erase, since Erase changes config itself.
    const Configuration expected = Emptied(config);
    dialogs.ExpectMessage("ERASING ALL MACROS and PORT RESTRICTIONS", MessageAnswer::Yes)
        .ExpectMessage(kSystemErrorTitle, MessageAnswer::Ok)
        .ExpectMessage("MACROS ERASED", MessageAnswer::Ok);
    // One erase that got through is enough to empty the model. The closing box therefore still
    // appears, after the system error.
    EXPECT_EQ(Erase(), MacroEraseOutcome::PartlyErased);
    EXPECT_TRUE(config == expected);
}

TEST_F(MacroEraseTest, APortThatVanishesOnTheFirstEraseChangesNothing) {
    cable.Controller().AddFault({"1*400499C", sim::Match::Exact, sim::FaultKind::HangUp});
    const Configuration before = config;
    // No closing box is expected after the error. If one were shown, the script would have no
    // answer for it.
    dialogs.ExpectMessage("ERASING ALL MACROS and PORT RESTRICTIONS", MessageAnswer::Yes)
        .ExpectMessage(kSystemErrorTitle, MessageAnswer::Ok);
    EXPECT_EQ(Erase(), MacroEraseOutcome::NotErased);
    EXPECT_TRUE(config == before);
    EXPECT_EQ(reloads, 0);
}

TEST_F(MacroEraseTest, DtmfPlaysTheCommandsWithTheKeyHeldAndTheWaits) {
    // With no port for the cable, the erase takes the DTMF road.
    settings.ComPort = 0;
    const Configuration expected = Emptied(config);
    dialogs.ExpectMessage("ERASING ALL MACROS and PORT RESTRICTIONS", MessageAnswer::Yes)
        .ExpectMessage("ERASE ALL MACROS", MessageAnswer::Yes,
                       "MVK Prepared to send commands to controller to erase all macros\r\nIs your computer connected "
                       "to the radio and is the radio tuned to the proper frequency for repeater control?\r\n\r\nYES "
                       "to proceed and send the erase command, NO to cancel without sending the erase command")
        .ExpectMessage("MACROS ERASED", MessageAnswer::Ok);
    EXPECT_EQ(Erase(), MacroEraseOutcome::Erased);
    EXPECT_EQ(dialogs.Messages()[1].icon, MessageIcon::Question);
    EXPECT_TRUE(config == expected);
    // The keying port is a separate one, so the cable must stay unopened here.
    EXPECT_EQ(cable.Opens(), 0);

    // Unlock, erase; 500 ms; erase, lock; 500 ms; then each port's pair.
    const auto& at = timedAudio.at;
    // Four sounds for the erase and four for each of three ports: 4 + 3 * 4 = 16.
    ASSERT_EQ(at.size(), 16u);
    EXPECT_EQ(at[0], 300) << "the key-up delay first";
    // Playing takes no time on the virtual clock, so equal times mean that no wait lies between
    // two sounds.
    EXPECT_EQ(at[1], at[0]);
    EXPECT_EQ(at[2] - at[1], 500);
    EXPECT_EQ(at[3], at[2]);
    EXPECT_EQ(at[4] - at[3], 500);
    // After the second 500 ms wait the remaining eleven sounds follow without a further one.
    EXPECT_EQ(at[15], at[4]);
    const auto& events = keying.Events();
    ASSERT_GE(events.size(), 2u);
    // DTR is set before the port is opened, so the line's state is already chosen when Open comes.
    EXPECT_EQ(events.front().kind, SimSerialPort::EventKind::Dtr);
    // Keeps the first Open and the last Close. An event that never came stays at -1 and fails the
    // checks below.
    std::int64_t opened = -1, closed = -1;
    for (const auto& event : events) {
        if (event.kind == SimSerialPort::EventKind::Open && opened < 0) opened = event.atMs;
        if (event.kind == SimSerialPort::EventKind::Close) closed = event.atMs;
    }
    EXPECT_EQ(opened, 0);
    // The key has to be held until the last sound has begun, so the port may not close earlier.
    EXPECT_GE(closed, at.back());

    // Skipping only here keeps the timing and keying checks above in force on a machine without
    // the decoder.
    if (const std::string why = DtmfDecoder::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    // Each group opens with an unlock code and closes with the lock, each ended by the terminator
    // C. The two erase commands go out under the first port's code, 123.
    EXPECT_EQ(Heard(),
              "123C*400499C*400699C#C"
              "123C*2113190C*2113090C#C"
              "4567C*2113190C*2113090C#C"
              "*89C*2113190C*2113090C#C");
}

struct DtmfFailureCase {
    // Becomes part of the test's name, so it must be unique and made of characters GoogleTest
    // accepts there.
    const char* name;
    MessageAnswer second;  // the DTMF question
    bool keyingFails;
    int failingPlay;
    std::vector<const char*> boxes;  // after the first
    MacroEraseOutcome outcome;
    // Counts the sounds tried, including the one that failed.
    std::size_t plays;
};
void PrintTo(const DtmfFailureCase& c, std::ostream* os) { *os << c.name; }

class MacroEraseDtmfFailureTest : public MacroEraseTest, public ::testing::WithParamInterface<DtmfFailureCase> {};

// Every case goes through the same two questions and then differs in where it breaks off.
TEST_P(MacroEraseDtmfFailureTest, TheModelChangesOnlyOnceTheFirstErasePlayed) {
    const DtmfFailureCase& c = GetParam();
    settings.ComPort = 0;
    keying.failOpen = c.keyingFails;
    timedAudio.failingPlay = c.failingPlay;
    const Configuration before = config;
    dialogs.ExpectMessage("ERASING ALL MACROS and PORT RESTRICTIONS", MessageAnswer::Yes)
        .ExpectMessage("ERASE ALL MACROS", c.second);
    // Box order matters: the error comes first, and the closing box follows only if the model was
    // emptied.
    for (const char* box : c.boxes) dialogs.ExpectMessage(box, MessageAnswer::Ok);
    EXPECT_EQ(Erase(), c.outcome);
    EXPECT_EQ(timedAudio.played.size(), c.plays);
    // The outcome alone decides which config is expected, the emptied one or the one from before.
    // The reload count follows the same rule.
    EXPECT_TRUE(config == (ModelEmptied(c.outcome) ? Emptied(before) : before));
    EXPECT_EQ(reloads, ModelEmptied(c.outcome) ? 1 : 0);
}

// Sound 1 is the unlock, 2 the first erase, 3 the second erase and 4 the lock. A failure at 2
// leaves the model alone, while one at 4 comes after the erases and empties it. In both cases
// playing stops at the failed sound, well short of the sixteen of a full run.
INSTANTIATE_TEST_SUITE_P(
    Failures, MacroEraseDtmfFailureTest,
    ::testing::Values(
        DtmfFailureCase{"No", MessageAnswer::No, false, 0, {}, MacroEraseOutcome::Cancelled, 0},
        DtmfFailureCase{"KeyingFails", MessageAnswer::Yes, true, 0, {"Com Port for PTT Port Error"},
                        MacroEraseOutcome::NotErased, 0},
        DtmfFailureCase{"FirstEraseDidNotPlay", MessageAnswer::Yes, false, 2, {"DTMF Error"},
                        MacroEraseOutcome::NotErased, 2},
        DtmfFailureCase{"LockDidNotPlay", MessageAnswer::Yes, false, 4, {"DTMF Error", "MACROS ERASED"},
                        MacroEraseOutcome::PartlyErased, 4}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm740::testing
