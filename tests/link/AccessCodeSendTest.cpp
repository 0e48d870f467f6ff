// Sending new access codes from the access-code window: over the cable into
// the simulated controller, as tones decoded by multimon-ng, the stops at a
// refusal, a tone that did not play or a port that did not open, and codes
// saved for later that go with the next complete upload.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controller-sim/ControllerLogic.h"
#include "link/SerialLink.h"
#include "link/UploadDriver.h"
#include "model/DatFile.h"
#include "model/Settings.h"
#include "support/AccessCodeSupport.h"
#include "support/DatFileSupport.h"
#include "support/DtmfDecoder.h"
#include "support/PythonConfigParser.h"

namespace qm740 {
namespace {

using testing::AccessCodeWorld;
using testing::kLockBox;
using testing::kPort1;
using testing::kPort2;
using testing::kTerminatorBox;

// Enters new codes through the access-code window's handlers, lets cmdSend_Click send them to
// simulated ports or a recorded sound card, and compares what went out with the configuration and
// the data file. A code that was sent moves from its New field to the current one, while one that
// was not sent stays new with its changed flag. The window asks before it sends, so the Yes has to
// be queued here before the click. The last test goes another way: it saves the codes, loads them
// afresh and sends them with a complete upload.
void AnswerYes(AccessCodeWorld& world) { world.dialogs.ExpectMessage("UPDATE CONTROLLER", MessageAnswer::Yes); }

TEST(AccessCodeSendTest, OverTheCableTheCodesGoInTheFixedOrderAndBecomeCurrent) {
    AccessCodeWorld world;
    world.codes.NewTerminatorSet_Change("c");
    world.codes.NewLockSet_Change("*9");
    world.codes.NewPortUnlockSet_Change(3, "3333");
    world.codes.NewPortUnlockSet_Change(1, "1111");
    AnswerYes(world);
    EXPECT_EQ(world.codes.cmdSend_Click(), std::nullopt);
    EXPECT_TRUE(world.dialogs.AllAnswered());
    // Entered as terminator, lock, port 3 and port 1, the codes go out as port 1, port 3, lock and
    // terminator; the typed "c" is sent as "C".
    EXPECT_EQ(world.Lines(), (std::vector<std::string>{"1*90001111", "3*90003333", "1*9010*9", "1*9020C"}));
    EXPECT_EQ(world.cable.Controller().Accepted(), world.Lines());
    EXPECT_FALSE(world.cable.IsOpen());
    EXPECT_EQ(world.config.CurrentPortUnlock[1], "1111");
    EXPECT_EQ(world.config.Lock, "*9");
    EXPECT_EQ(world.config.Terminator, "C");
    EXPECT_FALSE(world.config.NewTerminatorChanged);
    auto keys = world.UnlockKeys();
    // On disk, too, the code has moved: the current key holds it and the new key is empty, so a
    // later upload will not find it waiting.
    EXPECT_EQ(keys["currentportunlock(3)"], "3333");
    EXPECT_EQ(keys["newportunlock(3)"], "");
    EXPECT_EQ(keys["lock"], "*9");
    EXPECT_EQ(keys["terminator"], "C");
    EXPECT_EQ(keys["newterminator"], "");
    EXPECT_EQ(world.codes.PendingEdit(), -1);
    EXPECT_EQ(world.codes.WorkNew(kTerminatorBox), "");
}

TEST(AccessCodeSendTest, ARefusalAtTheLockLeavesThePortsCurrentAndTheRestNew) {
    AccessCodeWorld world;
    // A prefix match refuses the lock line whatever code follows the command, here "1*9010*", and
    // lets the two port lines before it through.
    world.cable.Controller().AddFault({"1*9010", sim::Match::Prefix, sim::FaultKind::Refuse});
    world.codes.NewPortUnlockSet_Change(1, "1111");
    world.codes.NewPortUnlockSet_Change(3, "3333");
    world.codes.NewLockSet_Change("*");
    world.codes.NewTerminatorSet_Change("C");
    AnswerYes(world);
    world.dialogs.ExpectMessage("QM740 Communications Error", MessageAnswer::Ok, "1*9010*");
    world.codes.cmdSend_Click();
    EXPECT_TRUE(world.dialogs.AllAnswered());
    // The terminator line "1*9020C" is missing because sending stops at the first refusal.
    EXPECT_EQ(world.Lines(), (std::vector<std::string>{"1*90001111", "3*90003333", "1*9010*"}));
    EXPECT_FALSE(world.cable.IsOpen());

    EXPECT_EQ(world.config.CurrentPortUnlock[1], "1111");
    EXPECT_EQ(world.config.CurrentPortUnlock[3], "3333");
    EXPECT_FALSE(world.config.NewPortUnlockChanged[1]);
    // The lock in force is still "#", as the controller did not take the new one; "*" waits in
    // NewLock with its flag set, and the terminator, which was never tried, is kept in the same
    // way.
    EXPECT_EQ(world.config.Lock, "#");
    EXPECT_EQ(world.config.NewLock, "*");
    EXPECT_TRUE(world.config.NewLockChanged);
    EXPECT_EQ(world.config.Terminator, "D");
    EXPECT_EQ(world.config.NewTerminator, "C");
    EXPECT_TRUE(world.config.NewTerminatorChanged);

    const auto read = testing::ReadWithConfigParser(world.config.DatFileName);
    ASSERT_TRUE(read.has_value());
    const auto key = [&](const char* name) { return read->at({"Unlock", name}); };
    EXPECT_EQ(key("currentportunlock(1)"), "1111");
    EXPECT_EQ(key("newportunlock(1)"), "");
    // Port 2 was not edited, so writing the other ports' codes must leave its code as it was.
    EXPECT_EQ(key("currentportunlock(2)"), "22468");
    EXPECT_EQ(key("currentportunlock(3)"), "3333");
    EXPECT_EQ(key("lock"), "#");
    // The file records only what was sent: the unsent "*" and "C" are held in memory, and their
    // new keys stay empty because they were never saved for later.
    EXPECT_EQ(key("newlock"), "");
    EXPECT_EQ(key("terminator"), "D");
    EXPECT_EQ(key("newterminator"), "");
    // The window shows the codes that did not go as new codes again.
    EXPECT_EQ(world.codes.WorkNew(kLockBox), "*");
    EXPECT_EQ(world.codes.WorkNew(kTerminatorBox), "C");
    EXPECT_EQ(world.codes.WorkNew(kPort1), "");
}

TEST(AccessCodeSendTest, ACablePortThatDoesNotOpenSendsAndWritesNothing) {
    AccessCodeWorld world;
    world.cable.failOpen = true;
    // Comparing the whole file byte for byte also catches a rewrite that changes some other key.
    const std::string before = testing::ReadFileBytes(world.config.DatFileName);
    world.codes.NewPortUnlockSet_Change(2, "9876");
    AnswerYes(world);
    world.dialogs.ExpectMessage("Serial Port Error", MessageAnswer::Ok);
    world.codes.cmdSend_Click();
    EXPECT_TRUE(world.dialogs.AllAnswered());
    EXPECT_TRUE(world.cable.Written().empty());
    // With the port closed nothing was sent, so the code is still new and can be sent by another
    // click.
    EXPECT_EQ(world.config.NewPortUnlock[2], "9876");
    EXPECT_TRUE(world.config.NewPortUnlockChanged[2]);
    EXPECT_EQ(testing::ReadFileBytes(world.config.DatFileName), before);
}

TEST(AccessCodeSendTest, AKeyingPortThatDoesNotOpenPlaysAndWritesNothing) {
    // Made with true, the world sends as tones, through the keying port and the sound card,
    // instead of over the cable.
    AccessCodeWorld world(true);
    world.keying.failOpen = true;
    const std::string before = testing::ReadFileBytes(world.config.DatFileName);
    world.codes.NewPortUnlockSet_Change(2, "9876");
    world.codes.NewTerminatorSet_Change("C");
    AnswerYes(world);
    world.dialogs.ExpectMessage("Com Port for PTT Port Error", MessageAnswer::Ok);
    world.codes.cmdSend_Click();
    EXPECT_TRUE(world.dialogs.AllAnswered());
    // The keying port is opened before the first sound, so its failure stops the sending while
    // nothing has been played.
    EXPECT_TRUE(world.audio.played.empty());
    EXPECT_EQ(world.config.CurrentPortUnlock[2], "22468");
    EXPECT_TRUE(world.config.NewPortUnlockChanged[2]);
    EXPECT_TRUE(world.config.NewTerminatorChanged);
    EXPECT_EQ(testing::ReadFileBytes(world.config.DatFileName), before);
    EXPECT_EQ(world.codes.WorkNew(kPort2), "9876");
}

// Port 2's code and a new terminator over the air: each in its own unlock
// period with the terminator in force; the lock after the terminator
// change, and the final one, end with the new terminator.
TEST(AccessCodeSendTest, OverTheAirMultimonHearsPortTwoThenTheTerminator) {
    const std::string missing = testing::DtmfDecoder::Unavailable();
    if (!missing.empty()) GTEST_SKIP() << missing;
    AccessCodeWorld world(true);
    world.codes.NewPortUnlockSet_Change(2, "9876");
    world.codes.NewTerminatorSet_Change("C");
    AnswerYes(world);
    world.codes.cmdSend_Click();
    EXPECT_TRUE(world.dialogs.AllAnswered());
    std::vector<std::string> heard;
    // A sound that cannot be decoded becomes "?", which keeps its place in the list and fails the
    // comparison instead of vanishing.
    for (const auto& sound : world.audio.played) heard.push_back(testing::DtmfDecoder::DecodeImage(sound).value_or("?"));
    // Port 2 is opened with its old code (22468D), given the new one (*90009876D) and locked (#D).
    // Port 1 is then opened (12468D) for *9020CD, where C is the new terminator and D the one that
    // still ends the command; from there on the lock is #C.
    EXPECT_EQ(heard, (std::vector<std::string>{"22468D", "*90009876D", "#D", "12468D", "*9020CD", "#C", "#C"}));
    EXPECT_FALSE(world.keying.IsOpen());
    EXPECT_TRUE(world.keying.LinesAtLastOpen().dtr);
    EXPECT_FALSE(world.keying.Dtr()) << "the keying line was left set";
    EXPECT_EQ(world.config.CurrentPortUnlock[2], "9876");
    EXPECT_EQ(world.config.Terminator, "C");
    auto keys = world.UnlockKeys();
    EXPECT_EQ(keys["currentportunlock(2)"], "9876");
    EXPECT_EQ(keys["terminator"], "C");
    EXPECT_EQ(keys["newterminator"], "");
}

// Over the air the opening CR has no line to go to, but its serial delay
// still passes before the 100 ms pause, after the key-up delay.
TEST(AccessCodeSendTest, OverTheAirTheFirstUnlockWaitsTheOpeningLinesPauses) {
    AccessCodeWorld world(true);
    testing::RecordingAudio timed;
    // The recorder notes each sound's start on the clock that the sending waits on, so the starts
    // can be set against the times of the port's events.
    timed.timedBy = &world.clock;
    world.sound = &timed;
    // An odd 7 ms shows up in the sum below; a delay of 0 could be left out without the test
    // noticing.
    world.settings.SerialDelay = 7;
    world.codes.NewPortUnlockSet_Change(2, "9876");
    AnswerYes(world);
    world.codes.cmdSend_Click();
    EXPECT_TRUE(world.dialogs.AllAnswered());
    const auto& events = world.keying.Events();
    const auto keyed = std::find_if(events.begin(), events.end(), [](const auto& e) {
        return e.kind == testing::SimSerialPort::EventKind::Open;
    });
    ASSERT_NE(keyed, events.end());
    ASSERT_FALSE(timed.startsMs.empty());
    // From the opening of the keying port to the first sound pass 300 ms of key-up delay, 7 ms of
    // serial delay and the 100 ms pause, 407 ms in all.
    EXPECT_EQ(timed.startsMs.front() - keyed->atMs, 300 + 7 + 100);
    EXPECT_EQ(world.config.CurrentPortUnlock[2], "9876");
}

// A sound card that gives out after `good` sounds.
class FailingAudio : public testing::RecordingAudio {
public:
    std::size_t good = 0;
    bool PlayWav(const std::vector<std::uint8_t>& image) override {
        // A refused sound is not passed on to the recorder, so played stays at good and every
        // later call fails as well. With good left at 0, not even the first sound plays.
        if (played.size() >= good) return false;
        return RecordingAudio::PlayWav(image);
    }
};

// Nothing counts as sent that did not play: the code whose tones failed and
// every later one stay new, with their flags.
TEST(AccessCodeSendTest, ATerminatorWhoseTonesDidNotPlayStaysNew) {
    testing::AccessCodeWorld world(true);
    FailingAudio audio;
    // The fifth sound is the first to fail. By then port 2's code has been sent and its port
    // locked again, while port 1 has been opened but has taken neither the lock nor the
    // terminator.
    audio.good = 4;  // port 2's unlock, code and lock; port 1's unlock
    world.sound = &audio;
    world.codes.NewPortUnlockSet_Change(2, "9876");
    world.codes.NewLockSet_Change("*");
    world.codes.NewTerminatorSet_Change("C");
    AnswerYes(world);
    world.dialogs.ExpectMessage("DTMF Error", MessageAnswer::Ok);
    world.codes.cmdSend_Click();
    EXPECT_TRUE(world.dialogs.AllAnswered());
    EXPECT_EQ(world.config.CurrentPortUnlock[2], "9876");
    EXPECT_EQ(world.config.Lock, "#");
    EXPECT_EQ(world.config.NewLock, "*");
    EXPECT_TRUE(world.config.NewLockChanged);
    EXPECT_EQ(world.config.NewTerminator, "C");
    EXPECT_TRUE(world.config.NewTerminatorChanged);
    EXPECT_FALSE(world.keying.IsOpen());
    auto keys = world.UnlockKeys();
    EXPECT_EQ(keys["currentportunlock(2)"], "9876");
    EXPECT_EQ(keys["lock"], "#");
    // The file agrees with what was heard: port 2's code is current, the old lock is in force, and
    // the unsent lock is not written as a new code.
    EXPECT_EQ(keys["newlock"], "");
}

// Saved for later, the codes survive File Save and a reload; the next
// complete upload sends them and empties them.
TEST(AccessCodeSendTest, CodesSavedForLaterGoWithTheNextCompleteUpload) {
    AccessCodeWorld world;
    world.codes.NewPortUnlockSet_Change(2, "9876");
    world.codes.NewLockSet_Change("*");
    world.codes.NewTerminatorSet_Change("C");
    // Save only puts the codes into the configuration as new ones; SaveDatFile then carries them
    // to the disk.
    EXPECT_EQ(world.codes.cmdSave_Click(), std::nullopt);
    ASSERT_TRUE(SaveDatFile(world.config, world.dialogs));

    testing::DatFileWorld files;
    // A fresh configuration, so the codes checked below can only have come from the file.
    Configuration loaded;
    testing::SetProgramVersion(loaded);
    loaded.DatFileName = world.config.DatFileName;
    ASSERT_EQ(LoadDatFile(loaded, files.env).result, DatLoadResult::Loaded);
    EXPECT_EQ(loaded.NewPortUnlock[2], "9876");
    EXPECT_EQ(loaded.NewLock, "*");
    EXPECT_EQ(loaded.NewTerminator, "C");

    LinkState state;
    SerialLink link(world.cable, world.clock, world.clock, world.dialogs, world.settings);
    // The upload works on the loaded configuration and the world's cable without the access-code
    // window, so what moves the codes to current here is the upload itself.
    UploadEnvironment env{loaded, state, world.dialogs, world.clock, &link, nullptr};
    ASSERT_EQ(fSendUpdate(true, env), 0);
    const std::vector<std::string> lines = world.Lines();
    // A complete upload sends much besides the codes, so each line is looked for anywhere in the
    // list and their order is not checked.
    for (const char* sent : {"1*9020C", "2*90009876", "1*9010*"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), sent), lines.end()) << sent;
    EXPECT_EQ(loaded.NewPortUnlock[2], "");
    EXPECT_EQ(loaded.CurrentPortUnlock[2], "9876");
    EXPECT_EQ(loaded.Terminator, "C");
    // The loaded configuration has the same file name as the world's, so these keys show that the
    // upload also wrote the change to disk. Otherwise the next load would bring the codes back as
    // new.
    auto keys = world.UnlockKeys();
    EXPECT_EQ(keys["newportunlock(2)"], "");
    EXPECT_EQ(keys["currentportunlock(2)"], "9876");
    EXPECT_EQ(keys["newlock"], "");
    EXPECT_EQ(keys["lock"], "*");
    EXPECT_EQ(keys["newterminator"], "");
    EXPECT_EQ(keys["terminator"], "C");
}

}  // namespace
}  // namespace qm740
