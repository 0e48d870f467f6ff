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
// While a command is on its way (`sending`), the box takes no keys at all,
// Enter and Backspace included: the command was taken when it was sent, and
// the box keeps showing it until it has gone out, so a key typed then could
// only change what the user sees, not what goes out. The keys are dropped
// without a sound, as the main window drops its input during an operation on
// the air: the sound card may be carrying the command's tones.
ManualKey FilterManualKey(char32_t typed, bool sending);

// Text that reached the box another way (pasted): upper-cased, every
// character that is no DTMF character left out.
std::string ManualBoxText(std::string_view text);

// Sends `pending` (PendingManualCommand) and closes what it opened; a port
// that cannot be opened shows its box and nothing is sent. True when
// everything that was to go out went out. The command is taken by value,
// fixed when the send is asked for: the waits of the send let window events
// run, and a caller's string that changes meanwhile (a box the user types
// into) changes nothing that goes out. The two roads below are given this
// copy.
bool SendManualCommand(const LinkSeams& seams, const LinkSettings& settings, const Configuration& codes,
                       std::string pending, const LinkTiming& timing = {});
// Over the cable: opens the port (which writes a CR), waits
// manualSendPauseMs and writes the command and a CR; no reply is awaited. An
// empty command opens nothing.
bool SendManualCommand(SerialLink& link, Waiter& waiter, const std::string& pending, const LinkTiming& timing = {});
// As tones: keys the transmitter, waits the key-up delay, plays the command,
// then the lock code and the terminator, and releases it. An empty command
// plays only the lock.
bool SendManualCommand(DtmfLink& link, const std::string& pending);

}  // namespace qm740
