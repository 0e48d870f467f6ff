/*
 * Reads a decimal number from the front of a text in one pass and gives back what it has gathered
 * at the first character that does not fit.
 */
#include "model/LeadingNumber.h"

namespace qm740 {

double LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    double value = 0;
    double scale = 0;  // 0 before the decimal point, then 0.1, 0.01 ...
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (scale == 0) {
                value = value * 10 + (c - '0');
            } else {
                // For "2.75", 7 adds 0.7 and 5 adds 0.05.
                value += (c - '0') * scale;
                scale /= 10;
            }
        } else if (c == '.' && scale == 0) {
            scale = 0.1;
        } else {
            // A second point stops here too: "-1.2.3" gives -1.2.
            break;
        }
    }
    return negative ? -value : value;
}

}  // namespace qm740
