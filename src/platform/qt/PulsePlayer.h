#pragma once
#include <memory>
#include <string>

#include "platform/WavImage.h"
#include "platform/qt/PlayEnd.h"

namespace qm740 {

// Plays sounds through the PulseAudio server (PipeWire desktops serve its
// protocol too) with its own client library, on a thread of that library,
// while the caller's thread runs its Qt event loop: the user's input goes on,
// and what a handler does meanwhile (even a box with a loop of its own)
// neither delays the sound nor changes how the play ends.
//
// The whole sound goes to the server at once, so it cannot break up however
// busy this program is. The play ends when the server reports the sound
// played: its stream drained and the device through what it still held of
// it. The transmitter thus stays keyed to the last sample and not much
// longer.
//
// A sound that stops moving (the server or its device hung, suspended or
// gone) fails once none of it has played for stallMs; there is no deadline
// on its length.
class PulsePlayer {
public:
    explicit PulsePlayer(int stallMs);
    ~PulsePlayer();
    PulsePlayer(const PulsePlayer&) = delete;
    PulsePlayer& operator=(const PulsePlayer&) = delete;

    PlayEnd Play(const PcmSound& sound);
    // Cuts the current play short, the sound silenced at once.
    void Stop();
    // Why the last play did not play, in words.
    const std::string& Why() const { return why_; }

private:
    struct Engine;
    std::unique_ptr<Engine> engine_;
    std::string why_;
};

}  // namespace qm740
