#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "link/DtmfLink.h"
#include "link/LinkSeams.h"
#include "link/LinkSettings.h"
#include "link/LinkTiming.h"
#include "model/Configuration.h"

namespace qm740 {

// The touch-tone pad's sixteen buttons, index 1 to 16: "1".."9", "0", "*",
// "#", "A".."D" as captions; the tokens they play ("11" for "*", "12" for
// "#", "13".."16" for "A".."D"). Empty outside 1..16.
inline constexpr int kPadButtonCount = 16;
std::string PadButtonCaption(int index);
std::string PadButtonToken(int index);

// The pad's behaviour: single tones from its buttons and the keyboard, the
// number display, and the transmitter keyed and released by hand. One link
// for the pad's whole life: a transmitter keyed with Tx is released at the
// latest when the pad goes.
//
// A press shows its character at once and waits its turn to play. Window
// events (further presses among them) run while a tone plays; such a press
// joins the queue that the play under way works through, so tones play one
// after another in the order pressed, never one inside another.
class TouchTonePad {
public:
    TouchTonePad(const LinkSeams& seams, const LinkSettings& settings, const Configuration& codes,
                 const LinkTiming& timing = {});

    // Appends the button's caption to the display and plays its tone.
    void PressButton(int index);
    // A character typed on the keyboard: appended and played as it stands
    // (only the sixteen keys, upper-case letters, make a tone). Control
    // characters are ignored. False when the text was not taken.
    bool TypeKey(std::string_view typed);
    // Tx: waits the key-up delay, then keys the transmitter. Rx releases it.
    // Either one pressed while a tone plays takes effect once that tone has
    // ended, in its turn among the presses: keying or releasing inside a
    // tone would put part of it on the air, which the controller may take
    // for a digit. Presses made during Tx's key-up delay play after it, on
    // the air.
    void Tx();
    void Rx();
    void Clear();
    // The pad closes: presses still waiting are dropped and the transmitter
    // is released.
    void Close();

    // Runs whenever the display changes, so a window shows a press before
    // its tone has played.
    std::function<void()> onDisplayChanged;

    const std::string& Display() const { return display_; }
    // The transmitter is keyed: by Tx, until Rx, the pad's end or a failed
    // play (which releases it before its box shows).
    bool Keyed() const { return link_.Keyed(); }
    const DtmfLink& Link() const { return link_; }

private:
    // A tone to play, or the transmitter keyed or released by hand.
    enum class Action { Tone, Key, Release };
    struct Press {
        std::uint64_t id;
        std::string token;
        Action action = Action::Tone;
    };
    struct Shown {
        std::uint64_t id;
        std::string text;
    };
    void Queue(std::string token, std::string_view shown);
    void PlayQueued();
    void KeyByHand(bool on);
    void Withdraw(std::uint64_t id);
    void DisplayChanged();

    DtmfLink link_;
    std::deque<Press> waiting_;
    std::vector<Shown> shown_;
    std::string display_;
    std::uint64_t lastId_ = 0;
    bool playing_ = false;
};

}  // namespace qm740
