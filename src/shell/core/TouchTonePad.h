#pragma once
#include <string>
#include <string_view>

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
class TouchTonePad {
public:
    TouchTonePad(const LinkSeams& seams, const LinkSettings& settings, const Configuration& codes,
                 const LinkTiming& timing = {});

    // Plays the button's tone and appends its caption to the display.
    void PressButton(int index);
    // A character typed on the keyboard: played as it stands (only the
    // sixteen keys, upper-case letters, make a tone) and appended. Control
    // characters are ignored. False when the text was not taken.
    bool TypeKey(std::string_view typed);
    // Tx: waits the key-up delay, then keys the transmitter. Rx releases it.
    void Tx();
    void Rx();
    void Clear() { display_.clear(); }
    // The pad closes: the transmitter is released.
    void Close() { Rx(); }

    const std::string& Display() const { return display_; }
    bool Keyed() const { return keyed_; }
    const DtmfLink& Link() const { return link_; }

private:
    void Play(const std::string& token, std::string_view shown);

    DtmfLink link_;
    std::string display_;
    bool keyed_ = false;
};

}  // namespace qm740
