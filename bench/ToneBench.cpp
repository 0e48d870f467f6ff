// The sound of one DTMF command: a 20-digit command's tokens synthesised into
// the one buffer that plays them (gaps and tones, about 3 s of audio). The
// whole image must be ready in well under a millisecond, so building it adds
// nothing the listener could notice before the first tone.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "link/DtmfLink.h"
#include "link/ToneSynthesis.h"
#include "support/FakePlatform.h"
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
    std::size_t bytes = 0;
    for (auto _ : state) {
        const qm740::WavBuffer image = qm740::ToneSequenceImage(segments);
        bytes = image.size();
        benchmark::DoNotOptimize(image.data());
    }
    state.counters["image_bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ToneSequenceImage20Digits)->Unit(benchmark::kMicrosecond);

// The link's whole road for one command: token lookup, synthesis, the
// (recording) player.
void BM_DtmfLinkPlayCommand20Digits(benchmark::State& state) {
    qm740::testing::VirtualClock clock;
    qm740::testing::ScriptedDialogs dialogs;
    qm740::testing::SimSerialPort keying{clock};
    qm740::testing::RecordingAudio audio;
    const qm740::LinkSettings settings{0, 0, 1, 0, 2, 0};
    qm740::Configuration codes;
    codes.Terminator = "D";
    qm740::DtmfLink link(keying, audio, clock, dialogs, settings, codes);
    std::vector<std::string> tokens(kCommand.begin(), kCommand.end() - 1);  // the terminator is the 20th
    for (auto _ : state) {
        benchmark::DoNotOptimize(link.PlayCommand(tokens));
        state.PauseTiming();
        audio.played.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DtmfLinkPlayCommand20Digits)->Unit(benchmark::kMicrosecond);

}  // namespace
