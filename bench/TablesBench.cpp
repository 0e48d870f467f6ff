// Start-up table building and the lookups the dat reader makes per value.
#include <benchmark/benchmark.h>

#include <string>

#include "editors/logic/MacroFunctionGroups.h"
#include "editors/logic/MacroFunctions.h"

namespace {

// The whole expansion of the macro function table, as the first call of
// MacroFunctions() runs it once at start-up.
void BM_BuildMacroFunctionRows(benchmark::State& state) {
    for (auto _ : state) {
        auto rows = qm740::detail::BuildMacroFunctionRows();
        benchmark::DoNotOptimize(rows.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BuildMacroFunctionRows);

// The copy into the working list that every dat load makes.
void BM_LoadMacroFunctionList(benchmark::State& state) {
    qm740::InitMacroFunctions();
    qm740::ListTable workingList;
    for (auto _ : state) {
        qm740::LoadMacroFunctionList(workingList);
        benchmark::DoNotOptimize(workingList.Rows().data());
    }
}
BENCHMARK(BM_LoadMacroFunctionList);

// One function number looked up by its code: the first row, a middle one, the
// last and one that is absent (the full walk every invalid number costs).
void BM_MacroFunctionIndexOfCode(benchmark::State& state) {
    static const char* const kCodes[] = {"1", "560", "1005", "700"};
    const std::string code = kCodes[state.range(0)];
    const qm740::ListTable& table = qm740::MacroFunctions();
    for (auto _ : state) {
        int row = table.IndexOfCode(code);
        benchmark::DoNotOptimize(row);
    }
    state.SetLabel(code);
}
BENCHMARK(BM_MacroFunctionIndexOfCode)->DenseRange(0, 3);

}  // namespace
