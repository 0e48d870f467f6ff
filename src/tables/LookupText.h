#pragma once
#include <string>
#include <string_view>

#include "tables/TextParts.h"

namespace qm740 {

// Table entries are plain ASCII upper case; upper-casing only ASCII letters
// keeps lookups independent of the user's locale.
inline std::string UpperAscii(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return result;
}

// The form in which words, characters and codes are looked up: blanks
// trimmed, letters upper-cased. The caller's text stays as it was.
inline std::string LookupForm(std::string_view text) { return UpperAscii(TrimmedOfBlanks(text)); }

}  // namespace qm740
