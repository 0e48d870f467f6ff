#pragma once
#include <string_view>
#include <vector>

namespace qm740 {

// Macro and DTMF memory texts separate their items by single blanks, so a
// split keeps the empty part between two blanks in a row (and before a
// leading or after a trailing blank): the checks must see those parts.
inline std::vector<std::string_view> SplitAtBlanks(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const auto blank = text.find(' ', start);
        if (blank == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, blank - start));
        start = blank + 1;
    }
}

// Only the blank character is trimmed; other white space belongs to the text.
inline std::string_view TrimmedOfBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// ASCII-only, so the markers compare the same whatever the user's locale.
inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

}  // namespace qm740
