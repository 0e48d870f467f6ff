#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace qm740 {

// How PCM samples are stored: the formats a WAV file holds and a sound
// device asks for.
enum class SampleType { UInt8, Int16, Int24, Int32, Float };

struct PcmFormat {
    int sampleRate = 0;
    int channels = 0;
    SampleType type = SampleType::Int16;

    int BytesPerSample() const;
    int BytesPerFrame() const { return BytesPerSample() * channels; }
    bool operator==(const PcmFormat&) const = default;
};

// The sound of a WAV image: its format and its sample bytes (whole frames).
struct PcmSound {
    PcmFormat format;
    std::vector<std::uint8_t> samples;

    std::size_t Frames() const;
    // How long it plays, rounded up to the millisecond.
    std::int64_t DurationMs() const;
};

// Reads a RIFF WAVE image: integer PCM of 8, 16, 24 or 32 bits or 32-bit
// float, 1 to 8 channels, 1000 to 768000 samples a second. Chunks other than "fmt " and "data" are skipped; a
// data chunk that claims more than the image holds is cut to what is there.
// Nothing for anything else (a sound that cannot be played as it is meant).
std::optional<PcmSound> ParseWavImage(const std::uint8_t* bytes, std::size_t size);
inline std::optional<PcmSound> ParseWavImage(const std::vector<std::uint8_t>& image) {
    return ParseWavImage(image.data(), image.size());
}

// The same sound in another format: channels spread or mixed down, the rate
// changed by linear interpolation, samples rescaled to the target's type.
PcmSound ConvertPcm(const PcmSound& sound, const PcmFormat& target);

}  // namespace qm740
