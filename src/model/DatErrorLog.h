#pragma once
#include <fstream>
#include <string>

#include "platform/Clock.h"

namespace qm740 {

// The error log of one dat load: "error.log" in the program's folder,
// truncated when a load opens it, CR LF line ends.
class DatErrorLog {
public:
    // `hasErrors` / `hasWarnings` are the configuration's DatHasErrors and
    // DatHasWarnings, which every entry of severity 1 / 0 sets.
    DatErrorLog(std::string path, bool& hasErrors, bool& hasWarnings);

    // Creates or truncates the file; false when it cannot be written.
    bool Open();
    // Opens the log of the last load to add entries to it; false when it
    // cannot be written.
    bool Append();
    bool IsOpen() const { return out_.is_open(); }
    void Close();
    // False once any write has failed.
    bool Good() const { return good_; }
    const std::string& Path() const { return path_; }

    // The three header lines.
    void WriteDatLogHeader(const std::string& datFileName, bool downloadMode, const Clock& clock);
    // An empty line, 42 asterisks, "WARNING ONLY" for severity 0, then the
    // message (which may hold CR LF pairs of its own).
    void LogDatError(const std::string& message, int severity);

private:
    void WriteLine(const std::string& line);

    std::string path_;
    bool& hasErrors_;
    bool& hasWarnings_;
    std::ofstream out_;
    bool good_ = true;
};

// "yyyymmdd hhnn"
std::string FormatLogTime(const LocalDateTime& time);

}  // namespace qm740
