#include "model/IniDocument.h"

namespace qm740 {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// "[name]" with optional blanks around; the trimmed name.
std::optional<std::string_view> SectionName(std::string_view line) {
    line = Trim(line);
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
    if (key.empty()) return std::nullopt;
    return key;
}

}  // namespace

IniDocument IniDocument::Parse(std::string_view bytes) {
    IniDocument doc;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const auto nl = bytes.find('\n', start);
        std::string_view line = nl == std::string_view::npos ? bytes.substr(start) : bytes.substr(start, nl - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (auto name = SectionName(line)) {
            Section s;
            s.header = std::string(line);
            const auto [it, inserted] = doc.sectionIndex_.try_emplace(Lower(*name), doc.sections_.size());
            s.isFirst = inserted;
            doc.sections_.push_back(std::move(s));
        } else if (doc.sections_.empty()) {
            doc.preamble_.emplace_back(line);
        } else {
            doc.sections_.back().lines.emplace_back(line);
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    for (auto& s : doc.sections_)
        if (s.isFirst) doc.IndexKeys(s);
    return doc;
}

void IniDocument::IndexKeys(Section& section) {
    section.keys.clear();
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

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const {
    const Section* s = FindSection(section);
    if (!s) return std::nullopt;
    auto it = s->keys.find(Lower(key));
    if (it == s->keys.end()) return std::nullopt;
    std::string_view line = s->lines[it->second];
    auto value = Trim(line.substr(line.find('=') + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    std::string line = std::string(key) + "=" + std::string(value);
    Section* s = FindSection(section);
    if (!s) {
        Section fresh;
        fresh.header = "[" + std::string(section) + "]";
        fresh.isFirst = true;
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
    // separate it from the next section stay where they are. Every key line
    // lies before that point, so no indexed position moves.
    std::size_t at = s->lines.size();
    while (at > 0 && Trim(s->lines[at - 1]).empty()) --at;
    s->lines.insert(s->lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    s->keys.emplace(lowerKey, at);
}

void IniDocument::Remove(std::string_view section, std::string_view key) {
    Section* s = FindSection(section);
    if (!s) return;
    auto it = s->keys.find(Lower(key));
    if (it == s->keys.end()) return;
    s->lines.erase(s->lines.begin() + static_cast<std::ptrdiff_t>(it->second));
    IndexKeys(*s);
}

std::string IniDocument::Serialize() const {
    std::string out;
    auto add = [&out](const std::string& l) {
        out += l;
        out += "\r\n";
    };
    for (const auto& l : preamble_) add(l);
    for (const auto& s : sections_) {
        add(s.header);
        for (const auto& l : s.lines) add(l);
    }
    return out;
}

}  // namespace qm740
