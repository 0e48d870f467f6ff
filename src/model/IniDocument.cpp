/*
 * Parses INI text into sections of raw lines, answers and changes single keys, and joins the lines
 * up again. The lines themselves are the data: two indexes map lower-cased section and key names
 * to positions in the vectors, so an edit touches one line and leaves the rest as read. Whatever
 * moves a line must therefore bring the key index of its section up to date.
 */
#include "model/IniDocument.h"

#include <iterator>

#include "model/IniValueText.h"

namespace qm740 {

namespace {

// Changes ASCII letters only, whatever the locale; other bytes pass through. Both indexes are
// filled and searched with this form, so a name stored or looked up without it would not match.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view Trim(std::string_view s) { return IniTrimmed(s); }

// "[name]" with optional blanks around; the trimmed name.
std::optional<std::string_view> SectionName(std::string_view line) {
    line = Trim(line);
    // The size test also keeps front() off an empty line. Text after the bracket is ignored for
    // the name: "[ Ports ] x" gives "Ports", while "[Ports" is no header and stays an ordinary
    // line.
    if (line.size() < 2 || line.front() != '[') return std::nullopt;
    const auto close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(line.substr(1, close - 1));
}

// "key=value": the trimmed key; nullopt for lines without a key.
std::optional<std::string_view> KeyName(std::string_view line) {
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    auto key = Trim(line.substr(0, eq));
    // A line such as "=5" has no key and is kept only as text.
    if (key.empty()) return std::nullopt;
    return key;
}

}  // namespace

IniDocument IniDocument::Parse(std::string_view bytes) {
    IniDocument doc;
    const std::string_view text = WithoutByteOrderMark(bytes);
    doc.byteOrderMark_ = text.size() != bytes.size();
    ForEachIniLine(text, [&doc](std::string_view line) {
        if (auto name = SectionName(line)) {
            Section s;
            s.header = std::string(line);
            // try_emplace leaves an existing entry alone, so a repeated name keeps pointing at its
            // first section. Positions are stored, not pointers, because sections_ may reallocate
            // as it grows.
            const auto [it, inserted] = doc.sectionIndex_.try_emplace(Lower(*name), doc.sections_.size());
            s.isFirst = inserted;
            doc.sections_.push_back(std::move(s));
        } else if (doc.sections_.empty()) {
            doc.preamble_.emplace_back(line);
        } else {
            Section& s = doc.sections_.back();
            if (Trim(line).empty()) {
                s.tail.emplace_back(line);
            } else {
                // The blank lines so far were not the section's last ones.
                for (auto& blank : s.tail) s.lines.push_back(std::move(blank));
                s.tail.clear();
                s.lines.emplace_back(line);
            }
        }
    });
    // Keys are indexed only once all lines are in place. Repeated sections get no index, but their
    // lines are still written back.
    for (auto& s : doc.sections_)
        if (s.isFirst) doc.IndexKeys(s);
    return doc;
}

void IniDocument::IndexKeys(Section& section) {
    section.keys.clear();
    // The first of several equal keys wins, as try_emplace ignores the later ones.
    for (std::size_t i = 0; i < section.lines.size(); ++i)
        if (auto key = KeyName(section.lines[i])) section.keys.try_emplace(Lower(*key), i);
}

IniDocument::Section* IniDocument::FindSection(std::string_view name) {
    auto it = sectionIndex_.find(Lower(name));
    return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

const IniDocument::Section* IniDocument::FindSection(std::string_view name) const {
    auto it = sectionIndex_.find(Lower(name));
    return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

bool IniDocument::IsBlank() const {
    if (!sections_.empty()) return false;
    for (const std::string& line : preamble_)
        if (!Trim(line).empty()) return false;
    return true;
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const {
    const Section* s = FindSection(section);
    if (!s) return std::nullopt;
    auto it = s->keys.find(Lower(key));
    if (it == s->keys.end()) return std::nullopt;
    std::string_view line = s->lines[it->second];
    // Cuts at the first '=', so "a=b=c" reads as "b=c". The find cannot fail, as only lines with a
    // '=' are indexed.
    return std::string(IniReadValue(line.substr(line.find('=') + 1)));
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    // The whole line is rebuilt, so the caller's spelling of the key replaces the one in the file.
    // The value must hold no line break, which would split it into two lines.
    std::string line = std::string(key) + "=" + std::string(value);
    Section* s = FindSection(section);
    if (!s) {
        Section fresh;
        fresh.header = "[" + std::string(section) + "]";
        fresh.isFirst = true;
        // Taken before the push, the size is the position the new section gets.
        sectionIndex_.emplace(Lower(section), sections_.size());
        sections_.push_back(std::move(fresh));
        s = &sections_.back();
    }
    const std::string lowerKey = Lower(key);
    if (auto it = s->keys.find(lowerKey); it != s->keys.end()) {
        s->lines[it->second] = std::move(line);
        return;
    }
    // After the section's last non-blank line, so the blank lines that
    // separate it from the next section stay where they are (in `tail`).
    s->keys.emplace(lowerKey, s->lines.size());
    s->lines.push_back(std::move(line));
}

void IniDocument::Remove(std::string_view section, std::string_view key) {
    Section* s = FindSection(section);
    if (!s) return;
    auto it = s->keys.find(Lower(key));
    if (it == s->keys.end()) return;
    // For lines A=1, B=2, A=3, removing A leaves B=2, A=3, and Get then finds 3 for A.
    s->lines.erase(s->lines.begin() + static_cast<std::ptrdiff_t>(it->second));
    // Blank lines that now end the section join its tail, so a key added
    // later still goes in before them.
    auto firstBlank = s->lines.end();
    while (firstBlank != s->lines.begin() && Trim(*(firstBlank - 1)).empty()) --firstBlank;
    // These blanks stood before the old tail, so they go in at its front to keep the order.
    s->tail.insert(s->tail.begin(), std::make_move_iterator(firstBlank), std::make_move_iterator(s->lines.end()));
    s->lines.erase(firstBlank, s->lines.end());
    // The erased line shifted every later position, and a repeat of the key may now be the first.
    IndexKeys(*s);
}

std::string IniDocument::Serialize() const {
    // Sized first: a file of many megabytes is then built without copying
    // it over and over as it grows.
    std::size_t size = byteOrderMark_ ? kByteOrderMark.size() : 0;
    auto measure = [&size](const std::vector<std::string>& lines) {
        // The two extra bytes are the CR LF that each line gets below.
        for (const auto& l : lines) size += l.size() + 2;
    };
    measure(preamble_);
    for (const auto& s : sections_) {
        size += s.header.size() + 2;
        measure(s.lines);
        measure(s.tail);
    }
    std::string out;
    out.reserve(size);
    auto add = [&out](const std::vector<std::string>& lines) {
        // Each line gets CR LF whatever ended it before, including a last line that had no line
        // end.
        for (const auto& l : lines) out.append(l).append("\r\n");
    };
    if (byteOrderMark_) out.append(kByteOrderMark);
    add(preamble_);
    for (const auto& s : sections_) {
        out.append(s.header).append("\r\n");
        add(s.lines);
        add(s.tail);
    }
    return out;
}

}  // namespace qm740
