#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qm740 {

class AudioOut {
public:
    virtual ~AudioOut() = default;
    // Plays a complete WAV image and returns when it has played.
    virtual bool PlayWav(const std::vector<std::uint8_t>& wavImage) = 0;
    virtual void Stop() = 0;
    // Plays a ".wav" file to its end; false when it could not be played
    // (missing file, bad format, the device busy).
    virtual bool PlayWavFile(const std::string& path) = 0;
};

}  // namespace qm740
