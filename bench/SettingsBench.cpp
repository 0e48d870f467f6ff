// ReadSetting of every key of a full dat file (1,845 keys, every option on),
// WriteSetting of one key into it, and how reading grows with the file.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "model/DatKeys.h"
#include "model/Settings.h"
#include "support/DatFileSupport.h"

namespace {

using Keys = std::vector<std::pair<std::string, std::string>>;

// The file as the program saves it, and its keys as the table lists them.
struct FullFile {
    qm740::testing::DatFileWorld world;
    std::string path = world.Path("full.dat");
    Keys keys;
    FullFile() {
        qm740::Configuration config = qm740::testing::FullConfiguration(path);
        if (!qm740::SaveDatFile(config, world.dialogs)) return;
        for (const auto key : qm740::kDatVersionKeys) keys.emplace_back(qm740::kDatVersionSection, key);
        for (const qm740::DatKeyGroup& group : qm740::DatKeyGroups())
            for (std::size_t i = 1; i <= group.Count(config); ++i)
                for (const qm740::DatKey& key : group.keys)
                    keys.emplace_back(key.section, qm740::DatKeyName(key, i));
    }
};

FullFile& File() {
    static FullFile file;
    return file;
}

void ReadEvery(benchmark::State& state, const std::string& path, const Keys& keys) {
    for (auto _ : state)
        for (const auto& [section, key] : keys) benchmark::DoNotOptimize(qm740::ReadSetting(section, key, path));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keys.size()));
    state.counters["keys"] = static_cast<double>(keys.size());
}

void BM_ReadSettingEveryKey(benchmark::State& state) {
    auto& f = File();
    if (f.keys.size() != 1845) state.SkipWithError("the full file does not hold 1,845 keys");
    ReadEvery(state, f.path, f.keys);
}
BENCHMARK(BM_ReadSettingEveryKey)->Unit(benchmark::kMillisecond);

void BM_WriteSettingOneKey(benchmark::State& state) {
    auto& f = File();
    int i = 0;
    for (auto _ : state)
        if (!qm740::WriteSetting("Timers", "FanTime", std::to_string(++i % 250), f.path))
            state.SkipWithError("the write failed");
}
BENCHMARK(BM_WriteSettingOneKey)->Unit(benchmark::kMillisecond);

// Files of n keys over 25 sections: reading all n must stay linear in n.
void BM_ReadSettingEveryKeyOfN(benchmark::State& state) {
    qm740::testing::TempFolder folder;
    const std::string path = folder.File("n.ini");
    qm740::IniDocument doc;
    Keys keys;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        keys.emplace_back("Section" + std::to_string(i % 25), "Key(" + std::to_string(i) + ")");
        doc.Set(keys.back().first, keys.back().second, "VALUE " + std::to_string(i));
    }
    if (!qm740::SaveIniFile(doc, path)) state.SkipWithError("the file could not be written");
    ReadEvery(state, path, keys);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadSettingEveryKeyOfN)->RangeMultiplier(4)->Range(1845, 1845 * 16)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
