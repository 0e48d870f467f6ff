// The editors' presenters on a full model: loading the working copy, and a
// whole-editor Apply after one edit per text field (every field checked,
// every item copied, the working copy reloaded).
#include <benchmark/benchmark.h>

#include <string>

#include "editors/EditorPresenter.h"
#include "editors/logic/SchedulerEditor.h"
#include "editors/logic/SpecialCodesEditor.h"
#include "editors/ports/PortSwitchesEditor.h"
#include "editors/ports/TimersEditor.h"
#include "support/DatFileSupport.h"

namespace {

using namespace qm740;

Configuration& FullModel() {
    static testing::TempFolder folder;
    static Configuration config = testing::FullConfiguration(folder.File("bench.dat"));
    return config;
}

// A value each text field's check accepts and that differs from the full
// model's.
std::string ValidEdit(const std::string& field) {
    if (field == "TOTResetTimerSet") return "150";
    if (field == "RingNumberSet") return "3";
    if (field == "PreAccessSet" || field == "PreProgramSet") return "12";
    if (field == "AutoDialNumberSet") return "5551234";
    if (field.find("Prefix") != std::string::npos || field == "AnswerCodeSet") return "2A";
    return "20";
}

void BM_PresenterLoad(benchmark::State& state, const EditorDefinition& definition) {
    Configuration config = FullModel();
    EditorPresenter editor(definition, config);
    for (auto _ : state) {
        editor.Load();
        benchmark::DoNotOptimize(editor.Pending());
    }
}

// Every text element changed (to a value its check accepts), then Apply.
void BM_PresenterApply(benchmark::State& state, const EditorDefinition& definition) {
    const Configuration model = FullModel();
    Configuration config = model;
    EditorPresenter editor(definition, config);
    for (auto _ : state) {
        state.PauseTiming();
        config = model;
        editor.Load();
        for (std::size_t f = 0; f < editor.FieldCount(); ++f) {
            if (editor.Field(f).kind != FieldKind::Text) continue;
            for (std::size_t index : editor.Elements(f))
                editor.Edit({f, index}, ValidEdit(editor.Field(f).name));
        }
        state.ResumeTiming();
        const auto failure = editor.Apply();
        if (failure) state.SkipWithError(failure->box.title.c_str());
    }
}

BENCHMARK_CAPTURE(BM_PresenterLoad, Timers, TimersEditor());
BENCHMARK_CAPTURE(BM_PresenterLoad, PortSwitches, PortSwitchesEditor());
BENCHMARK_CAPTURE(BM_PresenterApply, Timers, TimersEditor());
BENCHMARK_CAPTURE(BM_PresenterApply, PortSwitches, PortSwitchesEditor());
BENCHMARK_CAPTURE(BM_PresenterLoad, Scheduler, SchedulerEditor());
BENCHMARK_CAPTURE(BM_PresenterApply, Scheduler, SchedulerEditor());
BENCHMARK_CAPTURE(BM_PresenterLoad, SpecialCodes, SpecialCodesEditor());
BENCHMARK_CAPTURE(BM_PresenterApply, SpecialCodes, SpecialCodesEditor());

}  // namespace
