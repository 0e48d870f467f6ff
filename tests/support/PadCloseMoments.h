#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/LinkTestBench.h"

namespace qm740::testing {

// The moments a close of the touch-tone pad can come while it is busy, and
// the keys heard in all by then: a close must wait for the tone under way
// (or Tx's key-up delay) to end, and nothing plays after it.
enum class PadCloseAt { KeyedTone, KeyUpDelay, SilenceBeforeAQueuedTone };

struct PadCloseMoment {
    const char* name;
    PadCloseAt at;
    std::vector<std::string> heard;
};

inline const std::vector<PadCloseMoment>& PadCloseMoments() {
    static const std::vector<PadCloseMoment> moments = {
        {"during a keyed tone, a key waiting", PadCloseAt::KeyedTone, {"1"}},
        {"during Tx's key-up delay, a key waiting", PadCloseAt::KeyUpDelay, {}},
        {"in the silence before a queued tone", PadCloseAt::SilenceBeforeAQueuedTone, {"1"}},
    };
    return moments;
}

// Sets the bench up so that `askToClose` comes at the moment's point: inside
// the first tone (after a second key was pressed, and `keyedAtToneEnd` then
// says whether the transmitter was still keyed), in the pump after it, or in
// Tx's key-up wait (after a key was pressed there).
struct PadCloseStaging {
    std::function<void()> pressDuringTheTone;
    std::function<void()> pressDuringTheWait;
    std::function<void()> askToClose;
    std::function<bool()> keyed;
};

inline void StagePadClose(LinkTestBench& bench, PadCloseAt at, const PadCloseStaging& staging,
                          std::optional<bool>& keyedAtToneEnd) {
    bench.audio.whilePlaying = [&bench, at, staging, &keyedAtToneEnd] {
        if (bench.audio.played.size() != 1) return;
        staging.pressDuringTheTone();
        if (at != PadCloseAt::KeyedTone) return;
        staging.askToClose();
        keyedAtToneEnd = staging.keyed();
    };
    bench.clock.onPump = [&bench, at, staging] {
        if (at == PadCloseAt::SilenceBeforeAQueuedTone && bench.audio.played.size() == 1) staging.askToClose();
    };
    bench.clock.whileSleeping = [at, staging] {
        if (at != PadCloseAt::KeyUpDelay) return;
        staging.pressDuringTheWait();
        staging.askToClose();
    };
}

}  // namespace qm740::testing
