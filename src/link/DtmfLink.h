#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "link/LinkResult.h"
#include "link/LinkSettings.h"
#include "link/LinkTiming.h"
#include "model/Configuration.h"
#include "model/SystemError.h"
#include "platform/AudioOut.h"
#include "platform/Dialogs.h"
#include "platform/SerialPort.h"
#include "platform/Waiter.h"

namespace qm740 {

// The tone pair a DTMF token plays ("1".."9", "0", "A".."D", "*", "#" and
// "11".."16" for * # A B C D); nullopt-like {0,0} when the text is no token.
struct TonePair {
    int row = 0;
    int column = 0;
    bool valid() const { return row != 0; }
};
TonePair DtmfTokenPair(const std::string& token);
// The key a token stands for ("11" gives "*"); empty when it is no token.
std::string DtmfTokenKey(const std::string& token);

// The over-the-air link of one operation: the transmitter keyed through its
// own port (DTMFComPort, DTR or RTS by WhichSend) and commands played as tones.
// A keying line whose device goes away has released the transmitter: the
// play under way (or the next, which then sounds nothing) fails.
// The first failed play releases the transmitter, shows one box, and every
// later play fails at once and the transmitter is not keyed again, so an
// operation stops cleanly, nothing counts as sent that did not play, no box
// waits with the transmitter on the air and the air is not held for nothing.
class DtmfLink {
public:
    DtmfLink(SerialPort& keyingPort, AudioOut& audio, Waiter& waiter, Dialogs& dialogs,
             const LinkSettings& settings, const Configuration& codes, const LinkTiming& timing = {});
    ~DtmfLink();  // releases the transmitter
    DtmfLink(const DtmfLink&) = delete;
    DtmfLink& operator=(const DtmfLink&) = delete;

    // Keys the transmitter, then waits the key-up delay (TxTemp): the
    // transmitter and the repeater's receiver open in that time, so no tone
    // starts sooner than TxTemp after the keying line rose. Every keying goes
    // through here, so a link already keyed keys nothing new and waits
    // nothing (its delay has passed). The keying opens the keying port with
    // the chosen line high and the other low. False when nothing may play on
    // the air: the port cannot be opened, or its device refuses the keying
    // line (the "Com Port for PTT Port Error" box; nothing keyed, nothing
    // waited), the link failed or was stopped (no box: the
    // failure's own has shown; nothing keyed), or the program's last resort
    // stopped it during the delay.
    bool KeyAndWaitKeyUp();
    // Releases the transmitter: both lines low, then the port closed (a
    // port set not to hang up on close, or an adapter that keeps its lines,
    // would otherwise stay keyed), then the boxes held for it show.
    void ReleaseTransmitter();
    bool Keyed() const { return keying_.IsOpen(); }
    // A failure's box, shown once the transmitter is released (at once when
    // it is not keyed). An operation that has failed sends nothing more than
    // its closing lock, so its box never waits with the transmitter keyed.
    void ShowOnceReleased(std::function<void()> box);
    // Stands for a cable write (SendStr) that the tones have no line for:
    // nothing is written, its SerialDelay pause still passes, so the
    // controller's pacing is the same in both modes.
    void WaitSkippedWrite();

    // Plays tokens as one sound: silence before each tone, a text that is no
    // token keeps its silence and plays nothing.
    LinkResult PlayTokens(const std::vector<std::string>& tokens);
    LinkResult PlayDtmfToken(const std::string& token) { return PlayTokens({token}); }
    // Each character upper-cased, as tokens.
    LinkResult SendDigitString(const std::string& text);
    // Tokens followed by the current terminator, as one sound.
    LinkResult PlayCommand(const std::vector<std::string>& tokens);
    // The port's unlock code (trimmed) and the terminator.
    LinkResult SendPortUnlock(int port);
    // The lock code and the terminator (`terminator` overrides the model's,
    // for the lock after a terminator change).
    LinkResult SendLock();
    LinkResult SendLockWith(const std::string& terminator);
    // Plays a sound file on the air, through the keyed transmitter: false
    // when the link is not keyed (nothing plays), the file did not play, or
    // the keying line went away (the link fails, as a failed play does).
    bool PlayWaveFileKeyed(const std::string& path);

    // A play failed, or the operation was stopped: nothing plays.
    bool Failed() const { return failed_ || stopped_; }
    // The program hit an error it did not expect while this link was keyed
    // (its last resort), or an operation's own catch gave up on it: the
    // sound stops, the transmitter is released and the operation is over.
    // The play under way fails (it went out in part, un-keyed, and its box
    // says the controller may have received some of it); every later play
    // fails at once without a box, as it is not tried, and nothing keys.
    void StopAndRelease();
    // The same for a link that is not keyed now (its operation between two
    // keyings, or a pad playing in the room): nothing keys or plays again
    // in its operation; a sound under way plays to its end.
    void Stop() { stopped_ = true; }
    bool Stopped() const { return stopped_; }
    // An operation that tries again on purpose after a failed play (a key of
    // the touch-tone pad, the reset after a complete upload): the
    // transmitter can be keyed again, the next play is tried, and a failure
    // of it shows its own box. A stop stands: no retry undoes it.
    void ClearPlayFailure() { failed_ = false; }
    // A new action of the user on a link that outlives one operation (the
    // touch-tone pad's): an earlier operation's stop and failed play no
    // longer stand.
    void BeginNewOperation() {
        stopped_ = false;
        failed_ = false;
    }
    // Every token played, keys as they sound ("11" logged as "*"); one entry
    // per play call, the tokens joined without separators.
    const std::vector<std::string>& TokenLog() const { return log_; }

private:
    bool KeyTransmitter();
    // Runs `play`; on a keyed link, a play counts only while the keying line
    // holds: its device is asked before the play (gone: nothing sounds) and
    // after it (gone meanwhile: what played after went out un-keyed).
    // nullopt when the line went away (the link has failed, released the
    // transmitter and shown its box); otherwise what `play` returned.
    std::optional<bool> PlayWhileTheKeyingLineHolds(const std::function<bool()>& play);
    // The keying line went away: whatever played went out un-keyed. The
    // link fails and releases, then its box shows.
    LinkResult FailForLostKeyingLine();

    SerialPort& keying_;
    AudioOut& audio_;
    Waiter& waiter_;
    Dialogs& dialogs_;
    const LinkSettings& settings_;
    const Configuration& codes_;
    LinkTiming timing_;
    bool failed_ = false;
    bool stopped_ = false;
    std::vector<std::string> log_;
    std::vector<std::function<void()>> heldBoxes_;
};

// The program's last resort: every link is stopped (its operation is over,
// keyed now or between two keyings), then every keyed transmitter released.
void StopEveryLink();
// Some link's transmitter is keyed now: whatever the sound card plays goes
// out on the air.
bool AnyTransmitterKeyed();

// The system error box of a failed operation. Over the air (`air` given) it
// shows once the transmitter is released; over the cable (null), at once.
void ShowOperationError(Dialogs& dialogs, DtmfLink* air, ErrorInfo error, std::string module,
                        std::string procedure, std::string detail);

}  // namespace qm740
