// Recording a DVR track on virtual time: the cable's record lines and keys
// as the simulated controller took them, the over-the-air commands as
// multimon-ng hears them, and every failure that must stop the recording or
// keep the "Success!" box away.
#include "link/DvrRecording.h"

#include <gtest/gtest.h>

#include <variant>

#include "link/CommandSenders.h"
#include "link/UnexpectedError.h"
#include "model/SystemError.h"
#include "support/DtmfDecoder.h"
#include "support/LinkTestBench.h"

namespace qm740::testing {
namespace {

using Kind = SimSerialPort::EventKind;

// The sound card, remembering in one sequence what it played: tone images
// and files, with what the cable had carried when a file started.
class SequenceAudio : public AudioOut {
public:
    explicit SequenceAudio(const SimSerialPort& cable) : cable_(cable) {}
    bool PlayWav(const std::vector<std::uint8_t>& image) override {
        played.emplace_back(image);
        return tonesPlay;
    }
    void Stop() override {}
    bool PlayWavFile(const std::string& path) override {
        played.emplace_back(path);
        writtenAtFile = cable_.Written();
        return filePlays;
    }
    std::vector<std::variant<std::vector<std::uint8_t>, std::string>> played;
    std::string writtenAtFile;
    bool tonesPlay = true;
    bool filePlays = true;

private:
    const SimSerialPort& cable_;
};

class DvrRecordingTest : public ::testing::Test, protected LinkTestBench {
protected:
    SequenceAudio sound{cable};
    // Cable on COM1; for tones, DTR of COM3 keys with a 300 ms key-up delay.
    LinkSettings cableSettings{0, 0, 1, 1, 3, 0};
    LinkSettings toneSettings{0, 300, 1, 0, 3, 0};
    Configuration codes;
    const std::string wav = "/sounds/greeting.wav";

    void SetUp() override {
        codes.CurrentPortUnlock[1] = "123";
        codes.Lock = "0C";
        codes.Terminator = "A";
    }
    void TearDown() override { EXPECT_TRUE(dialogs.AllAnswered()) << dialogs.Pending() << " box(es) never shown"; }

    LinkSeams SoundSeams() { return {cable, keying, sound, clock, clock, dialogs}; }
    DvrOutcome Record(const LinkSettings& settings, int track, const std::string& file) {
        return RecordDvrTrack(SoundSeams(), settings, codes, track, file);
    }
    std::vector<std::string> FilesPlayed() const {
        std::vector<std::string> files;
        for (const auto& entry : sound.played)
            if (const auto* path = std::get_if<std::string>(&entry)) files.push_back(*path);
        return files;
    }
    // Each tone image as multimon-ng decodes it, and "<file>" for a file.
    std::vector<std::string> HeardOverTheAir() const {
        std::vector<std::string> heard;
        for (const auto& entry : sound.played) {
            if (const auto* image = std::get_if<std::vector<std::uint8_t>>(&entry))
                heard.push_back(DtmfDecoder::DecodeImage(*image).value_or("(undecodable)"));
            else
                heard.push_back("<file>");
        }
        return heard;
    }
};

TEST_F(DvrRecordingTest, CableRecordsTrackTwelveAroundTheFile) {
    dialogs.ExpectMessage("Success!", MessageAnswer::Ok, "DOWNLOAD from the controller");
    EXPECT_EQ(Record(cableSettings, 12, wav), DvrOutcome::Recorded);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"1*700212", "1*700112", "G", "S"}));
    EXPECT_EQ(FilesPlayed(), std::vector<std::string>{wav});
    // "G" went out just before the file, "S" just after it.
    ASSERT_GE(sound.writtenAtFile.size(), 10u);
    EXPECT_EQ(sound.writtenAtFile.substr(sound.writtenAtFile.size() - 10), "1*700112\rG");
    EXPECT_EQ(cable.Written(), sound.writtenAtFile + "S");
    const auto timed = TimedLines();
    EXPECT_GE(timed[1].second - timed[0].second, 250.0);
    EXPECT_FALSE(cable.IsOpen());
    EXPECT_EQ(keying.Opens(), 0);
}

TEST_F(DvrRecordingTest, WithoutAFileOnlyTheCommandsGo) {
    EXPECT_EQ(Record(cableSettings, 7, ""), DvrOutcome::CommandsOnly);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"1*70027", "1*70017", "G"}));
    EXPECT_TRUE(sound.played.empty());
    EXPECT_FALSE(cable.IsOpen());

    EXPECT_EQ(Record(toneSettings, 7, ""), DvrOutcome::CommandsOnly);
    EXPECT_TRUE(FilesPlayed().empty());
    EXPECT_FALSE(keying.IsOpen());
}

TEST_F(DvrRecordingTest, FailuresStopTheRecordingAndNeverSaySuccess) {
    struct Case {
        const char* what;
        bool cableMode;
        bool failOpen;
        bool tonesPlay;
        bool filePlays;
        const char* box;
        DvrOutcome outcome;
        std::vector<std::string> lines;  // cable
        std::size_t sounds;              // tone images and files played
    };
    const Case cases[] = {
        {"cable port will not open", true, true, true, true, "Serial Port Error", DvrOutcome::PortFailed, {}, 0},
        {"file does not play (cable)", true, false, true, false, "Wav File Error", DvrOutcome::FileFailed,
         {"1*70025", "1*70015", "G", "S"}, 1},
        {"keying port will not open", false, true, true, true, "Com Port for PTT Port Error",
         DvrOutcome::PortFailed, {}, 0},
        {"tones do not play", false, false, false, true, "DTMF Error", DvrOutcome::LinkFailed, {}, 1},
        // Unlock, two commands, the file, the lock: the transmitter still drops.
        {"file does not play (tones)", false, false, true, false, "Wav File Error", DvrOutcome::FileFailed, {}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LinkTestBench bench;
        SequenceAudio audio(bench.cable);
        audio.tonesPlay = c.tonesPlay;
        audio.filePlays = c.filePlays;
        (c.cableMode ? bench.cable : bench.keying).failOpen = c.failOpen;
        bench.dialogs.ExpectMessage(c.box, MessageAnswer::Ok);
        const LinkSeams seams{bench.cable, bench.keying, audio, bench.clock, bench.clock, bench.dialogs};
        EXPECT_EQ(RecordDvrTrack(seams, c.cableMode ? cableSettings : toneSettings, codes, 5, wav), c.outcome);
        EXPECT_TRUE(bench.dialogs.AllAnswered());
        EXPECT_EQ(bench.Lines(), c.lines);
        EXPECT_EQ(audio.played.size(), c.sounds);
        EXPECT_FALSE(bench.cable.IsOpen());
        EXPECT_FALSE(bench.keying.IsOpen());
        if (!c.cableMode && !c.failOpen) {
            EXPECT_EQ(bench.keying.Events().back().kind, Kind::Close);
        }
    }
}

TEST_F(DvrRecordingTest, OverTheAirTheTrackIsEndedByDNeverTheTerminator) {
    dialogs.ExpectMessage("Success!", MessageAnswer::Ok);
    EXPECT_EQ(Record(toneSettings, 12, wav), DvrOutcome::Recorded);
    // DTR keys COM3 (RTS stays low) until the port closes at the end.
    const auto& events = keying.Events();
    ASSERT_GE(events.size(), 4u);
    EXPECT_TRUE(events[0].kind == Kind::Dtr && events[0].on);
    EXPECT_TRUE(events[1].kind == Kind::Rts && !events[1].on);
    EXPECT_EQ(events[2].kind, Kind::Open);
    EXPECT_EQ(events[2].comNumber, 3);
    EXPECT_EQ(events.back().kind, Kind::Close);
    EXPECT_FALSE(keying.IsOpen());
    EXPECT_TRUE(cable.Written().empty());
    EXPECT_EQ(FilesPlayed(), std::vector<std::string>{wav});
    if (const std::string why = DtmfDecoder::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    EXPECT_EQ(HeardOverTheAir(), (std::vector<std::string>{"123A", "*700212D", "*700112D", "<file>", "0CA"}));
}

TEST_F(DvrRecordingTest, OverTheAirWaitsKeyUpAndHalfSecondsAroundTheCommands) {
    dialogs.ExpectMessage("Success!", MessageAnswer::Ok);
    const auto start = clock.MonotonicMs();
    EXPECT_EQ(Record(toneSettings, 3, wav), DvrOutcome::Recorded);
    // 300 ms key-up, then at least the two half-second gaps beside the sounds.
    EXPECT_GE(clock.MonotonicMs() - start, 300 + 500 + 500);
}

TEST(DvrRecordCommand, LinesAndKeysOfATrack) {
    const LinkCommand command = DvrRecordCommand(19, LinkTiming{});
    ASSERT_EQ(command.serial.size(), 3u);
    EXPECT_EQ(command.serial[0].text, "1*700219");
    EXPECT_EQ(command.serial[1].text, "1*700119");
    EXPECT_EQ(command.serial[1].waitBeforeMs, 250);
    EXPECT_EQ(command.serial[2].text, "G");
    EXPECT_FALSE(command.serial[2].withCarriageReturn);
    ASSERT_EQ(command.dtmf.size(), 2u);
    EXPECT_EQ(JoinKeys(command.dtmf[0].keys), "*700219D");
    EXPECT_EQ(JoinKeys(command.dtmf[1].keys), "*700119D");
    EXPECT_FALSE(command.dtmf[0].terminated || command.dtmf[1].terminated);
    EXPECT_EQ(DvrStopCommand().serial[0].text, "S");
}

TEST_F(DvrRecordingTest, NoSuchTrackSendsNothing) {
    for (int track : {0, 20, -1}) EXPECT_EQ(Record(cableSettings, track, wav), DvrOutcome::BadTrack);
    EXPECT_EQ(cable.Opens(), 0);
    EXPECT_TRUE(sound.played.empty());
}

// Over the air the sound file plays straight to the sound card, not through
// the link. When the program's last resort stops the link between the
// record commands and the file (here in the pump after the last record
// command played), the recording is over: the file does not play, into the
// room with the transmitter released, and no box but the last resort's shows.
TEST_F(DvrRecordingTest, TheFileDoesNotPlayAfterTheLastResortStoppedTheRecording) {
    bool stopped = false;
    clock.onPump = [&] {
        // The unlock and the two record commands have played.
        if (stopped || sound.played.size() != 3) return;
        stopped = true;
        ReportUnexpectedError(dialogs, "the frobnicator broke");
    };
    dialogs.ExpectMessage(kSystemErrorTitle, MessageAnswer::Ok);
    EXPECT_EQ(Record(toneSettings, 12, wav), DvrOutcome::LinkFailed);
    ASSERT_TRUE(stopped);
    EXPECT_EQ(FilesPlayed(), std::vector<std::string>{}) << "the file played after the stop";
    EXPECT_EQ(sound.played.size(), 3u) << "something played after the stop";
}

}  // namespace
}  // namespace qm740::testing
