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
    // Tx keys the transmitter, then waits the key-up delay (TxTemp) before
    // anything plays: the transmitter and the repeater's receiver open in
    // that time, so no tone starts sooner than TxTemp after the keying line
    // rose. Presses made during the wait play after it, on the air. Tx on a
    // pad already keyed keys nothing new and waits nothing. Keying by hand
    // is on purpose: a link whose earlier play failed is keyed again.
    // Rx releases the transmitter.
    // The program's last resort (an error nothing expected) releases the
    // transmitter and stops the run of presses it came in: the presses
    // still waiting are dropped, unplayed, and leave the display. A press
    // or Tx after that run is the user's new action: a key plays as on a
    // pad not keyed, and Tx keys again.
    // Either one pressed while a tone plays (or during Tx's wait) takes
    // effect once that has ended, in its turn among the presses: keying or
    // releasing inside a tone would put part of it on the air, which the
    // controller may take for a digit.
    void Tx();
    void Rx();
    void Clear();
    // The pad closes: presses still waiting are dropped and the transmitter
    // is released, last. True when the pad has closed now. While a tone
    // plays or Tx's key-up delay runs, the close waits for it (false): a
    // tone cut by the release would reach the controller as a piece it may
    // take for a digit, and a keying after the wait would outlive the pad.
    // Once the tone has ended (or the wait, then with no tone played) the
    // keys still waiting are dropped, the transmitter is released and
    // onClosed runs; nothing plays or keys after. Meanwhile presses, Tx and
    // Rx are ignored, and a further Close is taken by the one waiting.
    bool Close();
    // Runs when a close that had to wait has been taken.
    std::function<void()> onClosed;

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
    // Works through the presses waiting until none is left or a close is
    // asked for.
    void PlayRun();
    // A close asked for while the pad was busy: taken now.
    void TakeAskedClose();
    void PlayTone(const Press& press);
    void KeyByHand();
    void Shut();
    void Withdraw(std::uint64_t id);
    // The presses still waiting go, and leave the display.
    void DropWaiting();
    void DisplayChanged();

    DtmfLink link_;
    std::deque<Press> waiting_;
    std::vector<Shown> shown_;
    std::string display_;
    std::uint64_t lastId_ = 0;
    bool playing_ = false;
    bool closeAsked_ = false;
};

}  // namespace qm740
