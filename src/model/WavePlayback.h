#pragma once
#include <string>

#include "platform/AudioOut.h"

namespace qm740 {

// Plays a ".wav" file to its end; false when it could not be played.
bool PlayWaveFile(AudioOut& audio, const std::string& path);
inline bool PlayWave(AudioOut& audio, const std::string& path) { return PlayWaveFile(audio, path); }

}  // namespace qm740
