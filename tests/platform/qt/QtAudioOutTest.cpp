// The sound card adapter against a real sound server: PulseAudio with a null
// sink whose monitor is recorded and decoded by multimon-ng. The server is
// the private one tools/with-sound-server.sh starts for the test program;
// on any other the tests that play fail and say how to run them.
#include "platform/qt/QtAudioOut.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QEventLoop>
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
#include "support/qt/MonitorRecording.h"
#include "support/qt/SoundServer.h"

namespace qm740::testing {
namespace {

// Why the recorded tests cannot run here, or empty when they can.
std::string NoRecordableSink() {
    if (std::string why = DtmfDecoder::Unavailable(); !why.empty()) return why;
    return NoNullSinkOutput();
}

TEST(QtAudioOut, CommandPlayedThroughTheSoundServerIsHeardAsLogged) {
    if (const std::string why = NoRecordableSink(); !why.empty()) GTEST_SKIP() << why;
    SoundServerLock alone;
    TempFolder folder;
    VirtualClock clock;
    ScriptedDialogs dialogs;
    SimSerialPort keying{clock};
    QtAudioOut audio;
    const LinkSettings settings{0, 0, 1, 0, 2, 0};
    Configuration codes;
    codes.CurrentPortUnlock[1] = "7*#1";
    codes.Terminator = "D";

    MonitorRecording recording;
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
    recording.Finish();

    std::string logged;
    for (const std::string& entry : link.TokenLog()) logged += entry;
    EXPECT_EQ(logged, "7*#1D123A456B789C*0#D");
    const auto heard = DtmfDecoder::DecodeImage(recording.WavImage());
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
    QtAudioOut audio;

    MonitorRecording recording;
    ASSERT_TRUE(recording.Started()) << "parec did not start recording";
    ASSERT_TRUE(audio.PlayWav(CourtesyPreviewImage(courtesy, 7))) << audio.LastError();
    recording.Finish();
    const auto heard = DtmfDecoder::DecodeImage(recording.WavImage());
    ASSERT_TRUE(heard) << "the recording could not be decoded";
    EXPECT_EQ(*heard, "159D");
}

TEST(QtAudioOut, PlayReturnsOnlyWhenTheSoundHasPlayedAndStopCutsItShort) {
    if (const std::string why = NoRecordableSink(); !why.empty()) GTEST_SKIP() << why;
    SoundServerLock alone;
    QtAudioOut audio;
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

// The routes a sound can take: the sound server's own stream, and Qt
// Multimedia (the way where no such server runs; here it reaches the same
// server).
class SoundRouteTest : public ::testing::TestWithParam<SoundRoute> {
protected:
    void SetUp() override {
        if (const std::string why = NoNullSinkOutput(); !why.empty()) GTEST_SKIP() << why;
    }
};
INSTANTIATE_TEST_SUITE_P(EveryRoute, SoundRouteTest, ::testing::Values(SoundRoute::Automatic, SoundRoute::QtMultimedia),
                         [](const ::testing::TestParamInfo<SoundRoute>& route) {
                             return route.param == SoundRoute::Automatic ? "ServerStream" : "QtMultimedia";
                         });

// A box opened during a tone runs its own loop; the tone ends inside it and
// the box stays open for long after: the tone has played all the same.
TEST_P(SoundRouteTest, AToneThatEndsWhileAHandlerRunsItsOwnLoopHasPlayed) {
    SoundServerLock alone;
    QtAudioOut audio(GetParam());
    bool boxClosed = false;
    QTimer::singleShot(50, [&] {
        QEventLoop box;
        QTimer::singleShot(4000, &box, &QEventLoop::quit);
        box.exec();
        boxClosed = true;
    });
    EXPECT_TRUE(audio.PlayWav(TonePairImage(697, 1209, 0.3))) << audio.LastError();
    EXPECT_TRUE(boxClosed) << "the handler's loop did not run during the tone";
    EXPECT_EQ(audio.LastError(), "");
}

// Who records the null sink's monitor sets how far ahead the server works:
// nobody (the server at its own latency, up to two seconds) or a recorder
// asking for a short one. Either way a play returns once its sound has
// played, and soon after.
TEST(QtAudioOut, PlaysOf50MsTo3SEndSoonAfterTheServerHasPlayedThemRecordedOrNot) {
    if (const std::string why = NoRecordableSink(); !why.empty()) GTEST_SKIP() << why;
    SoundServerLock alone;
    // Far below the server's own latency, far above what a busy machine adds.
    constexpr qint64 kSoonAfterMs = 400;
    // With nobody recording, the server renders this far ahead; of a longer
    // sound it cannot take back all the silence it had rendered before the
    // sound came, so such a sound may end up to this much later.
    constexpr qint64 kServerLatencyMs = 2000;
    QtAudioOut audio;
    for (const bool recorded : {false, true}) {
        SCOPED_TRACE(recorded ? "a recorder on the monitor" : "nobody recording the monitor");
        std::optional<MonitorRecording> recording;
        if (recorded) {
            recording.emplace();
            ASSERT_TRUE(recording->Started()) << "parec did not start recording";
        } else {
            ASSERT_EQ(RunCommandOutput("pactl list source-outputs short"), std::string())
                << "something records the sound server";
        }
        for (const int ms : {50, 110, 300, 1000, 3000}) {
            SCOPED_TRACE(std::to_string(ms) + " ms");
            QElapsedTimer took;
            took.start();
            ASSERT_TRUE(audio.PlayWav(TonePairImage(770, 1336, ms / 1000.0))) << audio.LastError();
            EXPECT_GE(took.elapsed(), ms);
            EXPECT_LE(took.elapsed(), ms + kSoonAfterMs + (!recorded && ms > kServerLatencyMs ? kServerLatencyMs : 0));
        }
    }
}

// The transmitter's keying port, stamped with the moment the keying line
// (DTR) drops: the line set low or the port closed, whichever comes first.
class StampedKeying : public SimSerialPort {
public:
    using SimSerialPort::SimSerialPort;
    void Close() override {
        Released();
        SimSerialPort::Close();
    }
    bool SetDtr(bool on) override {
        if (!on && IsOpen()) Released();
        return SimSerialPort::SetDtr(on);
    }
    std::optional<MonitorRecording::Clock::time_point> released;

private:
    void Released() {
        if (!released && IsOpen() && Dtr()) released = MonitorRecording::Clock::now();
    }
};

TEST(QtAudioOut, ATonedCommandKeepsTheTransmitterKeyedUntilItsLastToneHasLeftTheServer) {
    if (const std::string why = NoRecordableSink(); !why.empty()) GTEST_SKIP() << why;
    SoundServerLock alone;
    VirtualClock clock;
    ScriptedDialogs dialogs;
    StampedKeying keying{clock};
    QtAudioOut audio;
    const LinkSettings settings{0, 0, 1, 0, 2, 0};
    Configuration codes;
    codes.Terminator = "D";

    MonitorRecording recording;
    ASSERT_TRUE(recording.Started()) << "parec did not start recording";
    {
        DtmfLink link(keying, audio, clock, dialogs, settings, codes);
        ASSERT_TRUE(link.KeyAndWaitKeyUp());
        ASSERT_EQ(link.PlayCommand({"1", "2", "3", "4", "5", "6", "7", "8", "9"}), LinkResult::Accepted)
            << audio.LastError();
        link.ReleaseTransmitter();
    }
    recording.Finish();

    const auto heard = DtmfDecoder::DecodeImage(recording.WavImage());
    ASSERT_TRUE(heard) << "the recording could not be decoded";
    EXPECT_EQ(*heard, "123456789D");
    const auto lastSample = recording.LastSoundingSample();
    ASSERT_TRUE(lastSample) << "the monitor heard nothing";
    const auto lastToneOut = recording.LeftServerBy(*lastSample);
    ASSERT_TRUE(lastToneOut);
    ASSERT_TRUE(keying.released) << "the keying line never dropped";
    const auto releasedAfterMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(*keying.released - *lastToneOut).count();
    EXPECT_GE(releasedAfterMs, 0) << "the transmitter was released before the last tone had left the server";
    EXPECT_LT(releasedAfterMs, 300) << "the transmitter stayed keyed long after the last tone";
}

// The null sink suspended: the server holds the stream and plays none of it
// (as with a device gone or hung). From the start, or a second into an
// eight-second sound: either way the play fails a stall after the sound last
// moved, not after the sound's length, and says why.
TEST_P(SoundRouteTest, ASoundThatStopsMovingFailsPromptlyAndSaysWhy) {
    SoundServerLock alone;
    // Qt's sink counts what it has handed on, which runs up to the server's
    // latency (about 2 s) ahead of what has played.
    const qint64 lateMs = GetParam() == SoundRoute::QtMultimedia ? 3000 : 1000;
    struct Case {
        int stopsAfterMs;
        double seconds;
    };
    for (const Case& c : {Case{0, 0.3}, Case{1000, 8.0}}) {
        SCOPED_TRACE("stops after " + std::to_string(c.stopsAfterMs) + " ms");
        QtAudioOut audio(GetParam());
        auto suspend = [] { RunCommandOutput(std::string("pactl suspend-sink ") + kNullSink + " 1"); };
        QTimer later;
        later.setSingleShot(true);
        QObject::connect(&later, &QTimer::timeout, suspend);
        if (c.stopsAfterMs == 0) suspend();
        else later.start(c.stopsAfterMs);
        // A player that never notices still ends here, and fails the test.
        QTimer giveUp;
        giveUp.setSingleShot(true);
        QObject::connect(&giveUp, &QTimer::timeout, [&] { audio.Stop(); });
        giveUp.start(4 * QtAudioOut::kStallMs);
        QElapsedTimer took;
        took.start();
        const bool played = audio.PlayWav(TonePairImage(697, 1209, c.seconds));
        const qint64 tookMs = took.elapsed();
        RunCommandOutput(std::string("pactl suspend-sink ") + kNullSink + " 0");
        EXPECT_FALSE(played);
        EXPECT_THAT(audio.LastError(), ::testing::HasSubstr("the sound stopped: none of it played for 4 s")) << audio.LastError();
        // The server reports the play position every 1.5 s at most: the
        // last move seen may be that much before the sound stopped.
        EXPECT_GE(tookMs, std::max(c.stopsAfterMs - 1500, 0) + QtAudioOut::kStallMs);
        EXPECT_LT(tookMs, c.stopsAfterMs + QtAudioOut::kStallMs + lateMs);
    }
}

TEST(QtAudioOut, WhatIsNoSoundFailsBeforeTheDevice) {
    TempFolder folder;
    const std::string text = folder.File("text.wav");
    WriteFileBytes(text, "RIFF but not a sound");
    QtAudioOut audio;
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
            QtAudioOut audio;
            QElapsedTimer took;
            took.start();
            const bool played = audio.PlayWav(TonePairImage(697, 1209, 0.1));
            std::fprintf(stderr, "played %d in %lld ms: %s\n", played, static_cast<long long>(took.elapsed()),
                         audio.LastError().c_str());
            std::_Exit(!played && took.elapsed() < 3000 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "played 0 in [0-9]+ ms: no sound output device; no sound server");
}

// A sound server of this test's own: PulseAudio with a null sink, its
// socket and files in `folder`, until killed.
pid_t StartPrivateSoundServer(const std::string& folder) {
    // Everything for exec made before fork: other threads may hold the
    // allocator's lock.
    const std::string runtime = "PULSE_RUNTIME_PATH=" + folder;
    const std::string state = "PULSE_STATE_PATH=" + folder;
    // Nothing of the user's: its cookie in the folder, no daemon.conf.
    const std::string home = "HOME=" + folder;
    const std::string protocol = "--load=module-native-protocol-unix auth-anonymous=1 socket=" + folder + "/native";
    char* const argv[] = {const_cast<char*>("pulseaudio"), const_cast<char*>("-n"),
                          const_cast<char*>("--daemonize=no"), const_cast<char*>("--use-pid-file=no"),
                          const_cast<char*>("--exit-idle-time=-1"), const_cast<char*>("--system=false"),
                          const_cast<char*>("--log-target=stderr"), const_cast<char*>(protocol.c_str()),
                          const_cast<char*>("--load=module-null-sink sink_name=private"), nullptr};
    char* const envp[] = {const_cast<char*>(runtime.c_str()), const_cast<char*>(state.c_str()),
                          const_cast<char*>(home.c_str()), const_cast<char*>("PULSE_CONFIG=/dev/null"), nullptr};
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDERR_FILENO);
        ::execvpe("pulseaudio", argv, envp);
        ::_exit(127);
    }
    return pid;
}

// The sound server goes away in the middle of a sound (killed, as when it
// crashes): the play fails at once, not a stall later, and says so. In a
// fresh process with a server of its own, so the machine's server and this
// process's connection to it are left alone.
TEST(QtAudioOutDeathTest, WhenTheServerGoesAwayDuringASoundThePlayFailsAtOnce) {
    if (!RunCommandOutput("command -v pulseaudio >/dev/null && echo yes")) GTEST_SKIP() << "pulseaudio is not installed";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TempFolder folder;
            const std::string server = "unix:" + folder.File("native");
            const pid_t pid = StartPrivateSoundServer(folder.Path().string());
            // Up once it answers.
            QElapsedTimer starting;
            starting.start();
            while (!RunCommandOutput("PULSE_SERVER=" + server + " pactl info >/dev/null 2>&1 && echo up") &&
                   starting.elapsed() < 10000)
                QTest::qWait(50);
            qputenv("PULSE_SERVER", QByteArray::fromStdString(server));
            QtAudioOut audio;
            QTimer crash;
            crash.setSingleShot(true);
            QObject::connect(&crash, &QTimer::timeout, [pid] { ::kill(pid, SIGKILL); });
            crash.start(500);
            QElapsedTimer took;
            took.start();
            const bool played = audio.PlayWav(TonePairImage(697, 1209, 5.0));
            const qint64 tookMs = took.elapsed();
            std::fprintf(stderr, "played %d in %lld ms: %s\n", played, static_cast<long long>(tookMs),
                         audio.LastError().c_str());
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            std::error_code ignored;
            std::filesystem::remove_all(folder.Path(), ignored);
            const bool saysWhy = audio.LastError().rfind("the sound server went away", 0) == 0;
            std::_Exit(!played && tookMs < 1500 && saysWhy ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "played 0 in [0-9]+ ms: the sound server went away");
}

}  // namespace
}  // namespace qm740::testing
