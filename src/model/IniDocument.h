#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qm740 {

// Calls `visit` with each line of `bytes`, without its line end. LF, CR LF and
// a lone CR each end a line: a file from an editor that writes bare CRs is
// read line by line too, rather than as one long line that hides every key.
template <typename Visit>
void ForEachIniLine(std::string_view bytes, Visit visit) {
    std::size_t start = 0;
    while (start < bytes.size()) {
        const auto end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            visit(bytes.substr(start));
            return;
        }
        visit(bytes.substr(start, end - start));
        start = end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
    }
}

// The UTF-8 byte-order mark some editors put at the start of a file.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// `bytes` without a byte-order mark at its start.
inline std::string_view WithoutByteOrderMark(std::string_view bytes) {
    return bytes.starts_with(kByteOrderMark) ? bytes.substr(kByteOrderMark.size()) : bytes;
}

// An INI file held in memory with the profile-file behaviour the dat files
// and mvk.ini rely on: section and key names match without regard to case,
// the first match wins, values come back trimmed and without one pair of
// enclosing quotes, a write replaces a key in place or appends it at the end
// of its section, a new section goes at the end, and every other line
// (comments, blank and odd lines) is kept as it was. A byte-order mark at
// the start is not part of the first line (which may be a section header)
// and is written back where it was.
class IniDocument {
public:
    static IniDocument Parse(std::string_view bytes);

    // The value of the key, trimmed and unquoted; nullopt when absent.
    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    void Set(std::string_view section, std::string_view key, std::string_view value);
    // Removes the first matching key; nothing when absent.
    void Remove(std::string_view section, std::string_view key);

    // The file's text with CR LF line ends.
    std::string Serialize() const;

    // True when the file has a section of this name (matched as Get matches it).
    bool HasSection(std::string_view name) const { return FindSection(name) != nullptr; }
    // True when no line holds anything but blanks: no section, no key, no text.
    bool IsBlank() const;

private:
    struct Section {
        std::string header;               // the "[name]" line as it stands
        std::vector<std::string> lines;   // everything up to the next header...
        // ...but for the blank lines that end it, kept apart so that a key
        // appended at the section's end goes in without moving them: a
        // section ending in a million blank lines costs no more to add to
        // than any other.
        std::vector<std::string> tail;
        bool isFirst = false;             // later repeats of a name are never read
        std::unordered_map<std::string, std::size_t> keys;  // lower-cased key -> first line
    };
    void IndexKeys(Section& section);
    Section* FindSection(std::string_view name);
    const Section* FindSection(std::string_view name) const;

    bool byteOrderMark_ = false;         // the file began with one
    std::vector<std::string> preamble_;  // lines before the first section
    std::vector<Section> sections_;
    std::unordered_map<std::string, std::size_t> sectionIndex_;  // lower-cased name -> first
};

}  // namespace qm740
