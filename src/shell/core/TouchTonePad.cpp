#include "shell/core/TouchTonePad.h"

#include <algorithm>
#include <array>

#include "platform/ScopeExit.h"
#include "tables/ControlCharacters.h"

namespace qm740 {
namespace {

struct PadButton {
    const char* caption;
    const char* token;
};
constexpr std::array<PadButton, kPadButtonCount> kPadButtons{{
    {"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}, {"5", "5"}, {"6", "6"}, {"7", "7"}, {"8", "8"},
    {"9", "9"}, {"0", "0"}, {"*", "11"}, {"#", "12"}, {"A", "13"}, {"B", "14"}, {"C", "15"}, {"D", "16"},
}};

bool IsButtonIndex(int index) { return index >= 1 && index <= kPadButtonCount; }

}  // namespace

std::string PadButtonCaption(int index) {
    return IsButtonIndex(index) ? kPadButtons[static_cast<std::size_t>(index - 1)].caption : "";
}

std::string PadButtonToken(int index) {
    return IsButtonIndex(index) ? kPadButtons[static_cast<std::size_t>(index - 1)].token : "";
}

TouchTonePad::TouchTonePad(const LinkSeams& seams, const LinkSettings& settings, const Configuration& codes,
                           const LinkTiming& timing)
    : link_(seams.keying, seams.audio, seams.waiter, seams.dialogs, settings, codes, timing) {}

void TouchTonePad::Queue(std::string token, std::string_view shown) {
    const std::uint64_t id = ++lastId_;
    shown_.push_back({id, std::string(shown)});
    display_ += shown;
    waiting_.push_back({id, std::move(token)});
    DisplayChanged();
}

void TouchTonePad::PlayQueued() {
    // A press handled while a tone plays leaves its tone to this loop.
    if (playing_) return;
    // A run of presses begins with the user's own: a stop by the program's
    // last resort ended only the run it came in.
    link_.BeginNewOperation();
    try {
        PlayRun();
    } catch (...) {
        // An error nothing expected left the run: it ends there, as at the
        // last resort's stop. The presses still waiting never play (a Tx
        // among them would key again after the error's box), and a close
        // asked for meanwhile is taken. The error goes on to the program's
        // last resort.
        DropWaiting();
        TakeAskedClose();
        throw;
    }
    TakeAskedClose();
}

void TouchTonePad::PlayRun() {
    const auto playing = RaisedForScope(playing_);
    // A close asked for meanwhile is taken between two presses, never
    // inside a tone or a key-up delay.
    while (!waiting_.empty() && !closeAsked_) {
        Press next = std::move(waiting_.front());
        waiting_.pop_front();
        switch (next.action) {
            case Action::Key: KeyByHand(); break;
            case Action::Release: link_.ReleaseTransmitter(); break;
            case Action::Tone: PlayTone(next); break;
        }
        // Stopped by the program's last resort: the run is over, and the
        // presses still waiting go with it, unplayed.
        if (link_.Stopped()) DropWaiting();
    }
}

void TouchTonePad::TakeAskedClose() {
    if (!closeAsked_) return;
    Shut();
    if (onClosed) onClosed();
}

void TouchTonePad::PlayTone(const Press& press) {
    // Only what played stays shown: a failed play has shown its box.
    // Each key is tried afresh, however the one before it ended.
    link_.ClearPlayFailure();
    const bool onTheAir = link_.Keyed();
    if (Succeeded(link_.PlayDtmfToken(press.token))) return;
    Withdraw(press.id);
    // A failed play released the transmitter before its box: the keys
    // still waiting were meant for the air, and would now sound only in
    // the room. They go, and the user keys again with Tx.
    if (onTheAir && !link_.Keyed()) DropWaiting();
}

void TouchTonePad::DropWaiting() {
    while (!waiting_.empty()) {
        Withdraw(waiting_.front().id);
        waiting_.pop_front();
    }
}

void TouchTonePad::Withdraw(std::uint64_t id) {
    const auto it = std::find_if(shown_.begin(), shown_.end(), [id](const Shown& s) { return s.id == id; });
    if (it == shown_.end()) return;  // cleared meanwhile
    shown_.erase(it);
    display_.clear();
    for (const Shown& s : shown_) display_ += s.text;
    DisplayChanged();
}

void TouchTonePad::DisplayChanged() {
    if (onDisplayChanged) onDisplayChanged();
}

void TouchTonePad::PressButton(int index) {
    // A press made while the pad closes would never play.
    if (closeAsked_ || !IsButtonIndex(index)) return;
    Queue(PadButtonToken(index), PadButtonCaption(index));
    PlayQueued();
}

bool TouchTonePad::TypeKey(std::string_view typed) {
    if (typed.empty() || HoldsControlCharacter(typed)) return false;
    // Taken and dropped while the pad closes: it would never play, and
    // passed on it might press a button.
    if (closeAsked_) return true;
    // One character at a time: two typed at once ("12") must not pass for
    // a two-digit token ("#"). What is not ASCII is no token at all.
    for (std::size_t i = 0; i < typed.size();) {
        std::size_t length = 1;
        if (static_cast<unsigned char>(typed[i]) >= 0x80)
            while (i + length < typed.size() && (static_cast<unsigned char>(typed[i + length]) & 0xC0) == 0x80)
                ++length;
        const std::string_view character = typed.substr(i, length);
        Queue(length == 1 ? std::string(character) : std::string(), character);
        i += length;
    }
    PlayQueued();
    return true;
}

void TouchTonePad::Clear() {
    shown_.clear();
    display_.clear();
    DisplayChanged();
}

bool TouchTonePad::Close() {
    if (playing_) {
        closeAsked_ = true;
        return false;
    }
    Shut();
    return true;
}

void TouchTonePad::Shut() {
    closeAsked_ = false;
    waiting_.clear();
    link_.ReleaseTransmitter();
}

// Tx and Rx wait their turn behind the tone under way, as presses do; a
// press made during Tx's key-up delay waits behind it and goes on the air.
void TouchTonePad::Tx() {
    if (closeAsked_) return;
    waiting_.push_back({++lastId_, {}, Action::Key});
    PlayQueued();
}

void TouchTonePad::Rx() {
    if (closeAsked_) return;
    waiting_.push_back({++lastId_, {}, Action::Release});
    PlayQueued();
}

void TouchTonePad::KeyByHand() {
    // Keying by hand is on purpose: an earlier failed play no longer stands.
    link_.ClearPlayFailure();
    // On a pad already keyed nothing new keys and nothing waits.
    if (link_.KeyAndWaitKeyUp()) return;
    // The keys pressed after Tx were meant for the air; un-keyed they would
    // sound only in the room. They go with the port's box, as after a
    // failed play (or with the stop that released it during the delay).
    DropWaiting();
}

}  // namespace qm740
