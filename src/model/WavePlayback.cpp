/*
 * Hands the path to the audio device and returns its result.
 */
#include "model/WavePlayback.h"

namespace qm740 {

bool PlayWaveFile(AudioOut& audio, const std::string& path) { return audio.PlayWavFile(path); }

}  // namespace qm740
