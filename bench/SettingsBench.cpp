// ReadSetting of every key of a full-size dat file, and one WriteSetting into it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "model/Settings.h"
#include "support/FakePlatform.h"

namespace {

struct BigFile {
    qm740::testing::TempFolder folder;
    std::string path = folder.File("full.dat");
    std::vector<std::pair<std::string, std::string>> keys;
    BigFile() {
        qm740::IniDocument doc;
        // 1,845 keys spread over 25 sections, as a full dat file holds.
        for (int i = 0; i < 1845; ++i) {
            std::string section = "Section" + std::to_string(i % 25);
            std::string key = "Key(" + std::to_string(i) + ")";
            doc.Set(section, key, "VALUE " + std::to_string(i));
            keys.emplace_back(section, key);
        }
        qm740::SaveIniFile(doc, path);
    }
};

BigFile& File() {
    static BigFile file;
    return file;
}

void BM_ReadEveryKey(benchmark::State& state) {
    auto& f = File();
    for (auto _ : state)
        for (const auto& [section, key] : f.keys) benchmark::DoNotOptimize(qm740::ReadSetting(section, key, f.path));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(f.keys.size()));
}
BENCHMARK(BM_ReadEveryKey)->Unit(benchmark::kMillisecond);

void BM_WriteOneKey(benchmark::State& state) {
    auto& f = File();
    int i = 0;
    for (auto _ : state) qm740::WriteSetting("Section7", "Key(7)", std::to_string(++i), f.path);
}
BENCHMARK(BM_WriteOneKey)->Unit(benchmark::kMillisecond);

}  // namespace
