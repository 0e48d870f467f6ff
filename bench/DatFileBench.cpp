// LoadDatFile and SaveDatFile on a full file of 1,845 keys.
#include <benchmark/benchmark.h>

#include <string>

#include "model/DatFile.h"
#include "support/DatFileSupport.h"

namespace {

using qm740::Configuration;

struct FullFile {
    qm740::testing::DatFileWorld world;  // its dialogs expect no box at all
    std::string path = world.Path("full.dat");
    Configuration config = qm740::testing::FullConfiguration(path);
    std::string savedBytes;
    FullFile() {
        qm740::SaveDatFile(config, world.dialogs);
        savedBytes = qm740::testing::ReadFileBytes(path);
    }
};

FullFile& File() {
    static FullFile file;
    return file;
}

void BM_LoadDatFile(benchmark::State& state) {
    auto& f = File();
    for (auto _ : state) {
        // Every load starts from the file as the program saves it, with the
        // voice IDs under their older key names for the load to carry over.
        state.PauseTiming();
        qm740::testing::WriteFileBytes(f.path, f.savedBytes);
        state.ResumeTiming();
        Configuration config;
        qm740::testing::SetProgramVersion(config);
        config.DatFileName = f.path;
        const auto outcome = qm740::LoadDatFile(config, f.world.env);
        if (outcome.result != qm740::DatLoadResult::Loaded) state.SkipWithError("the load did not complete");
        benchmark::DoNotOptimize(config);
    }
}
BENCHMARK(BM_LoadDatFile)->Unit(benchmark::kMillisecond);

void BM_SaveDatFile(benchmark::State& state) {
    auto& f = File();
    for (auto _ : state)
        if (!qm740::SaveDatFile(f.config, f.world.dialogs)) state.SkipWithError("the save failed");
}
BENCHMARK(BM_SaveDatFile)->Unit(benchmark::kMillisecond);

}  // namespace
