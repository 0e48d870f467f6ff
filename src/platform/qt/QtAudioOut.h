#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioOut.h"
#include "platform/WavImage.h"
#include "platform/qt/QtSinkPlayer.h"

namespace qm740 {

class PulsePlayer;

// Which way the sound goes.
enum class SoundRoute {
    // The sound server's own stream where a PulseAudio (or PipeWire) server
    // runs, else Qt Multimedia.
    Automatic,
    QtMultimedia,
};

// The sound card: a WAV image plays on the default output and the call
// returns once it has played, as the sound server reports it. Meanwhile every
// event runs, the user's input included, as during the serial waits: a key
// pressed on the touch-tone pad shows while the tone before it sounds. The
// user cannot act in the middle of a tone sequence because the callers guard
// it (the main window's busy guard, the pad's queue of presses), not because
// input waits. A play fails at once when there is no sound server (and no
// other output) or the server goes away, and when the sound stops moving for
// kStallMs (a device gone, hung or suspended, a stream that never drains),
// however long the sound; LastError() says why.
class QtAudioOut : public AudioOut {
public:
    // More than a sound server holds a new sound back before it plays any
    // of it (up to its latency, about 2 s), with room for a busy machine.
    static constexpr int kStallMs = 4000;

    explicit QtAudioOut(SoundRoute route = SoundRoute::Automatic);
    ~QtAudioOut() override;
    QtAudioOut(const QtAudioOut&) = delete;
    QtAudioOut& operator=(const QtAudioOut&) = delete;

    bool PlayWav(const std::vector<std::uint8_t>& wavImage) override;
    void Stop() override;
    bool PlayWavFile(const std::string& path) override;

    // How the play that ended last went: why it failed, in words, or empty
    // after a success. Each play sets it as it returns, so a play started
    // inside another (from a handler that runs while a sound plays), which
    // is refused with "a sound is already playing", reads as that refusal to
    // its own caller right after it, and the outer play, which returns last,
    // still reads as its own result to its caller. A play left by an
    // exception says it was cut short.
    const std::string& LastError() const { return lastError_; }

private:
    bool Play(const PcmSound& sound);
    bool Succeed();
    bool Fail(std::string why);

    std::unique_ptr<PulsePlayer> pulse_;  // none on the Qt Multimedia route
    QtSinkPlayer qt_{kStallMs};
    bool playing_ = false;
    std::string lastError_;
};

}  // namespace qm740
