// LoadEram of a whole capture (4,488 lines: the main image and the external
// EEPROM) from lines in memory and from a capture file.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "download/LoadEram.h"
#include "support/DatFileSupport.h"
#include "support/EramEncoder.h"

namespace {

using qm740::Configuration;

struct Capture {
    qm740::testing::DatFileWorld world;  // its dialogs expect no box at all
    std::vector<std::string> lines;
    std::string path = world.Path("download.mem");
    Capture() {
        const Configuration config = qm740::testing::FullConfiguration(world.Path("full.dat"));
        lines = qm740::testing::EncodeEramLines(config, true);
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        qm740::testing::WriteFileBytes(path, text);
    }
};

Capture& TheCapture() {
    static Capture capture;
    return capture;
}

// Decodes the capture from `source` (its lines or its file) on every round.
template <typename Source>
void LoadEramRounds(benchmark::State& state, const Source& source) {
    auto& capture = TheCapture();
    for (auto _ : state) {
        Configuration config;
        const auto outcome = qm740::LoadEram(config, source, true, capture.world.dialogs);
        if (outcome.result != 0) state.SkipWithError("the capture did not decode");
        benchmark::DoNotOptimize(config);
    }
}

void BM_LoadEramFromMemory(benchmark::State& state) { LoadEramRounds(state, TheCapture().lines); }
BENCHMARK(BM_LoadEramFromMemory)->Unit(benchmark::kMicrosecond);

void BM_LoadEramFromFile(benchmark::State& state) { LoadEramRounds(state, TheCapture().path); }
BENCHMARK(BM_LoadEramFromFile)->Unit(benchmark::kMicrosecond);

}  // namespace
