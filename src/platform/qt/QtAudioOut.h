#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/AudioOut.h"
#include "platform/WavImage.h"

class QAudioSink;
class QEventLoop;

namespace qm740 {

// The sound card through Qt Multimedia: a WAV image plays from memory on the
// default output and the call returns once it has played. Meanwhile every
// event runs, the user's input included, as during the serial waits: a key
// pressed on the touch-tone pad shows while the tone before it sounds. The
// user cannot act in the middle of a tone sequence because the callers guard
// it (the main window's busy guard, the pad's queue of presses), not because
// input waits. A device that cannot take the image's format gets the sound
// converted to the format it prefers. Every failure (no device, no usable
// format, a sink error, a sound that does not finish within its length plus
// marginMs) returns false.
class QtAudioOut : public AudioOut {
public:
    explicit QtAudioOut(int marginMs) : marginMs_(marginMs) {}
    ~QtAudioOut() override;
    QtAudioOut(const QtAudioOut&) = delete;
    QtAudioOut& operator=(const QtAudioOut&) = delete;

    bool PlayWav(const std::vector<std::uint8_t>& wavImage) override;
    void Stop() override;
    bool PlayWavFile(const std::string& path) override;

    // Why the last play failed, in words; empty after a success.
    const std::string& LastError() const { return lastError_; }

private:
    bool Play(const PcmSound& sound);
    bool Fail(std::string why);

    int marginMs_;
    QAudioSink* active_ = nullptr;
    QEventLoop* loop_ = nullptr;
    bool stopped_ = false;
    std::string lastError_;
};

}  // namespace qm740
