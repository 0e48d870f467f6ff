#pragma once
#include <cstdint>
#include <string_view>

namespace qm740 {

// Validator results: 0 valid, 8 not valid. Any text gives one of the two;
// none of them throws, however long or odd the text.
inline constexpr int kValid = 0;
inline constexpr int kInvalid = 8;

// Digits only, within [minimum, maximum]; "NONE" (exact case) passes any range.
int IsInvalidNumber(std::string_view text, std::int16_t minimum, std::int16_t maximum);
// As IsInvalidNumber with 32-bit bounds, but "NONE" is refused.
int IsInvalidNumberStrict(std::string_view text, std::int32_t minimum, std::int32_t maximum);
// Exactly "0" or "1".
int IsInvalidFlag(std::string_view text);
// minimum..maximum characters, each one of the sixteen DTMF characters.
int IsInvalidDigitString(std::string_view text, std::int16_t minimumLength, std::int16_t maximumLength);

// True when the text is one or more decimal digits and nothing else.
bool IsDigitsOnly(std::string_view text);

}  // namespace qm740
