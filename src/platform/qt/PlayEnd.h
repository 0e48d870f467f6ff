#pragma once

namespace qm740 {

// How one play of a sound ended.
enum class PlayEnd {
    Played,    // all of it has played
    Failed,    // it did not play (the player says why)
    Stopped,   // Stop() cut it short
    NoServer,  // there is no sound server to play it: another player may
};

}  // namespace qm740
