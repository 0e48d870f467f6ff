/*
 * Takes a manual command from the typed keys to the controller. The key and text filters let
 * through DTMF characters in upper case, PendingManualCommand forms the string to send, and the
 * last SendManualCommand picks the way: tones when ComPort is 0, the cable otherwise. The string
 * must be formed and sent under the same ComPort, because only the cable form carries a prefix.
 */
#include "shell/core/ManualSend.h"

#include "link/DtmfLink.h"
#include "link/SerialLink.h"
#include "tables/DtmfDigits.h"

namespace qm740 {
namespace {

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsDtmfCharacter(char c) { return DtmfDigitIndex(std::string_view(&c, 1)) != -1; }

}  // namespace

std::string PendingManualCommand(std::string_view boxText, const LinkSettings& settings) {
    if (settings.ComPort == 0) return std::string(boxText);
    // "123" becomes "999123". An empty box still gives "999", so over the cable it does not count
    // as an empty command.
    return "999" + std::string(boxText);
}

ManualKey FilterManualKey(char32_t typed, bool sending) {
    // Tested first, so that Enter cannot start a second send while one is under way.
    if (sending) return {ManualKey::Action::Drop, 0, false};
    if (typed == kEnterKey) return {ManualKey::Action::Send, 0, true};
    if (typed == kBackspaceKey) return {ManualKey::Action::Pass, 0, false};
    // The range is checked before narrowing to char: U+0131 cut to eight bits would be 0x31 and
    // pass as the digit "1".
    if (typed < 0x80) {
        const char c = UpperAscii(static_cast<char>(typed));
        if (IsDtmfCharacter(c)) return {ManualKey::Action::Insert, c, false};
    }
    return {ManualKey::Action::Drop, 0, true};
}

// Filters a whole text by the same rule as single keys: "12-a" becomes "12A".
std::string ManualBoxText(std::string_view text) {
    std::string kept;
    for (char c : text) {
        const char upper = UpperAscii(c);
        if (IsDtmfCharacter(upper)) kept += upper;
    }
    return kept;
}

bool SendManualCommand(SerialLink& link, Waiter& waiter, const std::string& pending, const LinkTiming& timing) {
    if (pending.empty()) return true;  // the port stays closed: nothing to say
    if (!link.OpenSerialPort()) return false;
    waiter.Sleep(timing.manualSendPauseMs);
    // No reply is awaited: the command may be anything the controller takes.
    const bool written = link.SendStr(pending + "\r");
    // The result is held in a variable so that the port is closed after a failed write too. True
    // means the string was written, not that the controller accepted it.
    link.Close();
    return written;
}

bool SendManualCommand(DtmfLink& link, const std::string& pending) {
    if (!link.KeyAndWaitKeyUp()) return false;
    // The lock is played while the transmitter is still keyed: released
    // first, the controller would never hear it and stay unlocked.
    bool played = pending.empty() || Succeeded(link.SendDigitString(pending));
    // After failed digits the lock is not played. An empty command counts as played, so the lock
    // alone goes out.
    if (played) played = Succeeded(link.SendLock());
    // Reached after a failed tone as well, so the transmitter does not stay keyed.
    link.ReleaseTransmitter();
    return played;
}

bool SendManualCommand(const LinkSeams& seams, const LinkSettings& settings, const Configuration& codes,
                       std::string pending, const LinkTiming& timing) {
    if (settings.ComPort == 0) {
        DtmfLink link(seams.keying, seams.audio, seams.waiter, seams.dialogs, settings, codes, timing);
        return SendManualCommand(link, pending);
    }
    SerialLink link(seams.cable, seams.waiter, seams.clock, seams.dialogs, settings, timing);
    return SendManualCommand(link, seams.waiter, pending, timing);
}

}  // namespace qm740
