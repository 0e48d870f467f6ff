#pragma once
#include <string>
#include <string_view>

namespace qm740 {

// A control character (C0, DEL or C1) is what neither a dat file line nor a
// command line to the controller can carry, and what no display can show: a
// line break, a tab and the rest. Free texts refuse or drop them; a key
// whose text is one (Enter, Escape, Backspace) is no character typed.
// The length in bytes of the one at text[i] of a UTF-8 text, or 0 if none
// starts there. U+0080 to U+009F are written C2 80 to C2 9F.
inline std::size_t ControlCharacterLength(std::string_view text, std::size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) return 1;
    if (c == 0xC2 && i + 1 < text.size()) {
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if (next >= 0x80 && next <= 0x9F) return 2;
    }
    return 0;
}

inline bool HoldsControlCharacter(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (ControlCharacterLength(text, i) != 0) return true;
    return false;
}

inline std::string WithoutControlCharacters(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = ControlCharacterLength(text, i);
        if (length == 0) kept += text[i++];
        i += length;
    }
    return kept;
}

}  // namespace qm740
