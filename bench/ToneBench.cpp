// The sound of one DTMF command: a 20-digit command's tokens synthesised into
// the one buffer that plays them (gaps and tones, about 3 s of audio). The
// whole image must be ready in well under a millisecond, so building it adds
// nothing the listener could notice before the first tone.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "link/DtmfLink.h"
#include "link/ToneSynthesis.h"
#include "support/ScriptedDialogs.h"
#include "support/SimSerialPort.h"
#include "support/VirtualClock.h"

namespace {

const std::vector<std::string> kCommand{"1", "2", "3", "13", "4", "5", "6", "14", "7", "8",
                                        "9", "15", "11", "0", "12", "16", "0", "0", "1", "9"};

// The synthesis alone, segments given.
void BM_ToneSequenceImage20Digits(benchmark::State& state) {
    std::vector<qm740::ToneSegment> segments;
    for (const std::string& token : kCommand) {
        const qm740::TonePair pair = qm740::DtmfTokenPair(token);
        segments.push_back({50, pair.row, pair.column, 100});
    }
    // The previous image lives until the next is built, as the player's
    // copy does in the program: the allocator keeps its memory instead of
    // handing it back to the system after every image.
    qm740::WavBuffer image;
    for (auto _ : state) {
        image = qm740::ToneSequenceImage(segments);
        benchmark::DoNotOptimize(image.data());
    }
    state.counters["image_bytes"] = static_cast<double>(image.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}
BENCHMARK(BM_ToneSequenceImage20Digits)->Unit(benchmark::kMicrosecond);

// A sound card that takes the image and plays it in no time.
class InstantAudio : public qm740::AudioOut {
public:
    bool PlayWav(const std::vector<std::uint8_t>& wavImage) override {
        bytes = wavImage.size();
        return true;
    }
    void Stop() override {}
    bool PlayWavFile(const std::string&) override { return true; }
    std::size_t bytes = 0;
};

// The link's whole road for one command: token lookup, synthesis, the player.
void BM_DtmfLinkPlayCommand20Digits(benchmark::State& state) {
    qm740::testing::VirtualClock clock;
    qm740::testing::ScriptedDialogs dialogs;
    qm740::testing::SimSerialPort keying{clock};
    InstantAudio audio;
    const qm740::LinkSettings settings{0, 0, 1, 0, 2, 0};
    qm740::Configuration codes;
    // gcc 12 at -O2 warns of an overlapping copy in this assignment, inlined
    // from char_traits.h with sizes near 2^63 it derived itself: a known false
    // positive of that compiler (a short literal into an empty string).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    codes.Terminator = "D";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    qm740::DtmfLink link(keying, audio, clock, dialogs, settings, codes);
    std::vector<std::string> tokens(kCommand.begin(), kCommand.end() - 1);  // the terminator is the 20th
    for (auto _ : state) benchmark::DoNotOptimize(link.PlayCommand(tokens));
    state.counters["image_bytes"] = static_cast<double>(audio.bytes);
}
BENCHMARK(BM_DtmfLinkPlayCommand20Digits)->Unit(benchmark::kMicrosecond);

}  // namespace
