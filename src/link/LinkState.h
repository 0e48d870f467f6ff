#pragma once
#include <string>

namespace qm740 {

// What one upload learns from the controller and the user while it runs;
// passed to the driver, never kept in a global.
struct LinkState {
    // The first three characters of the reply to the opening string ("YES"
    // when the external EEPROM is fitted).
    std::string EEPROMReply;
    // The first three characters of the reply to "1GetRTCVersion"; "5.1"
    // means the RTC board answers for the items it stores.
    std::string RTCVersionReply;
    // Set by the upload window's Interrupt button while a command is still
    // to be sent; the driver answers it before that command starts (stops,
    // or over the air asks first) and clears it.
    bool UpdateInterrupted = false;
    // The upload driver runs and a command of it has not started yet. Only
    // then is there anything left to interrupt; the driver keeps it.
    bool CommandsLeftToSend = false;
    // The port (or the keying port) could not be opened.
    bool PortOpenFailed = false;

    bool RtcBoardReplies() const { return RTCVersionReply == "5.1"; }
};

}  // namespace qm740
