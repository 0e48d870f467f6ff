#pragma once
#include <string>
#include <string_view>

namespace qm740 {

// What the INI layer does to a value on its way out and back in. Writing turns
// a line break into a blank (it would split the key over two lines of the
// file); reading removes the blanks and tabs around the value, then one pair of
// enclosing quotes (double or single).

inline bool IsIniBlank(char c) { return c == ' ' || c == '\t'; }

inline std::string_view IniTrimmed(std::string_view s) {
    while (!s.empty() && IsIniBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsIniBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The value as a read gives it back from the text after "key=".
inline std::string_view IniReadValue(std::string_view raw) {
    std::string_view value = IniTrimmed(raw);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

// The value as a write puts it into the file.
inline std::string IniWrittenValue(std::string_view value) {
    std::string text(value);
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

// A free text held so that any number of saves and loads give it back
// unchanged: written and read again until nothing more changes (each round
// that changes it makes it shorter, so this ends).
inline std::string StableIniValue(std::string_view value) {
    std::string text = IniWrittenValue(value);
    for (;;) {
        const std::string_view back = IniReadValue(text);
        if (back.size() == text.size()) return text;
        text = std::string(back);
    }
}

}  // namespace qm740
