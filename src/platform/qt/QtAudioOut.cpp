#include "platform/qt/QtAudioOut.h"

#include <fstream>
#include <optional>

#include "platform/ScopeExit.h"
#include "platform/qt/PulsePlayer.h"

namespace qm740 {
namespace {

// A file larger than this is no sound the program means to play.
constexpr std::uintmax_t kMaxWavFileBytes = 256u * 1024 * 1024;
// A sound longer than this is no sound the program means to play (and its
// conversion for the device could take more memory than there is).
constexpr std::int64_t kMaxSoundMs = 10 * 60 * 1000;

}  // namespace

QtAudioOut::QtAudioOut(SoundRoute route) {
    if (route == SoundRoute::Automatic) pulse_ = std::make_unique<PulsePlayer>(kStallMs);
}

QtAudioOut::~QtAudioOut() { Stop(); }

bool QtAudioOut::Fail(std::string why) {
    lastError_ = std::move(why);
    return false;
}

bool QtAudioOut::PlayWav(const std::vector<std::uint8_t>& wavImage) {
    const std::optional<PcmSound> sound = ParseWavImage(wavImage);
    if (!sound) return Fail("not a WAV image that can be played");
    return Play(*sound);
}

bool QtAudioOut::PlayWavFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return Fail(path + ": cannot be read");
    const std::streamoff size = file.tellg();
    if (size <= 0 || static_cast<std::uintmax_t>(size) > kMaxWavFileBytes) return Fail(path + ": not a sound file");
    std::vector<std::uint8_t> image(static_cast<std::size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(image.data()), size)) return Fail(path + ": cannot be read");
    const std::optional<PcmSound> sound = ParseWavImage(image);
    if (!sound) return Fail(path + ": not a WAV file that can be played");
    return Play(*sound);
}

void QtAudioOut::Stop() {
    if (pulse_) pulse_->Stop();
    qt_.Stop();
}

bool QtAudioOut::Succeed() {
    lastError_.clear();
    return true;
}

bool QtAudioOut::Play(const PcmSound& sound) {
    // Playing is synchronous: a second sound cannot start inside the first.
    if (playing_) return Fail("a sound is already playing");
    if (sound.samples.empty()) return Succeed();
    if (sound.DurationMs() > kMaxSoundMs) return Fail("the sound is longer than ten minutes");

    // However the play is left, the next one may start.
    const auto playing = RaisedForScope(playing_);
    try {
        std::string noServer;
        if (pulse_) {
            const PlayEnd end = pulse_->Play(sound);
            if (end == PlayEnd::Played) return Succeed();
            if (end != PlayEnd::NoServer) return Fail(pulse_->Why());
            noServer = pulse_->Why();
        }
        const PlayEnd end = qt_.Play(sound);
        if (end == PlayEnd::Played) return Succeed();
        if (end == PlayEnd::NoServer && !noServer.empty()) return Fail(qt_.Why() + "; " + noServer);
        return Fail(qt_.Why());
    } catch (...) {
        lastError_ = "the sound was cut short by an error in the program";
        throw;
    }
}

}  // namespace qm740
