#pragma once
#include <string_view>

namespace qm740 {

// The number a text starts with, the way the controller's older tools read
// numbers typed by hand: blanks skipped, an optional sign, digits with at
// most one decimal point; 0 when the text starts with no number. Never
// throws, whatever the text.
double LeadingNumber(std::string_view text);

}  // namespace qm740
