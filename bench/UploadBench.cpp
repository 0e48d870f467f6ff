// The upload's own cost. A complete serial upload through the Qt serial
// adapter and waiter into the simulated controller paced at 57,600 baud,
// with every settle wait the controller demands (a real run of well over a
// minute: run it by hand, e.g. --benchmark_filter=CompleteSerialUpload),
// reported against its floor: the demanded waits plus the wire time of
// every line and reply. And the time to build every sound of a complete
// DTMF upload.
#include <benchmark/benchmark.h>

#include "link/DtmfLink.h"
#include "link/ToneSynthesis.h"
#include "link/UploadPlan.h"
#include "support/FakePlatform.h"
#include "support/UploadSupport.h"

#if QM740_BENCH_QT
#include <QElapsedTimer>

#include "PacedController.h"
#include "controller-sim/PtyController.h"
#include "link/SerialLink.h"
#include "link/UploadDriver.h"
#include "model/Settings.h"
#include "platform/qt/QtSerialPort.h"
#include "platform/qt/QtWaiter.h"
#include "support/ScriptedDialogs.h"
#include "support/qt/PtyCable.h"
#endif

namespace qm740 {
namespace {

void BM_BuildCompleteDtmfUploadSounds(benchmark::State& state) {
    testing::TempFolder folder;
    const Configuration config = testing::UploadConfiguration(folder.File("u.dat"));
    const LinkTiming timing;
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const PlannedItem& item : PlanUpload(config, {true, false, timing})) {
            if (!item.taken) continue;
            for (const DtmfCommand& command : item.command.dtmf) {
                std::vector<ToneSegment> segments;
                std::vector<std::string> keys = command.keys;
                if (command.terminated) keys.push_back(config.Terminator);
                for (const std::string& key : keys) {
                    const TonePair pair = DtmfTokenPair(key);
                    segments.push_back({timing.minToneGapMs, pair.row, pair.column, timing.toneMs});
                }
                bytes += ToneSequenceImage(segments).size();
            }
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["MB_of_sound"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_BuildCompleteDtmfUploadSounds)->Unit(benchmark::kMillisecond);

#if QM740_BENCH_QT
void BM_CompleteSerialUploadPty(benchmark::State& state) {
    for (auto _ : state) {
        const auto controller = bench::StartPacedController(state);
        if (!controller) return;
        testing::PtyCable cable(*controller);
        Configuration config = testing::UploadConfiguration(cable.folder.File("upload.dat"));
        LinkState linkState;
        SerialLink link = cable.Link();
        UploadEnvironment env{config, linkState, cable.dialogs, cable.waiter, &link, nullptr};

        // The floor: the settle waits, and every line and its reply on the wire.
        const std::vector<PlannedItem> plan = PlanUpload(config, {true, false, env.timing});
        std::int64_t floorNs = static_cast<std::int64_t>(CountUpload(plan).serialWaitsMs + env.timing.openingLineGapMs) * 1000000;
        floorNs += 3 * sim::WireTimeNs(1);  // the opening CRs
        for (const PlannedItem& item : plan)
            if (item.taken)
                for (const SerialLine& line : item.command.serial)
                    floorNs += sim::WireTimeNs(line.text.size() + 1) + (line.check == ReplyCheck::None ? 0 : sim::WireTimeNs(3));

        QElapsedTimer timer;
        timer.start();
        const int failed = fSendUpdate(true, env);
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        if (failed != 0) {
            state.SkipWithError("the upload failed");
            return;
        }
        state.SetIterationTime(seconds);
        state.counters["total_s"] = seconds;
        state.counters["floor_s"] = static_cast<double>(floorNs) / 1e9;
        state.counters["ratio"] = seconds * 1e9 / static_cast<double>(floorNs);
    }
}
BENCHMARK(BM_CompleteSerialUploadPty)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
#endif

}  // namespace
}  // namespace qm740
