/*
 * Reads WAV images into a format plus raw sample bytes, and converts such sounds to another rate,
 * channel count and sample type. The parser walks the chunks and yields a sound at the first data
 * chunk, provided a supported format came before it. Conversion takes each sample through a double
 * between -1 and 1, so a source type can meet any target type without a routine for each pair.
 * Positions and lengths count in frames, one sample per channel.
 */
#include "platform/WavImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qm740 {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr int kMaxChannels = 8;
// Below this no sound file is made; a rate of a few hertz would only turn a
// small file into a vast one when converted for the device.
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 768000;

// Built byte by byte, so it reads little-endian on any host and from unaligned addresses. The
// caller must make sure four bytes are there.
std::uint32_t Read32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t Read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Other format tags give none, the extensible one included, even when it wraps plain PCM.
std::optional<SampleType> TypeOf(std::uint16_t tag, std::uint16_t bits) {
    if (tag == kFormatFloat) return bits == 32 ? std::optional(SampleType::Float) : std::nullopt;
    if (tag != kFormatPcm) return std::nullopt;
    switch (bits) {
        case 8: return SampleType::UInt8;
        case 16: return SampleType::Int16;
        case 24: return SampleType::Int24;
        case 32: return SampleType::Int32;
        default: return std::nullopt;
    }
}

// One sample as a value from -1 to just under 1.
double ReadSample(const std::uint8_t* p, SampleType type) {
    switch (type) {
        // Unsigned, with silence at 128: 0 reads as -1 and 255 as 127/128.
        case SampleType::UInt8: return (static_cast<int>(p[0]) - 128) / 128.0;
        case SampleType::Int16: return static_cast<std::int16_t>(Read16(p)) / 32768.0;
        case SampleType::Int24: {
            std::int32_t v = p[0] | p[1] << 8 | p[2] << 16;
            // Extends the sign from 24 bits: 0xFFFFFF is 16777215, and less 16777216 that is -1.
            if (v & 0x800000) v -= 0x1000000;
            return v / 8388608.0;
        }
        case SampleType::Int32: return static_cast<std::int32_t>(Read32(p)) / 2147483648.0;
        case SampleType::Float: {
            float f;
            const std::uint32_t bits = Read32(p);
            std::memcpy(&f, &bits, sizeof f);
            // NaN and infinities become silence, since clamping would let a NaN through into the
            // mix.
            return std::isfinite(f) ? std::clamp(static_cast<double>(f), -1.0, 1.0) : 0.0;
        }
    }
    return 0;
}

// Scales by the largest positive value, not by the power of two ReadSample divides by, so 1.0 fits
// the type. The price is a slight loss: a 16-bit -32768 reads as -1.0 and is written as -32767.
void WriteSample(std::uint8_t* p, SampleType type, double value) {
    value = std::clamp(value, -1.0, 1.0);
    auto scaled = [&](double full) { return static_cast<std::int64_t>(std::lround(value * full)); };
    auto put = [&](std::int64_t v, int bytes) {
        // Lowest byte first; the unsigned cast keeps two's complement, so -2 in two bytes is FE
        // FF.
        for (int i = 0; i < bytes; ++i) p[i] = static_cast<std::uint8_t>((static_cast<std::uint64_t>(v) >> (8 * i)) & 0xFF);
    };
    switch (type) {
        case SampleType::UInt8: p[0] = static_cast<std::uint8_t>(128 + scaled(127)); break;
        case SampleType::Int16: put(scaled(32767), 2); break;
        case SampleType::Int24: put(scaled(8388607), 3); break;
        case SampleType::Int32: put(scaled(2147483647), 4); break;
        case SampleType::Float: {
            const float f = static_cast<float>(value);
            std::uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            put(bits, 4);
            break;
        }
    }
}

}  // namespace

int PcmFormat::BytesPerSample() const {
    switch (type) {
        case SampleType::UInt8: return 1;
        case SampleType::Int16: return 2;
        case SampleType::Int24: return 3;
        case SampleType::Int32:
        case SampleType::Float: return 4;
    }
    return 1;
}

std::size_t PcmSound::Frames() const {
    const int frame = format.BytesPerFrame();
    // A format without channels has frames of zero bytes; it counts as empty instead of dividing
    // by zero.
    return frame > 0 ? samples.size() / static_cast<std::size_t>(frame) : 0;
}

std::int64_t PcmSound::DurationMs() const {
    if (format.sampleRate <= 0) return 0;
    const auto frames = static_cast<std::int64_t>(Frames());
    // Adding rate - 1 before dividing rounds up: one frame at 44100 gives 45099 / 44100 = 1 ms,
    // not 0.
    return (frames * 1000 + format.sampleRate - 1) / format.sampleRate;
}

std::optional<PcmSound> ParseWavImage(const std::uint8_t* bytes, std::size_t size) {
    if (bytes == nullptr || size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return std::nullopt;
    std::optional<PcmFormat> format;
    std::size_t at = 12;
    // `at` never passes `size`, so this unsigned subtraction cannot wrap; the size check above and
    // the break below keep it so.
    while (size - at >= 8) {
        const std::uint8_t* chunk = bytes + at;
        const std::size_t declared = Read32(chunk + 4);
        // `available` bounds what may be read, while `declared` decides where the next chunk
        // starts.
        const std::size_t available = std::min(declared, size - at - 8);
        const std::uint8_t* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below end at byte 15 of the body.
            if (available < 16) return std::nullopt;
            const auto type = TypeOf(Read16(body), Read16(body + 14));
            const int channels = Read16(body + 2);
            const auto rate = Read32(body + 4);
            if (!type || channels < 1 || channels > kMaxChannels || rate < kMinRate || rate > kMaxRate)
                return std::nullopt;
            format = PcmFormat{static_cast<int>(rate), channels, *type};
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!format) return std::nullopt;  // samples of no known shape
            // Drops a partial last frame: with 4-byte frames, 4099 bytes keep 4096. The divisor is
            // at least 1 because the format was checked when stored.
            const std::size_t whole = available - available % static_cast<std::size_t>(format->BytesPerFrame());
            return PcmSound{*format, std::vector<std::uint8_t>(body, body + whole)};
        }
        // Chunks are padded to an even length.
        const std::size_t advance = 8 + declared + (declared & 1);
        // Nothing can follow a chunk that reaches past the image, so the walk ends without a
        // sound.
        if (advance > size - at) break;
        at += advance;
    }
    return std::nullopt;
}

PcmSound ConvertPcm(const PcmSound& sound, const PcmFormat& target) {
    PcmSound out{target, {}};
    const std::size_t inFrames = sound.Frames();
    // Frames() is also 0 for a source without channels, so inChannels is at least 1 from here on.
    if (inFrames == 0 || target.channels < 1 || target.sampleRate < 1 || sound.format.sampleRate < 1) return out;
    const int inChannels = sound.format.channels;
    const int inBytes = sound.format.BytesPerSample();
    const int outBytes = target.BytesPerSample();

    // One frame of the source in the target's channels: a mono source goes
    // to every channel, several go down to mono as their mean, otherwise
    // channel c takes the source's channel c (the last one past its count).
    auto frameAt = [&](std::size_t index, std::vector<double>& frame) {
        const std::uint8_t* p = sound.samples.data() + index * static_cast<std::size_t>(sound.format.BytesPerFrame());
        if (target.channels == 1 && inChannels > 1) {
            double sum = 0;
            for (int c = 0; c < inChannels; ++c) sum += ReadSample(p + c * inBytes, sound.format.type);
            frame[0] = sum / inChannels;
            return;
        }
        for (int c = 0; c < target.channels; ++c)
            frame[c] = ReadSample(p + std::min(c, inChannels - 1) * inBytes, sound.format.type);
    };

    // Source frames per output frame. From 22050 to 44100 it is 0.5, so 100 frames become 200, and
    // output frame 3 sits at 1.5, halfway between source frames 1 and 2.
    const double ratio = static_cast<double>(sound.format.sampleRate) / target.sampleRate;
    const auto outFrames = static_cast<std::size_t>(std::llround(static_cast<double>(inFrames) / ratio));
    out.samples.resize(outFrames * static_cast<std::size_t>(target.BytesPerFrame()));
    std::vector<double> a(target.channels), b(target.channels);
    for (std::size_t j = 0; j < outFrames; ++j) {
        const double position = static_cast<double>(j) * ratio;
        const auto i = std::min(static_cast<std::size_t>(position), inFrames - 1);
        const double fraction = std::min(position - static_cast<double>(i), 1.0);
        frameAt(i, a);
        // The last source frame has no successor and is blended with itself, which holds its value
        // to the end.
        frameAt(std::min(i + 1, inFrames - 1), b);
        std::uint8_t* p = out.samples.data() + j * static_cast<std::size_t>(target.BytesPerFrame());
        for (int c = 0; c < target.channels; ++c)
            WriteSample(p + c * outBytes, target.type, a[c] + (b[c] - a[c]) * fraction);
    }
    return out;
}

}  // namespace qm740
