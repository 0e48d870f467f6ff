#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qm740 {

// The value encodings of the controller's main memory image. Every function
// takes the value texts of one field's lines (the text after each line's
// first comma), exactly as many as the field has bytes, and never looks
// outside them.
using EramBytes = std::span<const std::string_view>;

// What stops a decode: the run-time error number the error box shows, the
// fault in words, and which byte of the field (from 0) it lies in.
struct EramFault {
    long number = 0;
    std::string reason;
    std::size_t byteOffset = 0;
};

inline constexpr long kEramTypeMismatch = 13;     // a text where a number must be
inline constexpr long kEramBadCharacterCode = 5;  // a character code above 255
inline constexpr long kEramInputPastEnd = 62;     // the capture ends too soon
inline constexpr long kEramOverflow = 6;          // a value too large for its integer
inline constexpr long kEramFileNotFound = 53;

// A value or a line as an error box quotes it: in quotes, and cut after its
// first characters when it is long, so that a capture line of megabytes (a
// file without line ends) still gives a box that shows at once and can be
// closed.
std::string QuotedExcerpt(std::string_view text);

// The value text of a capture line: what follows its first comma, or the
// whole line when it has none. Nothing is trimmed.
std::string_view CaptureValueText(std::string_view line);

// The three ways a value text is read.
// As a number, leniently: the number the text starts with, whole part only,
// 0 when it starts with none (so "7," reads 0). Kept well inside 64 bits.
std::int64_t LenientNumber(std::string_view text);
// Strictly: blanks around, then decimal digits only; anything else throws.
// The value must fit 32 bits.
std::int64_t StrictNumber(EramBytes bytes, std::size_t offset);
// Strictly, as the code of one character: 0 to 255.
unsigned char StrictCharacter(EramBytes bytes, std::size_t offset);

// Two bytes, low first, taken leniently: low + 256 x high, in decimal.
std::int64_t SixteenBitValue(EramBytes bytes);
std::string SixteenBitText(EramBytes bytes, bool blankLed);
// Characters of bytes 1..N-1 up to a byte 0; byte N is never taken.
std::string DigitString(EramBytes bytes);
// Function numbers of a macro body, joined by blanks; "NONE STORED" when
// empty. A 255 adds the next byte; a chain of 255s that would run past the
// field ends the function at the field's end.
std::string MacroBody(EramBytes bytes);
// Two DTMF digits a byte, low four bits first, up to a byte 0 (at most four
// bytes: byte 5 is never taken); a nibble 0 adds nothing.
std::string MacroCode(EramBytes bytes);
// An identification: `length` entries of the looked-up words, scanned the
// way the controller's tools always have (an entry without a word leaves a
// double blank; an empty first entry empties the whole identification).
using EramWordLookup = std::string (*)(std::string_view code);
std::string WordList(EramBytes bytes, std::int64_t length, EramWordLookup lookup);
// Words of bytes 1..9 up to a byte 0, 255 being "ZERO"; "NONE STORED" when
// empty.
std::string MessageMacro(EramBytes bytes);
// DTMF characters up to a byte 0 or 255, separated by blanks; "NONE STORED"
// when empty.
std::string DtmfMemory(EramBytes bytes);
// Four bytes, least significant first, as an IEEE single. Nothing for four
// bytes of 255 (an erased value) and for the infinities and not-a-numbers
// (exponent 255), which the rows read as 0.
std::optional<float> SingleValue(EramBytes bytes);
// Four bytes, least significant first, as an unsigned count; "0" when all
// four are 255.
std::string CountText(EramBytes bytes);
// Two bytes, low first, as a signed 16-bit number: "5", or "A5" for -5
// ("A32768" for the most negative).
std::string SignedCorrection(EramBytes bytes);

// Rounds halves to the even neighbour and writes the whole number in
// decimal, "-" for a negative one.
std::string RoundedText(double value);

}  // namespace qm740
