/*
 * Checks generated wave images byte by byte, then as other programs see them. Small readers pick
 * little-endian numbers out of the image at fixed offsets: the header fills bytes 0 to 43 and the
 * samples follow, interleaved by channel. Expected samples are computed afresh from the sine
 * formula and must match exactly, not nearly. Single pairs, sequences with pauses and each channel
 * layout are covered, and Python's wave module and a DTMF decoder read finished images.
 */
#include "link/ToneSynthesis.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/DtmfDecoder.h"
#include "support/FakePlatform.h"

namespace qm740 {
namespace {

// The top byte is made unsigned before the shift, since 0x80 or more moved up by 24 bits does not
// fit a signed int.
std::uint32_t U32(const WavBuffer& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t U16(const WavBuffer& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); }
// The cast restores the sign: bytes FF FF read as 65535 and become -1.
std::int16_t S16(const WavBuffer& b, std::size_t at) { return static_cast<std::int16_t>(U16(b, at)); }
std::string Text(const WavBuffer& b, std::size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); }

const double kPi = 4.0 * std::atan(1.0);

// The DTMF pair's sample t in each channel, as the controller's tone needs it.
int PairSample(double f1, double f2, int t) {
    // floor rounds downwards, so -0.3 becomes -1 where a bare cast would give 0. With both sines
    // at 1 the value is 0.125 * 2 * 32767 = 8191.75, which is why the peak checked below may reach
    // 8192 on the negative side but not pass it.
    return static_cast<int>(
        std::floor(0.5 * 0.25 * (std::sin(t * 2 * kPi * f1 / 8000) + std::sin(t * 2 * kPi * f2 / 8000)) * 32767));
}

TEST(ToneSynthesis, DtmfTokenImageHasTheExactHeader) {
    const WavBuffer b = TonePairImage(697, 1209, 0.1);
    // 0.1 s at 8000 Hz is 800 frames of 4 bytes, 3200 in all, plus the 44 of the header. The RIFF
    // size leaves out its own first 8 bytes: 3236.
    ASSERT_EQ(b.size(), 3244u);
    EXPECT_EQ(Text(b, 0), "RIFF");
    EXPECT_EQ(U32(b, 4), 3236u);
    EXPECT_EQ(Text(b, 8), "WAVE");
    EXPECT_EQ(Text(b, 12), "fmt ");
    EXPECT_EQ(U32(b, 16), 16u);
    EXPECT_EQ(U16(b, 20), 1);
    EXPECT_EQ(U16(b, 22), 2);
    EXPECT_EQ(U32(b, 24), 8000u);
    EXPECT_EQ(U32(b, 28), 32000u);
    EXPECT_EQ(U16(b, 32), 4);
    EXPECT_EQ(U16(b, 34), 16);
    EXPECT_EQ(Text(b, 36), "data");
    EXPECT_EQ(U32(b, 40), 3200u);
}

TEST(ToneSynthesis, EverySampleFollowsTheFormulaInBothChannels) {
    const WavBuffer b = TonePairImage(697, 1209, 0.1);
    int peak = 0;
    for (int t = 0; t < 800; ++t) {
        const int expected = PairSample(697, 1209, t);
        // ASSERT rather than EXPECT, so that a wrong formula reports one sample and not 1600.
        ASSERT_EQ(S16(b, 44 + 4 * t), expected) << "left sample " << t;
        ASSERT_EQ(S16(b, 46 + 4 * t), expected) << "right sample " << t;
        peak = std::max(peak, std::abs(expected));
    }
    EXPECT_EQ(S16(b, 44), 0);
    EXPECT_EQ(S16(b, 46), 0);
    // Guards the test itself: expected values that were all near zero would prove little.
    EXPECT_GT(peak, 7500);
    EXPECT_LE(peak, 8192);
}

TEST(ToneSynthesis, ZeroHertzSoundsAsOneHertz) {
    const WavBuffer zero = TonePairImage(0, 1209, 0.1);
    const WavBuffer one = TonePairImage(1, 1209, 0.1);
    EXPECT_EQ(zero, one);
    // Shows that the first frequency does count, so the equality above comes from 0 being taken as
    // 1.
    EXPECT_NE(zero, TonePairImage(2, 1209, 0.1));
}

TEST(ToneSynthesis, LongByteTakesTwosComplementBytes) {
    struct Case {
        std::int64_t value;
        int byte;
        std::uint8_t expected;
    };
    // Byte 0 is the lowest. 3236 is 0x0CA4, so its byte 1 is 0x0C; negative values are extended
    // with ones, so byte 1 of -2 is 0xFF.
    for (const Case& c : {Case{0x12345678, 0, 0x78}, Case{0x12345678, 3, 0x12}, Case{3236, 1, 0x0C},
                          Case{-1, 0, 0xFF}, Case{-2, 1, 0xFF}, Case{-32768, 1, 0x80}})
        EXPECT_EQ(LongByte(c.value, c.byte), c.expected) << c.value << " byte " << c.byte;
}

struct ModeCase {
    const char* name;
    int bits;
    ChannelMode mode;
    int channels;
    std::uint32_t dataSize;  // 0.05 s at 8000 Hz: 400 frames
};
// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class ChannelModes : public ::testing::TestWithParam<ModeCase> {};

// One 1000 Hz row at amplitude 1 (left) and 0.5 (right), masters 1, so the
// channels carry different, recognisable samples.
TEST_P(ChannelModes, HeaderSizesAndPlacement) {
    const ModeCase c = GetParam();
    WavBuffer b;
    // The header comes first and fixes the format; the synthesis then appends samples to the same
    // buffer, after which both size fields must agree with what was added.
    const WaveFormat format = BuildWavHeader(b, 8000, c.bits, c.mode, 1.0, 1.0);
    ASSERT_EQ(b.size(), 44u);
    std::vector<ToneRow> rows{{1000, 0, 1.0, 0.5}};
    SynthesizeTones(b, format, rows, 0.05);
    // The call writes the phase advance per frame back into the caller's row, about 0.785 here;
    // none of the four values given above is that.
    EXPECT_NEAR(rows[0].step, 2 * kPi * 1000 / 8000, 1e-12);
    ASSERT_EQ(b.size(), 44u + c.dataSize);
    EXPECT_EQ(U32(b, 40), c.dataSize);
    EXPECT_EQ(U32(b, 4), c.dataSize + 36);
    EXPECT_EQ(U16(b, 22), c.channels);
    const int bytes = c.bits / 8;
    EXPECT_EQ(U32(b, 28), static_cast<std::uint32_t>(8000 * bytes * c.channels));
    EXPECT_EQ(U16(b, 32), bytes * c.channels);
    EXPECT_EQ(U16(b, 34), c.bits);

    const double full = c.bits == 16 ? 32767 : 127;
    // 8-bit samples are stored unsigned around 127, 16-bit ones signed around 0.
    const int offset = c.bits == 16 ? 0 : 127;
    for (int t = 0; t < 400; ++t) {
        // The wave crosses zero every 4 frames. There the rounded angle can give a tiny negative
        // sine, which floor turns into -1 instead of 0, so reordering this arithmetic can break
        // the exact match.
        const double s = std::sin(t * 2 * kPi * 1000 / 8000);
        const int left = static_cast<int>(std::floor(s * full)) + offset;
        const int right = static_cast<int>(std::floor(0.5 * s * full)) + offset;
        auto at = [&](int channel) {
            // Frames hold one sample per channel, left first. For 16-bit stereo, frame 3 on the
            // right lies at 44 + (3 * 2 + 1) * 2 = 58.
            const std::size_t p = 44 + static_cast<std::size_t>((t * c.channels + channel) * bytes);
            return c.bits == 16 ? S16(b, p) : static_cast<int>(b[p]);
        };
        switch (c.mode) {
            case ChannelMode::Mono: ASSERT_EQ(at(0), left) << t; break;
            case ChannelMode::Both:
                ASSERT_EQ(at(0), left) << t;
                ASSERT_EQ(at(1), right) << t;
                break;
            // The unused channel is still stored, as plain 0 at both widths, without the 8-bit
            // offset of 127.
            case ChannelMode::LeftOnly:
                ASSERT_EQ(at(0), left) << t;
                ASSERT_EQ(at(1), 0) << t;
                break;
            case ChannelMode::RightOnly:
                ASSERT_EQ(at(0), 0) << t;
                ASSERT_EQ(at(1), right) << t;
                break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    , ChannelModes,
    ::testing::Values(ModeCase{"Mono8", 8, ChannelMode::Mono, 1, 400}, ModeCase{"Mono16", 16, ChannelMode::Mono, 1, 800},
                      ModeCase{"Both8", 8, ChannelMode::Both, 2, 800}, ModeCase{"Both16", 16, ChannelMode::Both, 2, 1600},
                      ModeCase{"LeftOnly8", 8, ChannelMode::LeftOnly, 2, 800},
                      ModeCase{"LeftOnly16", 16, ChannelMode::LeftOnly, 2, 1600},
                      ModeCase{"RightOnly8", 8, ChannelMode::RightOnly, 2, 800},
                      ModeCase{"RightOnly16", 16, ChannelMode::RightOnly, 2, 1600}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ToneSynthesis, SequenceIsSilenceThenToneForEverySegment) {
    // Each segment is silence in ms, two frequencies, tone in ms. With both frequencies 0 only the
    // silence counts: the middle segment adds 70 ms and its 100 ms of tone are left out.
    const WavBuffer b = ToneSequenceImage({{50, 697, 1209, 100}, {70, 0, 0, 100}, {50, 941, 1336, 100}});
    // 50 + 100 + 70 + 50 + 100 ms at 8000 frames a second, 4 bytes a frame.
    const std::size_t frames = (50 + 100 + 70 + 50 + 100) * 8;
    ASSERT_EQ(b.size(), 44 + frames * 4);
    EXPECT_EQ(U32(b, 40), frames * 4);
    EXPECT_EQ(U32(b, 4), frames * 4 + 36);
    auto frameAt = [&](std::size_t ms, int t) { return 44 + (ms * 8 + static_cast<std::size_t>(t)) * 4; };
    for (std::size_t at = 44; at < frameAt(50, 0); ++at) ASSERT_EQ(b[at], 0) << at;
    // Each tone starts at phase 0, as a lone token's image does.
    const WavBuffer lone = TonePairImage(941, 1336, 0.1);
    for (int t = 0; t < 800; ++t) {
        ASSERT_EQ(S16(b, frameAt(50, t)), PairSample(697, 1209, t)) << t;
        ASSERT_EQ(S16(b, frameAt(270, t)), S16(lone, 44 + 4 * t)) << t;
    }
    // From 150 to 270 ms there is one unbroken silence: the middle segment's 70 ms and the last
    // one's 50.
    for (std::size_t at = frameAt(150, 0); at < frameAt(270, 0); ++at) ASSERT_EQ(b[at], 0) << at;
}

TEST(ToneSynthesis, PythonWaveReadsTheImage) {
    testing::TempFolder folder;
    const std::string path = folder.File("pair.wav");
    const WavBuffer b = ToneSequenceImage({{50, 697, 1209, 100}, {50, 941, 1477, 100}});
    testing::WriteFileBytes(path, std::string(b.begin(), b.end()));
    const auto output = testing::RunCommandOutput(
        "python3 -c \"import wave,sys; w=wave.open(sys.argv[1]); "
        "print(w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes(), len(w.readframes(-1)))\" '" +
        path + "'");
    ASSERT_TRUE(output) << "python3 could not read the image";
    // Channels, bytes per sample, rate, frames, bytes: 300 ms * 8 = 2400 frames, times 4 = 9600.
    EXPECT_EQ(*output, "2 2 8000 2400 9600\n");
}

TEST(ToneSynthesis, PlayTonePairStopsThenPlaysOneImage) {
    testing::RecordingAudio audio;
    EXPECT_TRUE(PlayTonePair(audio, 697, 1209, 0.1));
    EXPECT_EQ(audio.stops, 1);
    ASSERT_EQ(audio.played.size(), 1u);
    EXPECT_EQ(audio.played[0], TonePairImage(697, 1209, 0.1));
    // A refusal by the sound card must come back as the function's own result.
    audio.result = false;
    EXPECT_FALSE(PlayTonePair(audio, 697, 1209, 0.1));
}

TEST(ToneSynthesis, DecodedByMultimon) {
    if (const std::string why = testing::DtmfDecoder::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    // In DTMF these pairs are 1, 0, 0 and D. The repeated 0 shows that 50 ms of silence is enough
    // for two equal digits to be heard apart.
    const auto heard = testing::DtmfDecoder::DecodeImage(
        ToneSequenceImage({{50, 697, 1209, 100}, {50, 941, 1336, 100}, {50, 941, 1336, 100}, {50, 941, 1633, 100}}));
    ASSERT_TRUE(heard);
    EXPECT_EQ(*heard, "100D");
}

}  // namespace
}  // namespace qm740
