#pragma once
#include <algorithm>
#include <string>

namespace qm740 {

// How one play of a sound ended.
enum class PlayEnd {
    Played,    // all of it has played
    Failed,    // it did not play (the player says why)
    Stopped,   // Stop() cut it short
    NoServer,  // there is no sound server to play it: another player may
};

// Why a play failed that stopped moving for stallMs.
inline std::string StalledSoundText(int stallMs) {
    return "the sound stopped: none of it played for " + std::to_string((std::max(stallMs, 1) + 999) / 1000) +
           " s (the sound device may be gone, hung or suspended)";
}

}  // namespace qm740
