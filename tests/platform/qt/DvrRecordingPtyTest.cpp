// A DVR recording once through the real Qt serial port and waiter, against
// the simulated controller on a pseudo-terminal: the record lines, "G", the
// file, "S", in that order; and the real sound adapter refusing a file that
// is missing, empty or no WAV, which keeps "Success!" away but still stops
// the recorder.
#include <gtest/gtest.h>

#include "controller-sim/PtyController.h"
#include "link/DvrRecording.h"
#include "model/SerialDevices.h"
#include "platform/qt/QtAudioOut.h"
#include "support/FakePlatform.h"
#include "support/qt/PtyCable.h"

namespace qm740 {
namespace {

using testing::PtyCable;

std::vector<std::string> LinesOf(const std::vector<sim::TranscriptEntry>& transcript) {
    std::vector<std::string> lines;
    for (const auto& entry : transcript)
        if (!entry.line.empty()) lines.push_back(entry.line);
    return lines;
}

// Plays nothing; when a file starts it notes what the controller had taken
// by then (waiting for the bytes already written to cross the pty).
class WitnessAudio : public AudioOut {
public:
    explicit WitnessAudio(const sim::PtyController& controller) : controller_(controller) {}
    bool PlayWav(const std::vector<std::uint8_t>&) override { return true; }
    void Stop() override {}
    bool PlayWavFile(const std::string& path) override {
        files.push_back(path);
        controller_.WaitForLines(4, 5000);  // the opening CR, two record lines, "G"
        linesAtFile = LinesOf(controller_.Transcript());
        return true;
    }
    std::vector<std::string> files;
    std::vector<std::string> linesAtFile;

private:
    const sim::PtyController& controller_;
};

TEST(DvrRecordingPtyTest, TrackTwelveThroughTheRealPort) {
    sim::PtyController controller;
    ASSERT_TRUE(controller.Start()) << controller.LastError();
    PtyCable cable(controller, {.ComPort = 1, .SerialDelay = 5});
    ASSERT_TRUE(cable.mapped);
    WitnessAudio audio(controller);
    QtSerialPort keying(SerialDevicesOf(cable.folder));
    Configuration codes;
    cable.dialogs.ExpectMessage("Success!", MessageAnswer::Ok);
    const LinkSeams seams{cable.port, keying, audio, cable.waiter, cable.clock, cable.dialogs};
    EXPECT_EQ(RecordDvrTrack(seams, cable.settings, codes, 12, "/sounds/track.wav"), DvrOutcome::Recorded);
    ASSERT_TRUE(controller.WaitForLines(5, 5000));
    EXPECT_EQ(LinesOf(controller.Transcript()), (std::vector<std::string>{"1*700212", "1*700112", "G", "S"}));
    EXPECT_EQ(audio.linesAtFile, (std::vector<std::string>{"1*700212", "1*700112", "G"}));
    EXPECT_EQ(audio.files, std::vector<std::string>{"/sounds/track.wav"});
    EXPECT_FALSE(cable.port.IsOpen());
    EXPECT_TRUE(cable.dialogs.AllAnswered());
}

TEST(DvrRecordingPtyTest, AFileThatIsNoSoundGetsItsBoxAndTheRecorderStops) {
    sim::PtyController controller;
    ASSERT_TRUE(controller.Start()) << controller.LastError();
    PtyCable cable(controller, {.ComPort = 1, .SerialDelay = 5});
    ASSERT_TRUE(cable.mapped);
    QtAudioOut audio;
    QtSerialPort keying(SerialDevicesOf(cable.folder));
    Configuration codes;
    const std::string empty = cable.folder.File("empty.wav");
    const std::string text = cable.folder.File("notes.wav");
    testing::WriteFileBytes(empty, "");
    testing::WriteFileBytes(text, "RIFF but not really a wave file at all, just words");
    const std::string files[] = {cable.folder.File("missing.wav"), empty, text};
    std::size_t recordings = 0;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        cable.dialogs.ExpectMessage("Wav File Error", MessageAnswer::Ok, file);
        const LinkSeams seams{cable.port, keying, audio, cable.waiter, cable.clock, cable.dialogs};
        EXPECT_EQ(RecordDvrTrack(seams, cable.settings, codes, 3, file), DvrOutcome::FileFailed);
        EXPECT_TRUE(cable.dialogs.AllAnswered());
        ++recordings;
        ASSERT_TRUE(controller.WaitForLines(5 * recordings, 5000));
        const auto lines = LinesOf(controller.Transcript());
        EXPECT_EQ(lines.back(), "S");
    }
    for (const auto& shown : cable.dialogs.Messages()) EXPECT_NE(shown.title, "Success!");
}

}  // namespace
}  // namespace qm740
