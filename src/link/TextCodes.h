#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace qm740 {

// A voice text (vocabulary words separated by blanks) as the controller
// stores it: each word's three-digit code, joined without separators. A word
// the vocabulary does not know adds nothing.
std::string VoiceTextToCodes(std::string_view text);
// A CW text (CW characters separated by blanks) as two-digit codes joined;
// an unknown character adds nothing.
std::string CwTextToCodes(std::string_view text);

// The index in decimal, zero-padded to at least `width` digits ("007").
std::string PaddedIndex(std::size_t index, int width);
// The numeric value a text starts with, as a whole number zero-padded to at
// least `width` digits: "3" as "03", "800" as "0800"; a text that starts
// with no number gives 0.
std::string PaddedNumber(std::string_view text, int width);
// Every blank replaced by "*" (a macro's functions as the controller takes
// them).
std::string BlanksToStars(std::string_view text);
// Every blank removed.
std::string WithoutBlanks(std::string_view text);

}  // namespace qm740
