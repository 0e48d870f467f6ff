#include "link/ToneSynthesis.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace qm740 {
namespace {

constexpr std::size_t kHeaderBytes = 44;
// Every DTMF and courtesy tone image: 8000 Hz, 16 bits, both channels.
constexpr long kToneRate = 8000;
constexpr int kToneBits = 16;
constexpr double kToneAmplitude = 0.25;
constexpr double kToneMaster = 0.5;

void PutText(WavBuffer& buffer, std::size_t at, const char* text) { std::memcpy(&buffer[at], text, 4); }

void PutLong(WavBuffer& buffer, std::size_t at, std::int64_t value) {
    for (int n = 0; n < 4; ++n) buffer[at + n] = LongByte(value, n);
}

void PutShort(WavBuffer& buffer, std::size_t at, std::int64_t value) {
    buffer[at] = LongByte(value, 0);
    buffer[at + 1] = LongByte(value, 1);
}

// A sample is the floor of the scaled mix; it is held within the sample's
// range so that rows whose amplitudes add up past full scale clip instead
// of wrapping round to the opposite sign.
long ScaledSample(double master, double mix, int bits) {
    const double full = bits == 16 ? 32767.0 : 127.0;
    const double value = std::floor(master * mix * full);
    return static_cast<long>(std::clamp(value, -full - 1, full));
}

void PutSample(WavBuffer& buffer, std::size_t at, long sample, int bits) {
    if (bits == 16) {
        PutShort(buffer, at, sample);
    } else {
        buffer[at] = static_cast<std::uint8_t>(std::clamp(sample + 127, 0L, 255L));
    }
}

void FillSteps(const WaveFormat& format, std::vector<ToneRow>& rows) {
    const double pi = 4.0 * std::atan(1.0);
    for (ToneRow& row : rows) row.step = 2.0 * pi / ((1.0 / row.frequency) / (1.0 / format.sampleRate));
}

double Sine(long t, double step) { return std::sin(static_cast<double>(t) * step); }

// The sines of one step from phase 0, kept for the program's life: the DTMF
// keys use eight frequencies, so after the first command every tone is made
// of stored values (the very same values, so the samples are too). Only a
// few steps are kept; others are computed as they come.
class SineCache {
public:
    using Table = std::shared_ptr<const std::vector<double>>;

    static Table Values(double step, long count) {
        static SineCache cache;
        return cache.Get(step, count);
    }

private:
    static constexpr std::size_t kMaxSteps = 32;

    Table Get(double step, long count) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto found = tables_.find(step);
        if (found != tables_.end() && static_cast<long>(found->second->size()) >= count) return found->second;
        if (found == tables_.end() && tables_.size() >= kMaxSteps) return nullptr;
        // A longer table replaces the shorter one; whoever holds the old
        // one keeps it.
        auto values = std::make_shared<std::vector<double>>();
        values->reserve(static_cast<std::size_t>(count));
        for (long t = 0; t < count; ++t) values->push_back(Sine(t, step));
        tables_[step] = values;
        return values;
    }

    std::mutex mutex_;
    std::map<double, Table> tables_;
};

// Appends `count` frames of the rows summed, every row starting at phase 0.
void AppendFrames(WavBuffer& buffer, const WaveFormat& format, const std::vector<ToneRow>& rows, long count,
                  bool cachedSines = false) {
    const int width = format.BytesPerSample();
    const std::size_t frameBytes = static_cast<std::size_t>(width) * format.Channels();
    std::size_t at = buffer.size();
    buffer.resize(at + frameBytes * static_cast<std::size_t>(count), 0);
    std::vector<SineCache::Table> sines;
    if (cachedSines)
        for (const ToneRow& row : rows) sines.push_back(SineCache::Values(row.step, count));
    for (long t = 0; t < count; ++t, at += frameBytes) {
        double leftMix = 0, rightMix = 0;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const ToneRow& row = rows[r];
            const double s = r < sines.size() && sines[r] ? (*sines[r])[static_cast<std::size_t>(t)] : Sine(t, row.step);
            leftMix += s * row.leftAmplitude;
            rightMix += s * row.rightAmplitude;
        }
        const long left = ScaledSample(format.masterLeft, leftMix, format.bitsPerSample);
        const long right = ScaledSample(format.masterRight, rightMix, format.bitsPerSample);
        switch (format.mode) {
            case ChannelMode::Mono:
                PutSample(buffer, at, left, format.bitsPerSample);
                break;
            case ChannelMode::Both:
                PutSample(buffer, at, left, format.bitsPerSample);
                PutSample(buffer, at + width, right, format.bitsPerSample);
                break;
            case ChannelMode::LeftOnly:  // the silent channel stays zero bytes
                PutSample(buffer, at, left, format.bitsPerSample);
                break;
            case ChannelMode::RightOnly:
                PutSample(buffer, at + width, right, format.bitsPerSample);
                break;
        }
    }
}

// Zero frames: silence in 16 bits, and the silence a DTMF gap is made of.
void AppendSilence(WavBuffer& buffer, const WaveFormat& format, long count) {
    buffer.resize(buffer.size() + static_cast<std::size_t>(format.BytesPerSample()) * format.Channels() * count, 0);
}

void WriteSizes(WavBuffer& buffer) {
    const std::int64_t dataSize = static_cast<std::int64_t>(buffer.size() - kHeaderBytes);
    PutLong(buffer, 40, dataSize);
    PutLong(buffer, 4, dataSize + 36);
}

long SamplesFor(double seconds, long sampleRate) {
    return std::max(0L, std::lround(seconds / (1.0 / static_cast<double>(sampleRate))));
}

std::vector<ToneRow> PairRows(int firstHz, int secondHz) {
    // A frequency of 0 sounds as 1 Hz: the row is there, practically silent.
    auto row = [](int hz) { return ToneRow{hz == 0 ? 1.0 : static_cast<double>(hz), 0, kToneAmplitude, kToneAmplitude}; };
    return {row(firstHz), row(secondHz)};
}

std::int64_t SegmentMs(const ToneSegment& segment) {
    return static_cast<std::int64_t>(segment.silenceMs) + segment.toneMs;
}

WaveFormat ToneHeader(WavBuffer& buffer) {
    return BuildWavHeader(buffer, kToneRate, kToneBits, ChannelMode::Both, kToneMaster, kToneMaster);
}

}  // namespace

std::uint8_t LongByte(std::int64_t value, int byteNumber) {
    return static_cast<std::uint8_t>((static_cast<std::uint32_t>(value) >> (8 * byteNumber)) & 0xFF);
}

WaveFormat BuildWavHeader(WavBuffer& buffer, long sampleRate, int bits, ChannelMode mode, double masterLeft,
                          double masterRight) {
    WaveFormat format{sampleRate, bits, mode, masterLeft, masterRight};
    buffer.assign(kHeaderBytes, 0);
    const int channels = format.Channels();
    const int bytesPerSample = format.BytesPerSample();
    PutText(buffer, 0, "RIFF");
    PutText(buffer, 8, "WAVE");
    PutText(buffer, 12, "fmt ");
    PutLong(buffer, 16, 16);
    PutShort(buffer, 20, 1);
    PutShort(buffer, 22, channels);
    PutLong(buffer, 24, sampleRate);
    PutLong(buffer, 28, static_cast<std::int64_t>(bytesPerSample) * channels * sampleRate);
    PutShort(buffer, 32, bytesPerSample * channels);
    PutShort(buffer, 34, bits);
    PutText(buffer, 36, "data");
    return format;
}

void SynthesizeTones(WavBuffer& buffer, const WaveFormat& format, std::vector<ToneRow>& rows, double seconds) {
    FillSteps(format, rows);
    buffer.resize(kHeaderBytes);
    AppendFrames(buffer, format, rows, SamplesFor(seconds, format.sampleRate));
    WriteSizes(buffer);
}

WavBuffer TonePairImage(int firstHz, int secondHz, double seconds) {
    WavBuffer buffer;
    const WaveFormat format = ToneHeader(buffer);
    std::vector<ToneRow> rows = PairRows(firstHz, secondHz);
    SynthesizeTones(buffer, format, rows, seconds);
    return buffer;
}

WavBuffer ToneSequenceImage(const std::vector<ToneSegment>& segments) {
    WavBuffer buffer;
    const WaveFormat format = ToneHeader(buffer);
    std::size_t frames = 0;
    for (const ToneSegment& segment : segments)
        frames += static_cast<std::size_t>(SamplesFor(SegmentMs(segment) / 1000.0, format.sampleRate));
    buffer.reserve(buffer.size() + frames * static_cast<std::size_t>(format.BytesPerSample() * format.Channels()));
    for (const ToneSegment& segment : segments) {
        AppendSilence(buffer, format, SamplesFor(segment.silenceMs / 1000.0, format.sampleRate));
        if (segment.firstHz == 0 && segment.secondHz == 0) continue;
        std::vector<ToneRow> rows = PairRows(segment.firstHz, segment.secondHz);
        FillSteps(format, rows);
        AppendFrames(buffer, format, rows, SamplesFor(segment.toneMs / 1000.0, format.sampleRate), true);
    }
    WriteSizes(buffer);
    return buffer;
}

bool FitsOneWavImage(const std::vector<ToneSegment>& segments) {
    // The RIFF size (the data and 36 header bytes) is a 32-bit count.
    constexpr std::int64_t kMaxDataBytes = 0xFFFFFFFFLL - 36;
    constexpr std::int64_t kFrameBytes = kToneBits / 8 * 2;
    std::int64_t bytes = 0;
    for (const ToneSegment& segment : segments) {
        // Silence and tone are rounded to whole frames each, as they are built.
        for (const std::int64_t ms : {std::int64_t{segment.silenceMs}, std::int64_t{segment.toneMs}})
            bytes += SamplesFor(static_cast<double>(ms) / 1000.0, kToneRate) * kFrameBytes;
        if (bytes > kMaxDataBytes) return false;
    }
    return true;
}

bool PlayTonePair(AudioOut& audio, int firstHz, int secondHz, double seconds) {
    StopSound(audio);
    return PlayWavBuffer(audio, TonePairImage(firstHz, secondHz, seconds));
}

bool PlayWavBuffer(AudioOut& audio, const WavBuffer& buffer) { return audio.PlayWav(buffer); }

void StopSound(AudioOut& audio) { audio.Stop(); }

}  // namespace qm740
