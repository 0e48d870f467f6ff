// What the program does with an error a handler let out: the keyed
// transmitters are released before its box, their links fail so that nothing
// counts as sent that went out un-keyed, and links that are not keyed are
// left alone.
#include "link/UnexpectedError.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "link/DtmfLink.h"
#include "model/SystemError.h"
#include "support/FakePlatform.h"
#include "support/ScriptedDialogs.h"
#include "support/SimSerialPort.h"
#include "support/VirtualClock.h"

namespace qm740::testing {
namespace {

constexpr const char* kFrobnicatorText =
    "An unexpected error occurred: the frobnicator broke.\r\n\r\nYour configuration is still loaded; save it before "
    "you go on.";

// A link of its own: keying port, sound card and boxes.
struct AirLink {
    explicit AirLink(VirtualClock& clock, ScriptedDialogs& dialogs, const Configuration& codes)
        : keying(clock), link(keying, audio, clock, dialogs, settings, codes) {}
    // DTR of COM2 keys; DTMF mode.
    LinkSettings settings{0, 0, 1, 0, 2, 0};
    SimSerialPort keying;
    RecordingAudio audio;
    DtmfLink link;
    bool OnAir() const { return keying.IsOpen() || keying.Dtr() || keying.Rts(); }
};

class UnexpectedErrorTest : public ::testing::Test {
protected:
    VirtualClock clock;
    ScriptedDialogs dialogs;
    Configuration codes;

    void SetUp() override { codes.Terminator = "D"; }
};

// Four links: keyed now; keyed and released as usual; never keyed; keyed
// and gone. The first is off the air before the box. Every link still there
// is stopped: its operation may be between two keyings (a box open, the
// transmitter released for it), and nothing keys or plays in it again; the
// keying ports of the others are not touched.
TEST_F(UnexpectedErrorTest, EveryLinkIsStoppedAndTheKeyedOneReleasedBeforeTheBox) {
    AirLink keyed(clock, dialogs, codes), released(clock, dialogs, codes), never(clock, dialogs, codes);
    ASSERT_TRUE(keyed.link.KeyAndWaitKeyUp());
    ASSERT_TRUE(released.link.KeyAndWaitKeyUp());
    released.link.ReleaseTransmitter();
    {
        AirLink gone(clock, dialogs, codes);
        ASSERT_TRUE(gone.link.KeyAndWaitKeyUp());
    }
    std::vector<bool> onAirAtBox;
    dialogs.whileMessageShown = [&](const ScriptedDialogs::Shown&) { onAirAtBox.push_back(keyed.OnAir()); };
    const auto releasedEvents = released.keying.Events().size();
    const auto neverEvents = never.keying.Events().size();
    dialogs.ExpectMessage(kSystemErrorTitle, MessageAnswer::Ok);

    ReportUnexpectedError(dialogs, "the frobnicator broke");

    EXPECT_TRUE(dialogs.AllAnswered());
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text, kFrobnicatorText);
    EXPECT_EQ(dialogs.Messages()[0].icon, MessageIcon::Critical);
    EXPECT_EQ(onAirAtBox, std::vector<bool>{false}) << "the box showed with the transmitter keyed";
    EXPECT_TRUE(keyed.keying.EndsWithTheLinesClearedThenClosed());
    EXPECT_TRUE(keyed.link.Failed());
    EXPECT_EQ(keyed.link.PlayCommand({"1"}), LinkResult::PlayFailed);
    EXPECT_TRUE(keyed.audio.played.empty()) << "a released link played on";
    EXPECT_EQ(released.keying.Events().size(), releasedEvents) << "a released link's port was touched";
    EXPECT_EQ(never.keying.Events().size(), neverEvents) << "a link never keyed had its port touched";
    for (AirLink* between : {&released, &never}) {
        EXPECT_TRUE(between->link.Stopped());
        EXPECT_FALSE(between->link.KeyAndWaitKeyUp()) << "a stopped operation keyed again";
        EXPECT_EQ(between->link.PlayCommand({"1"}), LinkResult::PlayFailed);
        EXPECT_TRUE(between->audio.played.empty()) << "a stopped operation played";
        EXPECT_EQ(between->keying.Events().size(), between == &released ? releasedEvents : neverEvents);
    }
    EXPECT_EQ(dialogs.Messages().size(), 1u) << "a stopped link's refusals showed a box";
}

// The error comes while a command's tones play (a handler of the play's
// loop threw): the sound stops, the transmitter is released before the box,
// and the play under way fails although the sound card reports it played:
// its tones went out un-keyed. The operation is told as for any failed play,
// and plays nothing more.
TEST_F(UnexpectedErrorTest, APlayUnderWayFailsAndNothingMorePlays) {
    AirLink air(clock, dialogs, codes);
    ASSERT_TRUE(air.link.KeyAndWaitKeyUp());
    int stopsInPlay = 0;
    air.audio.whilePlaying = [&] {
        const int before = air.audio.stops;
        ReportUnexpectedError(dialogs, "the frobnicator broke");
        stopsInPlay = air.audio.stops - before;
    };
    std::vector<std::pair<std::string, bool>> boxes;
    dialogs.whileMessageShown = [&](const ScriptedDialogs::Shown& shown) { boxes.emplace_back(shown.title, air.OnAir()); };
    dialogs.ExpectMessage(kSystemErrorTitle, MessageAnswer::Ok, "the frobnicator broke")
        .ExpectMessage("DTMF Error", MessageAnswer::Ok);

    EXPECT_EQ(air.link.PlayCommand({"1", "2", "3"}), LinkResult::PlayFailed);

    EXPECT_TRUE(dialogs.AllAnswered());
    const std::vector<std::pair<std::string, bool>> released{{kSystemErrorTitle, false}, {"DTMF Error", false}};
    EXPECT_EQ(boxes, released);
    EXPECT_EQ(stopsInPlay, 1) << "the sound played on with the transmitter released";
    EXPECT_TRUE(air.link.TokenLog().empty()) << "a play cut off the air counted as sent";
    EXPECT_EQ(air.link.SendLock(), LinkResult::PlayFailed);
    EXPECT_EQ(air.audio.played.size(), 1u);
    EXPECT_TRUE(air.keying.EndsWithTheLinesClearedThenClosed());
}

}  // namespace
}  // namespace qm740::testing
