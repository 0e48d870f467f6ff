#pragma once
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qm740::testing {

// The [Version] lines at the top of a dat file of the current firmware.
inline const std::string kVersionHead = "[Version]\r\nFirmwareVersion=764\r\n";

// One key of a dat file given a value, or left out of the file (nullopt).
struct DatChange {
    std::string section;
    std::string key;
    std::optional<std::string> value;
};

// The text of a dat file built key by key, for loader tests that start from
// a valid file and spoil one value. Sections and keys keep the order they
// were first set in; setting a key again replaces its value, and a removed
// key is simply not written. The head, if any, is written as it is ahead of
// the sections.
class DatText {
public:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> keys;
    };

    DatText() = default;
    explicit DatText(std::string head) : head_(std::move(head)) {}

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

    // Sets the key, or removes it when there is no value.
    DatText& SetOrRemove(const std::string& section, const std::string& key,
                         const std::optional<std::string>& value) {
        return value ? Set(section, key, *value) : Remove(section, key);
    }

    DatText& Apply(const std::vector<DatChange>& changes) {
        for (const DatChange& change : changes) SetOrRemove(change.section, change.key, change.value);
        return *this;
    }

    // The sections without the head, in the order they were first set.
    const std::vector<Section>& Sections() const { return sections_; }

    std::string Text() const {
        std::string text = head_;
        for (const Section& s : sections_) {
            text += "[" + s.name + "]\r\n";
            for (const auto& [key, value] : s.keys) text += key + "=" + value + "\r\n";
        }
        return text;
    }

private:
    Section& Find(const std::string& name) {
        for (Section& s : sections_)
            if (s.name == name) return s;
        sections_.push_back({name, {}});
        return sections_.back();
    }

    std::string head_;
    std::vector<Section> sections_;
};

// The bytes one error entry (severity 1) adds to the error log.
inline std::string ErrorLogEntry(const std::string& message) {
    return "\r\n" + std::string(42, '*') + "\r\n" + message + "\r\n";
}

}  // namespace qm740::testing
