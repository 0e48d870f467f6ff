#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "model/IniDocument.h"

namespace qm740 {

// The outcome of a write to disk: ok, or why not, in words for a message box,
// with the operating system's error number when the system refused it.
struct WriteResult {
    bool ok = true;
    std::string error;  // what failed, naming the file
    int number = 0;     // the system's error number (errno); 0 when none applies
    explicit operator bool() const { return ok; }
    static WriteResult Failed(std::string why, int number = 0) { return {false, std::move(why), number}; }
    // The system's own words for `number` ("No space left on device"), or
    // `error` when the system gave no number.
    std::string Reason() const;
};

// The value of section/key in the INI file at `path`, trimmed; empty when the
// key or the file is missing. A value written as "Default" (exact case) reads
// as empty too, as the controller's older files expect. Values are returned
// whole, however long.
std::string ReadSetting(std::string_view section, std::string_view key, const std::string& path);
// The same rule on a document already in memory (the dat reader's).
std::string ReadSetting(const IniDocument& document, std::string_view section, std::string_view key);

// Writes key=value into the section of the file (creating section or file as
// needed); a null value removes the key. The file is replaced atomically, so
// a failure leaves the old file as it was. A value holding CR or LF is
// refused: it would turn into a second line of the file. A file that exists
// but cannot be read is refused too, rather than replaced by this one key.
WriteResult WriteSetting(std::string_view section, std::string_view key, std::optional<std::string_view> value,
                         const std::string& path);

// Whole-file access for the dat reader and writer, which work on one
// document in memory. A missing file gives an empty document.
IniDocument LoadIniFile(const std::string& path);
// The same for a caller that will write the whole file back: a file that
// exists but cannot be read, or that is not text, gives nothing (and
// `failure`), since rewriting it from an empty document would drop every key
// the caller does not write, and rewriting a binary file would mangle it.
std::optional<IniDocument> LoadIniFileForRewrite(const std::string& path, WriteResult& failure);

// True when `bytes` can be the text of an INI file: no NUL byte and no
// control character but tab, the line ends (LF, VT, FF, CR) and the Ctrl+Z
// that old editors put at the end of a file. Any other byte, a UTF-8 or
// ANSI letter included, is text.
bool IsIniText(std::string_view bytes);
// True when the file at `path` is there and is not text (see IsIniText). A
// missing, unreadable or empty file is not "not text": the callers report
// those in their own way. A text file is parsed on the way and kept, so the
// load that follows does not read it again.
bool HoldsNonText(const std::string& path);
WriteResult SaveIniFile(const IniDocument& document, const std::string& path);
// Writes `bytes` to a temporary file beside `path`, then renames it over
// `path` (over the file a symbolic link points to, keeping the link). A
// read-only file is refused rather than replaced.
WriteResult ReplaceFileAtomically(const std::string& path, std::string_view bytes);

// True when some line of the file begins with `key` (case significant,
// compared over the first 11 characters of the line).
bool FileHasLineStarting(const std::string& path, std::string_view key);

// The last component of a path; both "\" and "/" separate.
std::string FileNameOfPath(std::string_view path);

}  // namespace qm740
