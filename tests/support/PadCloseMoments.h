#pragma once
#include <string>
#include <vector>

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

}  // namespace qm740::testing
