/*
 * Cuts captured text into lines and finds where the data in them stops. A CR, an LF or a CR LF
 * pair ends one line, whether the text comes whole from a file through ReadCaptureLines or in
 * pieces through CaptureLineCutter. The cutter carries the unfinished line and a pending CR from
 * one Feed to the next, and TakeFragment hands over what is left.
 */
#include "download/CaptureLines.h"

#include <filesystem>
#include <fstream>

namespace qm740 {

std::vector<std::string> SplitCaptureLines(std::string_view text) {
    std::vector<std::string> lines;
    // Room for every line at once: growing the vector line by line costs
    // more than splitting the whole capture.
    std::size_t ends = 1;
    // A CR LF pair counts twice, so this is an upper bound, not the line count.
    for (const char c : text) ends += (c == '\r' || c == '\n') ? 1 : 0;
    lines.reserve(ends);
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

namespace {

// Only spaces around the word are ignored: "  Complete " matches, "Complete." does not.
bool IsEndMarker(std::string_view line) {
    const auto first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) return false;
    return line.substr(first, line.find_last_not_of(' ') - first + 1) == "Complete";
}

}  // namespace

// Blank lines before the marker count, trailing ones without a marker do not: {"a", "",
// "Complete"} gives 2, {"a", "", ""} gives 1.
std::size_t CaptureDataLineCount(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (IsEndMarker(lines[i])) return i;
    std::size_t count = lines.size();
    while (count > 0 && lines[count - 1].empty()) --count;
    return count;
}

bool CaptureFinished(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        if (IsEndMarker(line)) return true;
    return false;
}

std::vector<std::string> CaptureLineCutter::Feed(std::string_view text) {
    std::vector<std::string> lines;
    for (const char c : text) {
        // The CR may have come in an earlier call: "a\r" then "\nb" yields "a" once and keeps "b".
        const bool pairedLF = c == '\n' && afterCR_;
        afterCR_ = c == '\r';
        if (pairedLF) continue;
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(fragment_));
            fragment_.clear();
        } else {
            fragment_ += c;
        }
    }
    return lines;
}

std::string CaptureLineCutter::TakeFragment() {
    std::string line;
    line.swap(fragment_);
    return line;
}

std::optional<std::vector<std::string>> ReadCaptureLines(const std::string& path) {
    // Only a plain file: a pipe would block the open, a device never end.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kCaptureFileMaxBytes) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file that shrank since it was measured sets eof and fail but not bad, so its shorter
    // content is still used.
    if (file.bad()) return std::nullopt;
    // What was there when the file was measured.
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return SplitCaptureLines(bytes);
}

}  // namespace qm740
