#pragma once
#include "link/LinkSeams.h"
#include "link/LinkSettings.h"
#include "link/LinkTiming.h"
#include "model/Configuration.h"

namespace qm740 {

enum class AccessCodeSendResult {
    Sent,            // every flagged code went out and is current now
    PortOpenFailed,  // the cable or keying port did not open: nothing sent
    Stopped,         // a code was refused, not answered or did not play
};

// Sends the new access codes whose changed flags are set, in the fixed order
// ports 1 to 3, the lock code, the terminator last (every command before it
// is still ended by the terminator the controller knows). Over the cable
// each must be acknowledged, over the air each must have played; then its
// flag is cleared and it becomes current in the model and the dat file at
// once. The first failure stops the rest: that code and the later ones keep
// their new value and flag. The port is closed (the transmitter unkeyed)
// at the end; every failure has had its box.
AccessCodeSendResult SendChangedCodes(Configuration& config, const LinkSeams& seams, const LinkSettings& settings,
                                      const LinkTiming& timing = {});

}  // namespace qm740
