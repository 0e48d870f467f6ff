#pragma once
#include <optional>
#include <string>

namespace qm740 {

// Why a file cannot be a dat file at all.
enum class NotADatFile {
    NotText,         // it holds bytes no text file holds (a NUL byte, say)
    NoDatSection,    // it is text, but no line of it heads a section of a dat file
};

// Why the file at `path` cannot be a dat file, known before anything is
// unloaded or written; nullopt when it may be one. A file of blank lines
// only, or none, may: it loads as a fresh configuration, every value
// defaulted. So may a file that is missing or cannot be read: the load
// reports those in its own way. A section header counts as the INI layer
// reads one ("[ timers ]" heads [Timers]); one known section is enough.
std::optional<NotADatFile> WhyNotADatFile(const std::string& path);

}  // namespace qm740
