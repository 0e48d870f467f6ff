// The editors' presenters on a full model: loading the working copy, and a
// whole-editor Apply after one edit per text field (every field checked,
// every item copied, the working copy reloaded).
#include <benchmark/benchmark.h>

#include <string>

#include "editors/EditorPresenter.h"
#include "editors/ports/MessageMacrosEditor.h"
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

void BM_PresenterLoad(benchmark::State& state, const EditorDefinition& definition) {
    Configuration config = FullModel();
    EditorPresenter editor(definition, config);
    for (auto _ : state) {
        editor.Load();
        benchmark::DoNotOptimize(editor.Pending());
    }
}

// A text each editor's check accepts, differing from the full model's.
std::string ValidText(const EditorField& field) {
    if (field.name == "TOTResetTimerSet") return "150";
    if (field.name == "MessageSet") return "hello  forty two";
    return "20";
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
                editor.Edit({f, index}, ValidText(editor.Field(f)));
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
// All 70 message macros changed: under 200 us.
BENCHMARK_CAPTURE(BM_PresenterLoad, MessageMacros, MessageMacrosEditor());
BENCHMARK_CAPTURE(BM_PresenterApply, MessageMacros, MessageMacrosEditor());

}  // namespace
