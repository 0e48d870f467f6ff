#pragma once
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

// The lines of a capture file; nothing when the file cannot be read.
std::optional<std::vector<std::string>> ReadCaptureLines(const std::string& path);

}  // namespace qm740
