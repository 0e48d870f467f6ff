#pragma once
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace qm740::testing {

// The text of a dat file built key by key, for loader tests that start from
// a valid file and spoil one value. Sections and keys keep the order they
// were first set in; setting a key again replaces its value, and a removed
// key is simply not written.
class DatText {
public:
    DatText& Set(const std::string& section, const std::string& key, const std::string& value) {
        Section& s = Find(section);
        for (auto& entry : s.keys)
            if (entry.first == key) {
                entry.second = value;
                return *this;
            }
        s.keys.emplace_back(key, value);
        return *this;
    }

    DatText& Remove(const std::string& section, const std::string& key) {
        Section& s = Find(section);
        std::erase_if(s.keys, [&](const auto& entry) { return entry.first == key; });
        return *this;
    }

    std::string Text() const {
        std::string text;
        for (const Section& s : sections_) {
            text += "[" + s.name + "]\r\n";
            for (const auto& [key, value] : s.keys) text += key + "=" + value + "\r\n";
        }
        return text;
    }

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> keys;
    };

    Section& Find(const std::string& name) {
        for (Section& s : sections_)
            if (s.name == name) return s;
        sections_.push_back({name, {}});
        return sections_.back();
    }

    std::vector<Section> sections_;
};

// The bytes one error entry (severity 1) adds to the error log.
inline std::string ErrorLogEntry(const std::string& message) {
    return "\r\n" + std::string(42, '*') + "\r\n" + message + "\r\n";
}

}  // namespace qm740::testing
