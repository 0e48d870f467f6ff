#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm740 {

// The lines of a capture, as every capture and import reads them: CR, LF and
// CR LF each end a line, so a capture made on Linux reads as it stands. The
// bytes of a line are kept as they are; a last line without an end still
// counts, an end at the very end of the text opens no empty line.
std::vector<std::string> SplitCaptureLines(std::string_view text);

// The largest file taken as a capture. The controller's memories fill far
// less (the main image about 45 KB; an option capture cannot pass its time
// limit at the cable's speed with much over 1 MB): a larger file is no
// capture, and reading it whole could exhaust the memory.
inline constexpr std::size_t kCaptureFileMaxBytes = 16 * 1024 * 1024;

// The lines of a capture file; nothing when it cannot be read, is no plain
// file (a folder, a device, a pipe) or holds more than kCaptureFileMaxBytes.
std::optional<std::vector<std::string>> ReadCaptureLines(const std::string& path);

// Every capture closes with a line "Complete" (blanks around it aside),
// which is no byte and no record. The lines before it, or all lines but the
// empty ones at the end when it is missing.
std::size_t CaptureDataLineCount(const std::vector<std::string>& lines);
// Whether the capture holds its "Complete" line: one without it was cut.
bool CaptureFinished(const std::vector<std::string>& lines);

// The same rule for text that arrives in pieces (a capture read by read): each
// piece gives the lines it completed, and the text after the last line end
// waits as the fragment. A CR at the end of one piece and an LF at the start
// of the next are one line end, so the lines equal those of
// SplitCaptureLines over the whole text.
class CaptureLineCutter {
public:
    // Appends text; returns the lines it completed, without their ends.
    std::vector<std::string> Feed(std::string_view text);
    // The text after the last line end, not yet a line.
    const std::string& Fragment() const { return fragment_; }
    // Takes the fragment as a line as it stands (a record sent without its
    // end) and empties it.
    std::string TakeFragment();

private:
    std::string fragment_;
    bool afterCR_ = false;
};

}  // namespace qm740
