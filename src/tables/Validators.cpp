#include "tables/Validators.h"

#include "tables/DtmfDigits.h"

namespace qm740 {

bool IsDigitsOnly(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

namespace {

// Digits within the bounds. The value is accumulated as a double, which a
// long run of digits only makes large, never overflows into an exception.
int CheckDigitsInRange(std::string_view text, double minimum, double maximum) {
    if (!IsDigitsOnly(text)) return kInvalid;
    double value = 0;
    for (char c : text) value = value * 10 + (c - '0');
    return (value < minimum || value > maximum) ? kInvalid : kValid;
}

}  // namespace

int IsInvalidNumber(std::string_view text, std::int16_t minimum, std::int16_t maximum) {
    if (text == "NONE") return kValid;
    return CheckDigitsInRange(text, minimum, maximum);
}

int IsInvalidNumberStrict(std::string_view text, std::int32_t minimum, std::int32_t maximum) {
    return CheckDigitsInRange(text, minimum, maximum);
}

int IsInvalidFlag(std::string_view text) { return (text == "0" || text == "1") ? kValid : kInvalid; }

int IsInvalidDigitString(std::string_view text, std::int16_t minimumLength, std::int16_t maximumLength) {
    if (text.empty()) return kInvalid;
    const auto length = static_cast<long long>(text.size());
    if (length > maximumLength || length < minimumLength) return kInvalid;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (DtmfDigitIndex(text.substr(i, 1)) < 0) return kInvalid;
    return kValid;
}

}  // namespace qm740
