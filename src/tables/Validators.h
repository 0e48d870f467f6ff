#pragma once
#include <cstdint>
#include <string_view>

#include "tables/ValidatorResults.h"

namespace qm740 {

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
