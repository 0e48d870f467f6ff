// The program's player against the sound server's own (paplay), on the
// same server in the same run, each play timed from the call to its return:
// a 10-key command image and a single key's tone, with nobody recording the
// null sink's monitor (the server at its own latency) and with a recorder on
// it (arg recorder:1); qt:1 is the Qt Multimedia way, for comparison. Then a
// selective upload by tones through the real player, its total play time
// over the length of the sound it played.
// They play only into the private sound server of tools/with-sound-server.sh,
// whose null sink is the default output, never into a desktop's:
//   tools/with-sound-server.sh ./build/qm740_bench --benchmark_filter='PlayBesidePaplay|SelectiveToneUpload'
// (bash tools/build.sh bench runs every benchmark so). Elsewhere each row
// ends with an error that says so, and the program exits non-zero.
#include <benchmark/benchmark.h>

#if QM740_BENCH_QT
#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "link/DtmfLink.h"
#include "link/ToneSynthesis.h"
#include "link/UploadDriver.h"
#include "model/DatFile.h"
#include "model/DatKeys.h"
#include "platform/WavImage.h"
#include "platform/qt/QtAudioOut.h"
#include "support/DatFileSupport.h"
#include "support/FakePlatform.h"
#include "support/ScriptedDialogs.h"
#include "support/SimSerialPort.h"
#include "support/TestData.h"
#include "support/VirtualClock.h"
#include "support/qt/MonitorRecording.h"
#include "support/qt/SoundServer.h"

namespace qm740 {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The sound's own length.
double LengthSeconds(const std::vector<std::uint8_t>& image) {
    const std::optional<PcmSound> sound = ParseWavImage(image);
    return sound ? static_cast<double>(sound->Frames()) / sound->format.sampleRate : 0.0;
}

// paplay, from its start to its exit; negative when it failed.
double PaplaySeconds(const std::string& file) {
    const Clock::time_point start = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execlp("paplay", "paplay", file.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return SecondsSince(start);
}

// Why the sound benchmarks cannot run here, or empty.
std::string NoSoundServer() {
    if (testing::PrivateSoundServer().empty())
        return "the sound benchmarks play only into a private sound server, never your desktop's: run them "
               "through tools/with-sound-server.sh, as bash tools/build.sh bench does";
    return testing::NullSinkNotDefaultOutput();
}

WavBuffer KeysImage(const std::vector<std::string>& keys) {
    std::vector<ToneSegment> segments;
    const LinkTiming timing;
    for (const std::string& key : keys) {
        const TonePair pair = DtmfTokenPair(key);
        segments.push_back({timing.minToneGapMs, pair.row, pair.column, timing.toneMs});
    }
    return ToneSequenceImage(segments);
}

// Each iteration plays the image through the program's player and through
// paplay, alternating which goes first. The iteration's time is the
// program's play.
void BM_PlayBesidePaplay(benchmark::State& state) {
    if (const std::string why = NoSoundServer(); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    testing::SoundServerLock alone;
    const bool command = state.range(0) == 1;
    const WavBuffer image = command ? KeysImage({"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}) : KeysImage({"5"});
    testing::TempFolder folder;
    const std::string file = folder.File("image.wav");
    testing::WriteFileBytes(file, std::string(image.begin(), image.end()));
    std::optional<testing::MonitorRecording> recording;
    if (state.range(1) == 1) {
        recording.emplace();
        if (!recording->Started()) {
            state.SkipWithError("parec did not start recording");
            return;
        }
    }

    QtAudioOut audio(state.range(2) == 1 ? SoundRoute::QtMultimedia : SoundRoute::Automatic);
    const double length = LengthSeconds(image);
    double ours = 0, theirs = 0, worstOverhead = 0, worstRatio = 0;
    int plays = 0;
    for (auto _ : state) {
        double our = 0, their = 0;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn + plays) % 2 == 0) {
                const Clock::time_point start = Clock::now();
                if (!audio.PlayWav(image)) {
                    state.SkipWithError(("the player failed: " + audio.LastError()).c_str());
                    return;
                }
                our = SecondsSince(start);
            } else {
                their = PaplaySeconds(file);
                if (their < 0) {
                    state.SkipWithError("paplay failed");
                    return;
                }
            }
        }
        state.SetIterationTime(our);
        ours += our;
        theirs += their;
        worstOverhead = std::max(worstOverhead, our - length);
        worstRatio = std::max(worstRatio, our / their);
        ++plays;
    }
    state.counters["length_s"] = length;
    state.counters["ours_s"] = ours / plays;
    state.counters["paplay_s"] = theirs / plays;
    state.counters["overhead_ms"] = (ours / plays - length) * 1000;
    state.counters["worst_overhead_ms"] = worstOverhead * 1000;
    state.counters["paplay_overhead_ms"] = (theirs / plays - length) * 1000;
    state.counters["ratio"] = ours / theirs;
    state.counters["worst_ratio"] = worstRatio;
}
BENCHMARK(BM_PlayBesidePaplay)
    ->ArgsProduct({{1, 0}, {0, 1}, {0}})
    ->Args({1, 0, 1})
    ->Args({1, 1, 1})
    ->ArgNames({"command", "recorder", "qt"})
    ->Iterations(8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The real player, timed: every play's time and its sound's length summed.
class TimedAudio : public AudioOut {
public:
    explicit TimedAudio(AudioOut& real) : real_(real) {}
    bool PlayWav(const std::vector<std::uint8_t>& wavImage) override {
        const Clock::time_point start = Clock::now();
        const bool played = real_.PlayWav(wavImage);
        playSeconds += SecondsSince(start);
        soundSeconds += LengthSeconds(wavImage);
        ++plays;
        return played;
    }
    void Stop() override { real_.Stop(); }
    bool PlayWavFile(const std::string& path) override { return real_.PlayWavFile(path); }
    double playSeconds = 0;
    double soundSeconds = 0;
    int plays = 0;

private:
    AudioOut& real_;
};

// The sample configuration with 16 items changed (the first of each of the
// first 16 kinds of item), sent by tones: the waits between plays pass on a
// virtual clock, so only the plays take time.
void BM_SelectiveToneUpload(benchmark::State& state) {
    if (const std::string why = NoSoundServer(); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    testing::SoundServerLock alone;
    std::optional<testing::MonitorRecording> recording;
    if (state.range(0) == 1) {
        recording.emplace();
        if (!recording->Started()) {
            state.SkipWithError("parec did not start recording");
            return;
        }
    }
    for (auto _ : state) {
        testing::DatFileWorld world;
        const std::string path = world.Path("sample.dat");
        testing::WriteFileBytes(path, testing::ReadFileBytes(TestDataPath("../../examples/sample.dat")));
        Configuration config;
        testing::SetProgramVersion(config);
        config.DatFileName = path;
        if (LoadDatFile(config, world.env).result != DatLoadResult::Loaded) {
            state.SkipWithError("examples/sample.dat did not load");
            return;
        }
        int changed = 0;
        for (const DatKeyGroup& group : DatKeyGroups()) {
            if (changed == 16 || group.Count(config) == 0) continue;
            const auto flagged = std::find_if(group.keys.begin(), group.keys.end(),
                                              [](const DatKey& key) { return key.changed != nullptr; });
            if (flagged == group.keys.end()) continue;
            flagged->changed(config, 1) = true;
            ++changed;
        }

        testing::VirtualClock clock;
        testing::SimSerialPort keying{clock};
        QtAudioOut sound;
        TimedAudio audio(sound);
        LinkSettings settings;
        settings.DTMFComPort = 2;
        settings.WhichSend = 1;
        settings.TxTemp = 300;
        DtmfLink link(keying, audio, clock, world.dialogs, settings, config);
        LinkState linkState;
        UploadEnvironment env{config, linkState, world.dialogs, clock, nullptr, &link};
        const Clock::time_point start = Clock::now();
        const int failed = fSendUpdate(false, env);
        const double total = SecondsSince(start);
        if (failed != 0) {
            state.SkipWithError(("the upload stopped: " + sound.LastError()).c_str());
            return;
        }
        state.SetIterationTime(total);
        state.counters["items"] = changed;
        state.counters["plays"] = audio.plays;
        state.counters["sound_s"] = audio.soundSeconds;
        state.counters["play_s"] = audio.playSeconds;
        state.counters["play_over_sound"] = audio.playSeconds / audio.soundSeconds;
        state.counters["overhead_per_play_ms"] = (audio.playSeconds - audio.soundSeconds) * 1000 / audio.plays;
    }
}
BENCHMARK(BM_SelectiveToneUpload)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({"recorder"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace qm740
#endif
