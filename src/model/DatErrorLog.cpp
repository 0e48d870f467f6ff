/*
 * Writes the log of a dat load line by line and raises the caller's error and warning flags as
 * entries arrive. Open starts the log afresh and Append continues it; both the header and the
 * entries go through WriteLine, which opens the file itself if nobody has.
 */
#include "model/DatErrorLog.h"

#include <cstdio>

namespace qm740 {

DatErrorLog::DatErrorLog(std::string path, bool& hasErrors, bool& hasWarnings)
    : path_(std::move(path)), hasErrors_(hasErrors), hasWarnings_(hasWarnings) {}

bool DatErrorLog::Open() {
    // Opening a stream that is already open fails, so the old file is closed first.
    if (out_.is_open()) out_.close();
    out_.open(path_, std::ios::binary | std::ios::out | std::ios::trunc);
    good_ = out_.is_open();
    return good_;
}

bool DatErrorLog::Append() {
    if (out_.is_open()) out_.close();
    out_.open(path_, std::ios::binary | std::ios::out | std::ios::app);
    good_ = out_.is_open();
    return good_;
}

void DatErrorLog::Close() {
    if (!out_.is_open()) return;
    // Flushing first lets buffered text that cannot be written show up in good_.
    out_.flush();
    if (!out_) good_ = false;
    out_.close();
}

void DatErrorLog::WriteLine(const std::string& line) {
    if (!out_.is_open() && !Open()) return;
    out_ << line << "\r\n";
    if (!out_) good_ = false;
}

std::string FormatLogTime(const LocalDateTime& t) {
    char buffer[32];
    // 5 March 2024, 07:09 gives "20240305 0709".
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d %02d%02d", t.year, t.month, t.day, t.hour, t.minute);
    return buffer;
}

void DatErrorLog::WriteDatLogHeader(const std::string& datFileName, bool downloadMode, const Clock& clock) {
    WriteLine("RESULTS OF dat EDIT/VALIDATION");
    WriteLine((downloadMode ? "Download from controller into file: " : "Load of file: ") + datFileName);
    WriteLine("Initiated at: " + FormatLogTime(clock.Now()));
}

void DatErrorLog::LogDatError(const std::string& message, int severity) {
    WriteLine("");
    WriteLine(std::string(42, '*'));
    if (severity == 0) WriteLine("WARNING ONLY");
    WriteLine(message);
    // Set even if the log could not be written; other severities raise neither flag.
    if (severity == 1) hasErrors_ = true;
    if (severity == 0) hasWarnings_ = true;
}

}  // namespace qm740
