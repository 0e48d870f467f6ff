// Set Clock over the cable, through the Qt serial adapter and waiter into the
// simulated controller paced at 57,600 baud, SerialDelay 0. Its floor is
// the waits the controller demands (50 ms after opening, 500 ms after each
// of the two commands) and the bytes on the wire: the opening's two CRs,
// each command with its CR and each "+" CR LF in reply. What lies beyond is
// the cost of the program and the line.
#include <benchmark/benchmark.h>

#if QM740_BENCH_QT
#include <algorithm>

#include <QElapsedTimer>

#include "PacedController.h"
#include "controller-sim/PtyController.h"
#include "link/ClockSetting.h"
#include "model/SerialDevices.h"
#include "support/FakePlatform.h"
#include "support/qt/PtyCable.h"
#endif

namespace qm740 {
namespace {

#if QM740_BENCH_QT
void BM_SetClockPty(benchmark::State& state) {
    const auto controller = bench::StartPacedController(state);
    if (!controller) return;
    testing::PtyCable cable(*controller);
    QtSerialPort keying{SerialDevicesOf(cable.folder)};  // never opened over the cable
    testing::RecordingAudio audio;
    const LinkSeams seams{cable.port, keying, audio, cable.waiter, cable.clock, cable.dialogs};
    const LinkTiming timing;
    const std::size_t characters = 2 + 2 * std::string("1*5101mmddyy\r").size() + 2 * std::string("+\r\n").size();
    const double floorMs = timing.clockSetLeadMs + 2.0 * timing.clockSetGapMs +
                           static_cast<double>(sim::WireTimeNs(characters)) / 1e6;
    const Configuration codes;
    double worstMs = 0;
    for (auto _ : state) {
        cable.dialogs.ExpectMessage("Done", MessageAnswer::Ok);
        QElapsedTimer timer;
        timer.start();
        const bool set = ClockSet(seams, cable.settings, codes, true, {}, timing);
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        if (!set) {
            state.SkipWithError("the clock was not set");
            return;
        }
        worstMs = std::max(worstMs, ms);
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["floor_ms"] = floorMs;
    state.counters["worst_beyond_floor_ms"] = worstMs - floorMs;
}
BENCHMARK(BM_SetClockPty)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace qm740
