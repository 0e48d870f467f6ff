// Start-up table building and the lookups the dat reader makes per value.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "shell/core/StartUp.h"
#include "tables/AccessModes.h"
#include "tables/CwCharacters.h"
#include "tables/DtmfDigits.h"
#include "tables/IdModes.h"
#include "tables/MacroFunctionGroups.h"
#include "tables/MacroFunctions.h"
#include "tables/MeterTables.h"
#include "tables/PortChoices.h"
#include "tables/RadioTables.h"
#include "tables/SchedulerTables.h"
#include "tables/SpeechVocabulary.h"
#include "tables/TimerTables.h"

namespace {

using qm740::ListTable;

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

// What StartUp builds, built anew on every pass: the macro function table
// expanded from its groups and indexed, and every other table's rows copied
// and indexed. StartUp itself builds each table once per run, so a loop over
// it would time nothing after the first pass.
void BM_StartUpTables(benchmark::State& state) {
    qm740::Configuration config;
    qm740::StartUp(config);
    const std::vector<const ListTable*> others = {
        &qm740::CourtesyTonePositions(), &qm740::RadioTypeTable(),   &qm740::YaesuModelTable(),
        &qm740::SchedulerHourTable(),    &qm740::DayOfWeekTable(),   &qm740::MonthTable(),
        &qm740::DSTMonthTable(),         &qm740::DSTWeekTable(),     &qm740::ClockHourTable(),
        &qm740::SetpointWeekTable(),     &qm740::PortChoices(),      &qm740::MeterUnitTable(),
        &qm740::MeterAlarmTypeTable(),   &qm740::SpeechVocabulary(), &qm740::CwCharacters(),
        &qm740::IdModes(),               &qm740::DtmfDigitTable(),   &qm740::AccessModes(),
        &qm740::TailMessageChoices()};
    for (auto _ : state) {
        ListTable macroFunctions(qm740::detail::BuildMacroFunctionRows());
        benchmark::DoNotOptimize(&macroFunctions);
        for (const ListTable* table : others) {
            ListTable rebuilt(table->Rows());
            benchmark::DoNotOptimize(&rebuilt);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StartUpTables)->Unit(benchmark::kMicrosecond);

// The copy into the working list that every dat load makes.
void BM_LoadMacroFunctionList(benchmark::State& state) {
    qm740::InitMacroFunctions();
    ListTable workingList;
    for (auto _ : state) {
        qm740::LoadMacroFunctionList(workingList);
        benchmark::DoNotOptimize(workingList.Rows().data());
    }
}
BENCHMARK(BM_LoadMacroFunctionList);

// One function number looked up in the working list: the first row, a middle
// one, the last and one that is absent.
void BM_MacroFunctionRow(benchmark::State& state) {
    static const char* const kCodes[] = {"1", "560", "1005", "700"};
    const std::string code = kCodes[state.range(0)];
    ListTable workingList;
    qm740::LoadMacroFunctionList(workingList);
    for (auto _ : state) {
        int row = qm740::MacroFunctionRow(workingList, code);
        benchmark::DoNotOptimize(row);
    }
    state.SetLabel(code);
}
BENCHMARK(BM_MacroFunctionRow)->DenseRange(0, 3);

}  // namespace
