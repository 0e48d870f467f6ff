#pragma once
#include <string>
#include <string_view>

#include "model/LeadingNumber.h"

namespace qm740 {

// A number that passed IsInvalidNumber, written again as the plain decimal of
// its value: leading zeros dropped ("0250" gives "250") and "NONE", which the
// check lets through, stored as "0" so that the controller is never sent the
// marker as a value.
inline std::string PlainNumberText(std::string_view checked) {
    return std::to_string(static_cast<long long>(LeadingNumber(checked)));
}

// A number that passed its check, written with at least two digits, the way
// the controller's macro, hour and minute fields are held: "5" gives "05",
// "105" stays "105", and "NONE" gives "00".
inline std::string TwoDigitNumberText(std::string_view checked) {
    std::string digits = PlainNumberText(checked);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return digits;
}

}  // namespace qm740
