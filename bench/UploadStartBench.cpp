// The opening of the cable connection before an upload, through the Qt
// serial adapter and waiter into the simulated controller paced at 57,600
// baud, against the waits the controller demands (a CR, 50 ms, the opening
// string, then 100 ms five times: 550 ms). What lies beyond them is the cost
// of the program and the line.
#include <benchmark/benchmark.h>

#if QM740_BENCH_QT
#include <QElapsedTimer>

#include "PacedController.h"
#include "controller-sim/PtyController.h"
#include "link/SerialLink.h"
#include "link/UploadStart.h"
#include "model/Settings.h"
#include "support/qt/PtyCable.h"
#endif

namespace qm740 {
namespace {

#if QM740_BENCH_QT
void BM_OpenCableConnectionPty(benchmark::State& state) {
    const auto controller = bench::StartPacedController(state);
    if (!controller) return;
    testing::PtyCable cable(*controller);
    const LinkTiming timing;
    const double demandedMs = timing.connectionCrGapMs + 5.0 * timing.connectionPauseMs;
    Configuration config;
    config.DatFileName = cable.folder.File("file.dat");
    WriteSetting("Version", "HasEEPROM", "1", config.DatFileName);
    double worstMs = 0;
    for (auto _ : state) {
        LinkState linkState;
        SerialLink link = cable.Link(timing);
        QElapsedTimer timer;
        timer.start();
        const CableConnection result = OpenCableConnection(link, cable.clock, config, linkState, {}, timing);
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        if (result != CableConnection::Ready) {
            state.SkipWithError("the connection did not open");
            return;
        }
        link.Close();
        worstMs = std::max(worstMs, ms);
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["demanded_waits_ms"] = demandedMs;
    state.counters["worst_beyond_waits_ms"] = worstMs - demandedMs;
}
BENCHMARK(BM_OpenCableConnectionPty)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace qm740
