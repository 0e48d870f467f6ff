// The sound card adapter against a real sound server: PulseAudio with a null
// sink whose monitor is recorded and decoded by multimon-ng. .ci/run starts
// the server; where there is none the tests that need it skip and say why.
#include "link/LinkTiming.h"
#include "platform/qt/QtAudioOut.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include "editors/EditorPresenter.h"
#include "editors/ports/CourtesyEditor.h"
#include "link/DtmfLink.h"
#include "link/ToneSynthesis.h"
#include "support/DtmfDecoder.h"
#include "support/FakePlatform.h"
#include "support/ScriptedDialogs.h"
#include "support/SimSerialPort.h"
#include "support/VirtualClock.h"
#include "support/qt/SoundServer.h"

namespace qm740::testing {
namespace {

// The null sink renders in large blocks and this machine may be busy with a
// whole test run: the recording tests give the player room beyond the
// program's margin, so only a sound that never ends fails them.
constexpr int kBusyMachineMarginMs = 15000;

// Why the recorded tests cannot run here, or empty when they can.
std::string NoRecordableSink() {
    if (std::string why = DtmfDecoder::Unavailable(); !why.empty()) return why;
    return NoNullSinkOutput();
}

// parec on the null sink's monitor, for as long as the object lives.
class MonitorRecording {
public:
    explicit MonitorRecording(std::string path) : path_(std::move(path)) {
        process_.start(QStringLiteral("parec"),
                       {QStringLiteral("-d"), QStringLiteral("qm740null.monitor"), QStringLiteral("--latency-msec=50"),
                        QStringLiteral("--file-format=wav"), QString::fromStdString(path_)});
    }
    ~MonitorRecording() { Finish(); }

    // Waits until the server lists the recording stream.
    bool Started() {
        if (!process_.waitForStarted(5000)) return false;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 10000) {
            const auto outputs = RunCommandOutput("pactl list source-outputs short 2>/dev/null");
            if (outputs && !outputs->empty()) return true;
            QTest::qWait(20);
        }
        return false;
    }
    // Ends the recording; the file is complete once parec has gone.
    std::string Finish() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(5000)) process_.kill(), process_.waitForFinished(2000);
        }
        return path_;
    }

private:
    std::string path_;
    QProcess process_;
};

TEST(QtAudioOut, CommandPlayedThroughTheSoundServerIsHeardAsLogged) {
    if (const std::string why = NoRecordableSink(); !why.empty()) GTEST_SKIP() << why;
    SoundServerLock alone;
    TempFolder folder;
    VirtualClock clock;
    ScriptedDialogs dialogs;
    SimSerialPort keying{clock};
    QtAudioOut audio(kBusyMachineMarginMs);
    const LinkSettings settings{0, 0, 1, 0, 2, 0};
    Configuration codes;
    codes.CurrentPortUnlock[1] = "7*#1";
    codes.Terminator = "D";

    MonitorRecording recording(folder.File("heard.wav"));
    ASSERT_TRUE(recording.Started()) << "parec did not start recording";

    DtmfLink link(keying, audio, clock, dialogs, settings, codes);
    ASSERT_EQ(link.SendPortUnlock(1), LinkResult::Accepted) << audio.LastError();
    ASSERT_EQ(link.PlayCommand({"1", "2", "3", "13", "4", "5", "6", "14", "7", "8", "9", "15", "11", "0", "12"}),
              LinkResult::Accepted)
        << audio.LastError();
    // A file plays the same way.
    const std::string file = folder.File("five.wav");
    const WavBuffer five = ToneSequenceImage({{50, 770, 1336, 100}, {50, 770, 1336, 100}});
    WriteFileBytes(file, std::string(five.begin(), five.end()));
    ASSERT_TRUE(audio.PlayWavFile(file)) << audio.LastError();
    QTest::qWait(300);  // the monitor's last block

    std::string logged;
    for (const std::string& entry : link.TokenLog()) logged += entry;
    EXPECT_EQ(logged, "7*#1D123A456B789C*0#D");
    const auto heard = DtmfDecoder::DecodeFile(recording.Finish());
    ASSERT_TRUE(heard) << "the recording could not be decoded";
    EXPECT_EQ(*heard, logged + "55");
}

// The courtesy tone preview as the window hands it over: one image of a
// tone whose four segments are the keys 1, 5, 9 and D, typed and not applied.
TEST(QtAudioOut, CourtesyPreviewThroughTheSoundServerIsHeardAsItsSegments) {
    if (const std::string why = NoRecordableSink(); !why.empty()) GTEST_SKIP() << why;
    SoundServerLock alone;
    TempFolder folder;
    Configuration config;
    EditorPresenter courtesy(CourtesyEditor(), config);
    courtesy.Load();
    const char* const values[] = {"100", "100", "100", "100", "100", "100", "100", "100",
                                  "697", "1209", "770", "1336", "852", "1477", "941", "1633"};
    for (std::size_t f = 0; f < 16; ++f) courtesy.Edit({f, 7}, values[f]);
    QtAudioOut audio(kBusyMachineMarginMs);

    MonitorRecording recording(folder.File("preview.wav"));
    ASSERT_TRUE(recording.Started()) << "parec did not start recording";
    ASSERT_TRUE(audio.PlayWav(CourtesyPreviewImage(courtesy, 7))) << audio.LastError();
    QTest::qWait(300);  // the monitor's last block
    const auto heard = DtmfDecoder::DecodeFile(recording.Finish());
    ASSERT_TRUE(heard) << "the recording could not be decoded";
    EXPECT_EQ(*heard, "159D");
}

TEST(QtAudioOut, PlayReturnsOnlyWhenTheSoundHasPlayedAndStopCutsItShort) {
    if (const std::string why = NoRecordableSink(); !why.empty()) GTEST_SKIP() << why;
    SoundServerLock alone;
    QtAudioOut audio(kBusyMachineMarginMs);
    const WavBuffer second = TonePairImage(941, 1633, 1.0);

    QElapsedTimer played;
    played.start();
    ASSERT_TRUE(audio.PlayWav(second)) << audio.LastError();
    EXPECT_GE(played.elapsed(), 1000);

    // Timers go on while a sound plays; one of them stops it.
    QTimer::singleShot(150, [&] { audio.Stop(); });
    QElapsedTimer stopped;
    stopped.start();
    EXPECT_FALSE(audio.PlayWav(TonePairImage(941, 1633, 20.0)));
    EXPECT_LT(stopped.elapsed(), 10000);
    EXPECT_EQ(audio.LastError(), "stopped");
}

TEST(QtAudioOut, WhatIsNoSoundFailsBeforeTheDevice) {
    TempFolder folder;
    const std::string text = folder.File("text.wav");
    WriteFileBytes(text, "RIFF but not a sound");
    QtAudioOut audio(LinkTiming{}.audioMarginMs);
    EXPECT_FALSE(audio.PlayWav({}));
    EXPECT_FALSE(audio.PlayWav({'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}));
    EXPECT_FALSE(audio.PlayWavFile(folder.File("missing.wav")));
    EXPECT_FALSE(audio.PlayWavFile(text));
    EXPECT_FALSE(audio.LastError().empty());
    audio.Stop();  // nothing playing: nothing happens
}

// With no sound server the player says so at once. Run in a fresh process,
// pointed at a server that does not exist, so the sound system starts up
// without one whatever this process has done before.
TEST(QtAudioOutDeathTest, WithoutASoundServerPlayFailsPromptly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            qputenv("PULSE_SERVER", "unix:/nonexistent/qm740/native");
            QtAudioOut audio(LinkTiming{}.audioMarginMs);
            QElapsedTimer took;
            took.start();
            const bool played = audio.PlayWav(TonePairImage(697, 1209, 0.1));
            std::fprintf(stderr, "played %d in %lld ms: %s\n", played, static_cast<long long>(took.elapsed()),
                         audio.LastError().c_str());
            std::_Exit(!played && took.elapsed() < 3000 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "played 0 in");
}

}  // namespace
}  // namespace qm740::testing
