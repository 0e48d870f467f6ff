// ParseWavImage on arbitrary bytes (a ".wav" file the user picked), then the
// sound converted to a device's usual format: no crash, no read outside the
// input, and what is read holds whole frames within the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/WavImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto sound = qm740::ParseWavImage(data, size);
    if (!sound) return 0;
    const int frame = sound->format.BytesPerFrame();
    if (frame <= 0 || sound->samples.size() % static_cast<std::size_t>(frame) != 0 || sound->samples.size() > size)
        std::abort();
    // Keep the converted sound small: a long input at a low rate would
    // otherwise spend the run on one conversion.
    if (sound->Frames() * 48000 / static_cast<std::size_t>(sound->format.sampleRate) > 200000) return 0;
    const auto converted = qm740::ConvertPcm(*sound, {48000, 2, qm740::SampleType::Float});
    if (converted.samples.size() % 8 != 0) std::abort();
    return 0;
}
