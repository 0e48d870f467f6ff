#pragma once

namespace qm740 {

// How one exchange with the controller ended. The waits return it and show
// nothing; the caller shows the box that fits (ShowLinkFailure).
enum class LinkResult {
    Accepted,     // "+" (or "G" from the RTC board); a DTMF command that played
    Refused,      // "-" (or "B" from the RTC board)
    Silent,       // no valid reply after the resends
    PortLost,     // the port is closed, vanished or refused a write
    RtcDetected,  // "$": the controller has the RTC option fitted
    PlayFailed,   // DTMF: the tones could not be played
    KeyFailed,    // DTMF: the keying port could not be opened
};

inline bool Succeeded(LinkResult r) { return r == LinkResult::Accepted; }

}  // namespace qm740
