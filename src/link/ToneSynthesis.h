#pragma once
#include <cstdint>
#include <vector>

#include "platform/AudioOut.h"

namespace qm740 {

struct ToneRow {
    double frequency = 0;
    double step = 0;  // radians per sample, filled by SynthesizeTones
    double leftAmplitude = 0;
    double rightAmplitude = 0;
};

// Channel modes of a WAV image.
enum class ChannelMode { Mono = 0, Both = 1, LeftOnly = 2, RightOnly = 3 };

// The format BuildWavHeader fixed, kept for the synthesis that follows.
struct WaveFormat {
    long sampleRate = 8000;
    int bitsPerSample = 16;
    ChannelMode mode = ChannelMode::Both;
    double masterLeft = 0.5;
    double masterRight = 0.5;
    int BytesPerSample() const { return bitsPerSample / 8; }
    int Channels() const { return mode == ChannelMode::Mono ? 1 : 2; }
};

using WavBuffer = std::vector<std::uint8_t>;

// Byte n (0 least significant) of a 32-bit value.
std::uint8_t LongByte(std::int64_t value, int byteNumber);
// Sizes the buffer to the 44 header bytes and writes them but the two sizes.
WaveFormat BuildWavHeader(WavBuffer& buffer, long sampleRate, int bits, ChannelMode mode, double masterLeft,
                          double masterRight);
// Appends the samples of the rows summed for `seconds` and writes the sizes.
void SynthesizeTones(WavBuffer& buffer, const WaveFormat& format, std::vector<ToneRow>& rows, double seconds);

// One 8000 Hz 16-bit stereo image of two tones (0 Hz taken as 1 Hz).
WavBuffer TonePairImage(int firstHz, int secondHz, double seconds);
// One image of segments, in order: each its silence (ms), then its tone pair
// (ms). A segment whose pair is 0 and 0 is its silence only. The whole
// command plays in one call, so the sound device starts up once.
struct ToneSegment {
    int silenceMs = 0;
    int firstHz = 0;
    int secondHz = 0;
    int toneMs = 0;
};
WavBuffer ToneSequenceImage(const std::vector<ToneSegment>& segments);
// False when the segments make a longer sound than one WAV image can hold
// (its sizes are 32-bit): such a sound can be neither built nor played.
bool FitsOneWavImage(const std::vector<ToneSegment>& segments);

// Plays synchronously; false when the audio did not play.
bool PlayTonePair(AudioOut& audio, int firstHz, int secondHz, double seconds);
bool PlayWavBuffer(AudioOut& audio, const WavBuffer& buffer);
void StopSound(AudioOut& audio);

}  // namespace qm740
