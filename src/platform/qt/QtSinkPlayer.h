#pragma once
#include <string>

#include "platform/WavImage.h"
#include "platform/qt/PlayEnd.h"

class QAudioSink;
class QEventLoop;

namespace qm740 {

// Plays sounds through Qt Multimedia's default output, where no PulseAudio
// server runs (and on Windows), while the caller's thread runs its Qt event
// loop. A device that cannot take the sound's format gets it converted to the
// format it prefers. The play has ended once the sink has played every byte
// and the sound's own length has passed since it started (a sink may count
// what it was given rather than what it played); it fails when the sink
// stops, or when for stallMs the sound has not moved on.
class QtSinkPlayer {
public:
    explicit QtSinkPlayer(int stallMs) : stallMs_(stallMs) {}
    QtSinkPlayer(const QtSinkPlayer&) = delete;
    QtSinkPlayer& operator=(const QtSinkPlayer&) = delete;

    PlayEnd Play(const PcmSound& sound);
    void Stop();
    const std::string& Why() const { return why_; }

private:
    PlayEnd Fail(std::string why);

    int stallMs_;
    QAudioSink* active_ = nullptr;
    QEventLoop* loop_ = nullptr;
    bool stopped_ = false;
    std::string why_;
};

}  // namespace qm740
