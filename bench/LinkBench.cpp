// One command's round trip over the cable: the command written through the
// Qt serial adapter, the simulated controller on a pseudo-terminal paced at
// 57,600 baud answering "+" CR LF, the reply judged by the link waiting in the
// Qt waiter. What counts is the median time beyond the wire time of the
// command and its reply (the link's own cost; the target is under 1 ms).
#include <benchmark/benchmark.h>

#if QM740_BENCH_QT
#include <algorithm>
#include <string>
#include <vector>

#include <QElapsedTimer>

#include "PacedController.h"
#include "controller-sim/PtyController.h"
#include "link/SerialLink.h"
#include "model/Settings.h"
#include "platform/qt/QtSerialPort.h"
#include "platform/qt/QtWaiter.h"
#include "support/FakePlatform.h"
#include "support/ScriptedDialogs.h"
#include "support/qt/PtyCable.h"

namespace qm740 {
namespace {

void BM_SerialCommandRoundTripPty(benchmark::State& state) {
    const auto controller = bench::StartPacedController(state);
    if (!controller) return;
    testing::PtyCable cable(*controller);  // SerialDelay 0: nothing but the exchange itself
    SerialLink link = cable.Link();
    if (!link.OpenSerialPort()) {
        state.SkipWithError("the port did not open");
        return;
    }
    const std::string command = "1*20011";
    const double wireNs = static_cast<double>(sim::WireTimeNs(command.size() + 1) + sim::WireTimeNs(3));

    std::vector<double> beyondWireNs;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        const LinkResult result = link.SendCommand(command);
        const double ns = static_cast<double>(timer.nsecsElapsed());
        if (result != LinkResult::Accepted) {
            state.SkipWithError("the command was not acknowledged");
            return;
        }
        state.SetIterationTime(ns / 1e9);
        beyondWireNs.push_back(ns - wireNs);
    }
    std::sort(beyondWireNs.begin(), beyondWireNs.end());
    const auto at = [&](double q) {
        return beyondWireNs[std::min(beyondWireNs.size() - 1, static_cast<std::size_t>(q * beyondWireNs.size()))];
    };
    state.counters["wire_ms"] = wireNs / 1e6;
    state.counters["beyond_wire_median_ms"] = at(0.5) / 1e6;
    state.counters["beyond_wire_p90_ms"] = at(0.9) / 1e6;
}
BENCHMARK(BM_SerialCommandRoundTripPty)->Iterations(500)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm740
#endif
