#pragma once

namespace qm740 {

// Validator results: 0 valid, 8 not valid. Any text gives one of the two;
// none of them throws, however long or odd the text.
inline constexpr int kValid = 0;
inline constexpr int kInvalid = 8;

}  // namespace qm740
