#pragma once
#include <string>
#include <string_view>

#include "link/LinkSeams.h"
#include "link/LinkSettings.h"
#include "link/LinkTiming.h"
#include "model/Configuration.h"

namespace qm740 {

class DtmfLink;
class SerialLink;
class Waiter;

// The manual command window: the user types DTMF characters and sends them,
// over the cable as one line or, in DTMF mode, as tones with the transmitter
// keyed.

// What Send will transmit for the box's text: over the cable "999" and the
// text (so an empty box still sends "999"), as tones the text alone.
std::string PendingManualCommand(std::string_view boxText, const LinkSettings& settings);

// What a character typed into the command box does.
struct ManualKey {
    enum class Action {
        Send,    // Enter: the key is consumed and the command sent
        Insert,  // `character` (upper-cased) goes into the box
        Pass,    // Backspace: the box handles it as usual
        Drop,    // not a DTMF character: the key is dropped
    };
    Action action = Action::Drop;
    char character = 0;
    bool beep = false;  // after a send made with Enter, and for a dropped key
};
inline constexpr char32_t kEnterKey = 13;
inline constexpr char32_t kBackspaceKey = 8;
ManualKey FilterManualKey(char32_t typed);

// Text that reached the box another way (pasted): upper-cased, every
// character that is no DTMF character left out.
std::string ManualBoxText(std::string_view text);

// Sends `pending` (PendingManualCommand) and closes what it opened; a port
// that cannot be opened shows its box and nothing is sent. True when
// everything that was to go out went out.
bool SendManualCommand(const LinkSeams& seams, const LinkSettings& settings, const Configuration& codes,
                       const std::string& pending, const LinkTiming& timing = {});
// Over the cable: opens the port (which writes a CR), waits
// manualSendPauseMs and writes the command and a CR; no reply is awaited. An
// empty command opens nothing.
bool SendManualCommand(SerialLink& link, Waiter& waiter, const std::string& pending, const LinkTiming& timing = {});
// As tones: keys the transmitter, waits the key-up delay, plays the command,
// then the lock code and the terminator, and releases it. An empty command
// plays only the lock.
bool SendManualCommand(DtmfLink& link, const std::string& pending);

}  // namespace qm740
