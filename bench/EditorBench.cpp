// The editors' presenters on a full model: loading the working copy, and a
// whole-editor Apply after one edit per text field (every field checked,
// every item copied, the working copy reloaded).
#include <benchmark/benchmark.h>

#include <string>

#include "editors/EditorPresenter.h"
#include "editors/logic/AlarmsRemoteEditor.h"
#include "editors/logic/AnalogEditor.h"
#include "editors/logic/ControlCodesEditor.h"
#include "editors/logic/DtmfEditor.h"
#include "editors/logic/MacrosEditor.h"
#include "editors/logic/SchedulerEditor.h"
#include "editors/ports/CourtesyEditor.h"
#include "editors/ports/IdEditor.h"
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

// A value each text field's check accepts and that differs from the full
// model's.
std::string ValidEdit(const std::string& field) {
    if (field == "TOTResetTimerSet") return "150";
    if (field == "RingNumberSet") return "3";
    if (field == "PreAccessSet" || field == "PreProgramSet") return "12";
    if (field == "AutoDialNumberSet") return "5551234";
    if (field.find("Prefix") != std::string::npos || field == "AnswerCodeSet") return "2A";
    if (field.starts_with("InitialID") || field.starts_with("PendingID")) return "GOOD EVENING";
    if (field.starts_with("CWID")) return "C Q D E";
    if (field == "CWTone1Set" || field == "CwTone2Set") return "800";
    if (field == "MessageSet") return "hello  forty two";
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
BENCHMARK_CAPTURE(BM_PresenterLoad, Macros, MacrosEditor());
// All 105 macros and their codes changed ("20" is a function and a code).
BENCHMARK_CAPTURE(BM_PresenterApply, Macros, MacrosEditor());
BENCHMARK_CAPTURE(BM_PresenterLoad, ID, IdEditor());
BENCHMARK_CAPTURE(BM_PresenterApply, ID, IdEditor());
// All ten tones, every box changed.
BENCHMARK_CAPTURE(BM_PresenterLoad, Courtesy, CourtesyEditor());
BENCHMARK_CAPTURE(BM_PresenterApply, Courtesy, CourtesyEditor());

// The courtesy tone preview's image of the longest tone: four segments of
// 1000 ms silence and 1000 ms of a pair (8 s of sound).
void BM_CourtesyPreviewLongest(benchmark::State& state) {
    Configuration config = FullModel();
    EditorPresenter editor(CourtesyEditor(), config);
    editor.Load();
    for (std::size_t f = 0; f < editor.FieldCount(); ++f)
        editor.Edit({f, 1}, editor.Field(f).name.starts_with("Tone") ? "1209" : "1000");
    for (auto _ : state) benchmark::DoNotOptimize(CourtesyPreviewImage(editor, 1));
}
BENCHMARK(BM_CourtesyPreviewLongest)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PresenterLoad, MessageMacros, MessageMacrosEditor());
// All 70 message macros changed: under 200 us.
BENCHMARK_CAPTURE(BM_PresenterApply, MessageMacros, MessageMacrosEditor());
// All 40 memories' frequencies and CTCSS codes and the prefix changed.
BENCHMARK_CAPTURE(BM_PresenterLoad, AlarmsRemote, AlarmsRemoteEditor());
BENCHMARK_CAPTURE(BM_PresenterApply, AlarmsRemote, AlarmsRemoteEditor());
BENCHMARK_CAPTURE(BM_PresenterLoad, DTMF, DtmfEditor());
BENCHMARK_CAPTURE(BM_PresenterApply, DTMF, DtmfEditor());
BENCHMARK_CAPTURE(BM_PresenterLoad, Analog, AnalogEditor());
BENCHMARK_CAPTURE(BM_PresenterApply, Analog, AnalogEditor());

}  // namespace

#if QM740_BENCH_QT
#include <QElapsedTimer>

#include "PacedController.h"
#include "controller-sim/PtyController.h"
#include "editors/logic/MacroErase.h"
#include "link/CommandSenders.h"
#include "model/SerialDevices.h"
#include "support/qt/PtyCable.h"

namespace {

// Erase All Macros over the real Qt serial port into the simulated controller
// paced at 57,600 baud, against its floor: the waits the controller demands
// and the eight lines and their replies on the wire (SerialDelay 0).
void BM_SerialEraseMacrosPty(benchmark::State& state) {
    for (auto _ : state) {
        const auto controller = bench::StartPacedController(state);
        if (!controller) return;
        testing::PtyCable cable(*controller);
        QtSerialPort keying{SerialDevicesOf(cable.folder)};
        testing::RecordingAudio audio;
        const LinkSeams seams{cable.port, keying, audio, cable.waiter, cable.clock, cable.dialogs};
        Configuration config = FullModel();
        const LinkTiming timing;

        std::int64_t floorNs = 3LL * timing.eraseMacrosLineGapMs * 1000000 + sim::WireTimeNs(1);
        std::vector<SerialLine> lines = EraseAllMacrosCommand(config, timing).serial;
        for (std::size_t p = 1; p <= kPortCount; ++p)
            for (const SerialLine& line : ReceiveMacrosCommand(config, p).serial) lines.push_back(line);
        for (const SerialLine& line : lines) floorNs += sim::WireTimeNs(line.text.size() + 1) + sim::WireTimeNs(3);

        cable.dialogs.ExpectMessage("ERASING ALL MACROS and PORT RESTRICTIONS", MessageAnswer::Yes)
            .ExpectMessage("Erase All Macros", MessageAnswer::Ok)
            .ExpectMessage("MACROS ERASED", MessageAnswer::Ok);
        QElapsedTimer timer;
        timer.start();
        const MacroEraseOutcome outcome = EraseAllMacros(seams, cable.settings, config);
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        if (outcome != MacroEraseOutcome::Erased) {
            state.SkipWithError("the erase failed");
            return;
        }
        state.SetIterationTime(seconds);
        state.counters["total_ms"] = seconds * 1e3;
        state.counters["floor_ms"] = static_cast<double>(floorNs) / 1e6;
        state.counters["overhead_per_command_ms"] = (seconds * 1e9 - static_cast<double>(floorNs)) / 1e6 / 8;
    }
}
BENCHMARK(BM_SerialEraseMacrosPty)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
#endif
