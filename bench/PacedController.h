#pragma once
#include <memory>
#include <utility>

#include <benchmark/benchmark.h>

#include "controller-sim/PtyController.h"

namespace qm740::bench {

// The simulated controller on a pseudo-terminal, paced at 57,600 baud both
// ways as a real line is, and started. Null, with the benchmark marked
// skipped and the reason given, when it could not start.
inline std::unique_ptr<sim::PtyController> StartPacedController(benchmark::State& state,
                                                                sim::ControllerConfig config = {}) {
    config.pace57600 = true;
    auto controller = std::make_unique<sim::PtyController>(std::move(config));
    if (!controller->Start()) {
        state.SkipWithError(controller->LastError().c_str());
        return nullptr;
    }
    return controller;
}

}  // namespace qm740::bench
