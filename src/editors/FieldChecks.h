#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "editors/EditorField.h"

namespace qm740 {

// The usual text-field check: IsInvalidNumber within [minimum, maximum]
// ("NONE" passes); the box reads `messageHead`, the minimum, " and ", the
// maximum, and is titled by `title`.
FieldCheck RangeCheck(std::int16_t minimum, std::int16_t maximum, std::string messageHead,
                      std::function<std::string(std::size_t index)> title);

// IsInvalidNumberStrict within [minimum, maximum]: digits only, no "NONE";
// the box as RangeCheck's.
FieldCheck StrictRangeCheck(std::int32_t minimum, std::int32_t maximum, std::string messageHead,
                            std::function<std::string(std::size_t index)> title);

// IsInvalidDigitString: `shortest` to `longest` DTMF characters; the box reads
// `messageHead`, the bounds as RangeCheck's, and " DTMF characters".
FieldCheck DigitStringCheck(std::int16_t shortest, std::int16_t longest, std::string messageHead,
                            std::function<std::string(std::size_t index)> title);

// Titles built around the element number: "Port 2: Hang Timer" is
// NumberedTitle("Port ", ": Hang Timer").
std::function<std::string(std::size_t index)> NumberedTitle(std::string head, std::string tail = {});
std::function<std::string(std::size_t index)> FixedText(std::string text);

}  // namespace qm740
