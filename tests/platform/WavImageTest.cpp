// Reading WAV images and bringing them to the format a sound device wants.
#include "platform/WavImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "link/ToneSynthesis.h"
#include "support/DtmfDecoder.h"
#include "support/FakePlatform.h"

namespace qm740 {
namespace {

// Joins the parts without their terminating zeros.
std::vector<std::uint8_t> Bytes(std::initializer_list<const char*> parts) {
    std::vector<std::uint8_t> out;
    for (const char* p : parts) out.insert(out.end(), p, p + std::strlen(p));
    return out;
}
// WAV numbers are little-endian, so the lowest byte goes first: 16 becomes 16, 0, 0, 0.
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

// A WAV image by hand: an extra chunk of odd length before "fmt ", then the
// data chunk, whose declared size can be made to lie.
std::vector<std::uint8_t> Image(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                                const std::vector<std::uint8_t>& data, std::uint32_t declaredData) {
    std::vector<std::uint8_t> b = Bytes({"RIFF"});
    Put32(b, 0);  // filled in at the end
    // The LIST chunk declares 3 bytes but takes 4, as RIFF pads odd chunks to an even length. A
    // reader that skips only 3 would miss the start of "fmt ".
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0});
    b.insert(b.end(), {'f', 'm', 't', ' '});
    Put32(b, 16);
    Put16(b, tag);
    Put16(b, channels);
    Put32(b, rate);
    // Bytes per second, then below bytes per frame: 11025 Hz mono at 16 bits gives 22050 and 2.
    Put32(b, rate * channels * bits / 8);
    Put16(b, static_cast<std::uint16_t>(channels * bits / 8));
    Put16(b, bits);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    // Written as given, so it may differ from the number of bytes that follow.
    Put32(b, declaredData);
    b.insert(b.end(), data.begin(), data.end());
    // The RIFF size leaves out the first 8 bytes, the tag and the size itself. It can only be
    // filled in once the whole image is there.
    const auto riffSize = static_cast<std::uint32_t>(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<std::uint8_t>(riffSize >> (8 * i));
    return b;
}

// A tone of 0.1 s at 8000 Hz has 800 frames and lasts 100 ms. Its samples start after a header of
// 44 bytes and must come back unchanged.
TEST(WavImage, ReadsOurOwnToneImage) {
    const WavBuffer tone = TonePairImage(697, 1209, 0.1);
    const auto sound = ParseWavImage(tone);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->format, (PcmFormat{8000, 2, SampleType::Int16}));
    EXPECT_EQ(sound->Frames(), 800u);
    EXPECT_EQ(sound->DurationMs(), 100);
    EXPECT_TRUE(std::equal(sound->samples.begin(), sound->samples.end(), tone.begin() + 44));
}

// Two cuts are needed: the claimed 1000 bytes shrink to the 7 present, then to 6, because a mono
// 16-bit frame takes 2 bytes.
TEST(WavImage, SkipsOtherChunksAndCutsADataChunkThatClaimsTooMuch) {
    const std::vector<std::uint8_t> data{1, 2, 3, 4, 5, 6, 7};  // three whole 16-bit mono frames and a half
    const auto sound = ParseWavImage(Image(1, 1, 11025, 16, data, 1000));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->format, (PcmFormat{11025, 1, SampleType::Int16}));
    EXPECT_EQ(sound->samples, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
}

TEST(WavImage, RefusesWhatCannotBePlayed) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> image;
    };
    const std::vector<std::uint8_t> d(8, 0);
    std::vector<std::uint8_t> noData = Image(1, 2, 8000, 16, {}, 0);
    // Without samples the last 8 bytes are the "data" tag and its size, so the image now ends
    // after the format chunk.
    noData.resize(noData.size() - 8);  // drop the data chunk's own header
    const Case cases[] = {
        {"empty", {}},
        {"not RIFF", Bytes({"RIFX\0\0\0\0WAVE"})},
        {"not WAVE", Image(1, 2, 8000, 16, d, 8)},
        {"compressed", Image(2, 2, 8000, 16, d, 8)},
        {"12 bits", Image(1, 2, 8000, 12, d, 8)},
        {"no channels", Image(1, 0, 8000, 16, d, 8)},
        {"nine channels", Image(1, 9, 8000, 16, d, 8)},
        {"rate 0", Image(1, 2, 0, 16, d, 8)},
        {"rate 999", Image(1, 2, 999, 16, d, 8)},
        {"rate 800000", Image(1, 2, 800000, 16, d, 8)},
        {"float of 16 bits", Image(3, 2, 8000, 16, d, 8)},
        {"no data chunk", noData},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> image = c.image;
        // This case is built as a good image; changing byte 8, the first letter of "WAVE", is what
        // makes it bad.
        if (std::string(c.name) == "not WAVE") image[8] = 'X';
        EXPECT_FALSE(ParseWavImage(image)) << c.name;
    }
    // Every cut of a good image is refused or read within its bounds.
    const WavBuffer tone = TonePairImage(697, 1209, 0.01);
    // Covers cuts inside the header as well as inside the samples.
    for (std::size_t n = 0; n < tone.size(); ++n) {
        const auto sound = ParseWavImage(tone.data(), n);
        if (sound) {
            // The samples returned plus the 44 header bytes can never exceed the n bytes handed
            // in.
            EXPECT_LE(sound->samples.size() + 44, n) << n;
        }
    }
}

// Sample i of a sound as -1..1, read here independently of the converter.
double ValueAt(const PcmSound& sound, std::size_t i) {
    // The index counts single samples, not frames, so in stereo the left channel has even and the
    // right channel odd indexes.
    const std::uint8_t* p = sound.samples.data() + i * sound.format.BytesPerSample();
    switch (sound.format.type) {
        // Unsigned 8-bit sound has its zero at 128: 192 gives 0.5 and 0 gives -1.
        case SampleType::UInt8: return (p[0] - 128) / 128.0;
        // The cast restores the sign: bytes 0x00 0xC0 make 0xC000, which is -16384 and so -0.5.
        case SampleType::Int16: return static_cast<std::int16_t>(p[0] | p[1] << 8) / 32768.0;
        case SampleType::Int24: return 0;  // no target here
        case SampleType::Int32: {
            std::int32_t v;
            // Copying avoids reading a 32-bit value through a byte pointer that may not be aligned
            // for it.
            std::memcpy(&v, p, 4);
            return v / 2147483648.0;
        }
        case SampleType::Float: {
            float f;
            std::memcpy(&f, p, 4);
            return f;
        }
    }
    return 0;
}

TEST(WavImage, ConvertsFormatsChannelsAndRates) {
    // 8-bit mono at 8000 Hz, values 128 (0), 192 (+0.5), 64 (-0.5), 0 (-1).
    const PcmSound mono{{8000, 1, SampleType::UInt8}, {128, 192, 64, 0}};
    // 16-bit stereo: +0.5 left, 0 right, then -0.5 and -0.5.
    const PcmSound stereo{{8000, 2, SampleType::Int16}, {0x00, 0x40, 0x00, 0x00, 0x00, 0xC0, 0x00, 0xC0}};
    struct Case {
        const char* name;
        // A reference, so the sounds above must outlive the cases.
        const PcmSound& source;
        PcmFormat target;
        std::vector<double> expected;  // per target frame and channel
    };
    // At twice the rate the new frames lie halfway between neighbours, 0.25 between 0 and 0.5, and
    // the last frame is repeated because nothing follows it. At half the rate every second frame
    // is kept. Mono is copied to both stereo channels, while channels beyond those of a stereo
    // source stay silent.
    const Case cases[] = {
        {"mono to 16-bit stereo", mono, {8000, 2, SampleType::Int16}, {0, 0, 0.5, 0.5, -0.5, -0.5, -1, -1}},
        {"mono to float", mono, {8000, 1, SampleType::Float}, {0, 0.5, -0.5, -1}},
        {"mono to 32-bit", mono, {8000, 1, SampleType::Int32}, {0, 0.5, -0.5, -1}},
        {"twice the rate", mono, {16000, 1, SampleType::Int16}, {0, 0.25, 0.5, 0, -0.5, -0.75, -1, -1}},
        {"half the rate", mono, {4000, 1, SampleType::Int16}, {0, -0.5}},
        {"stereo to mono is the mean", stereo, {8000, 1, SampleType::Int16}, {0.25, -0.5}},
        {"stereo to 8-bit stereo", stereo, {8000, 2, SampleType::UInt8}, {0.5, 0, -0.5, -0.5}},
        {"stereo to four channels", stereo, {8000, 4, SampleType::Int16}, {0.5, 0, 0, 0, -0.5, -0.5, -0.5, -0.5}},
    };
    for (const Case& c : cases) {
        const PcmSound out = ConvertPcm(c.source, c.target);
        EXPECT_EQ(out.format, c.target) << c.name;
        // Stops the test on a wrong size, since the loop below would otherwise read past the end
        // of the samples.
        ASSERT_EQ(out.samples.size(), c.expected.size() * c.target.BytesPerSample()) << c.name;
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(ValueAt(out, i), c.expected[i], 0.01) << c.name << " sample " << i;
    }
    // A sound without frames converts to one without frames, even when rate, channels and type all
    // change.
    EXPECT_TRUE(ConvertPcm(PcmSound{{8000, 1, SampleType::Int16}, {}}, {48000, 2, SampleType::Float}).samples.empty());
}

// The DTMF tones still decode after going to a device's usual 48 kHz float.
TEST(WavImage, ConvertedTonesStillDecode) {
    // The decoder may be missing on a machine; the test is then skipped with the reason instead of
    // failing.
    if (const std::string why = testing::DtmfDecoder::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    // Each entry takes 50 + 100 ms, so three of them last 450 ms. The frequency pairs are those of
    // the keys 9, * and B.
    const WavBuffer tones = ToneSequenceImage({{50, 852, 1477, 100}, {50, 941, 1209, 100}, {50, 770, 1633, 100}});
    const auto sound = ParseWavImage(tones);
    ASSERT_TRUE(sound);
    const PcmSound converted = ConvertPcm(*sound, {48000, 2, SampleType::Float});
    EXPECT_NEAR(static_cast<double>(converted.DurationMs()), 450, 1);
    // Wraps the converted samples as a WAV image again, with tag 3 for floating point and 32 bits,
    // because the decoder takes a whole image.
    std::vector<std::uint8_t> image = Image(3, 2, 48000, 32, converted.samples,
                                            static_cast<std::uint32_t>(converted.samples.size()));
    const auto heard = testing::DtmfDecoder::DecodeImage(image);
    ASSERT_TRUE(heard);
    EXPECT_EQ(*heard, "9*B");
}

}  // namespace
}  // namespace qm740
