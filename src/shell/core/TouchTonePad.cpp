#include "shell/core/TouchTonePad.h"

#include <array>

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

bool HoldsControlCharacter(std::string_view text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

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

void TouchTonePad::Play(const std::string& token, std::string_view shown) {
    // Only what played is shown: a failed play has shown its box. Each key
    // is tried afresh, however the one before it ended.
    link_.ClearPlayFailure();
    if (Succeeded(link_.PlayDtmfToken(token))) display_ += shown;
}

void TouchTonePad::PressButton(int index) {
    if (!IsButtonIndex(index)) return;
    Play(PadButtonToken(index), PadButtonCaption(index));
}

bool TouchTonePad::TypeKey(std::string_view typed) {
    if (typed.empty() || HoldsControlCharacter(typed)) return false;
    // One character at a time: two typed at once ("12") must not pass for
    // a two-digit token ("#"). What is not ASCII is no token at all.
    for (std::size_t i = 0; i < typed.size();) {
        std::size_t length = 1;
        if (static_cast<unsigned char>(typed[i]) >= 0x80)
            while (i + length < typed.size() && (static_cast<unsigned char>(typed[i + length]) & 0xC0) == 0x80)
                ++length;
        const std::string_view character = typed.substr(i, length);
        Play(length == 1 ? std::string(character) : std::string(), character);
        i += length;
    }
    return true;
}

void TouchTonePad::Tx() {
    link_.WaitKeyUp();
    keyed_ = link_.KeyTransmitter(true);
}

void TouchTonePad::Rx() {
    link_.KeyTransmitter(false);
    keyed_ = false;
}

}  // namespace qm740
