#pragma once
#include <string>
#include <string_view>

#include "tables/CaretText.h"
#include "tables/ListTable.h"

namespace qm740 {

// The sixteen DTMF characters with their codes, which equal the row:
// "1".."9" rows 1-9, "0" row 10, "*" 11, "#" 12, "A".."D" rows 13-16. The
// controller's memory image uses the same codes. Only upper-case "A"-"D".
const ListTable& DtmfDigits();
inline const ListTable& DtmfDigitTable() { return DtmfDigits(); }
void InitDtmfDigits();
// Row 1-16 of one character, letter case significant; -1 when the text is
// empty or not one of the sixteen.
int DtmfDigitIndex(std::string_view character);
// The character whose code, in decimal, is the text ("10" gives "0"); empty
// for the empty text or an unknown code.
std::string DtmfCodeToDigit(std::string_view code);

// A DTMF memory holds "NONE STORED" or up to ten DTMF characters, each
// separated from the next by one blank ("1 2 * A").
inline constexpr int kMaxDtmfMemoryDigits = 10;

// The blank-separated parts that are exactly one DTMF character; empty
// parts, longer parts and other characters are not counted. 0 for "NONE
// STORED" and the empty text.
int CountDtmfDigits(std::string_view text);
// 0 for "NONE STORED" or one to ten DTMF characters separated by single
// blanks; 8 otherwise (doubled, leading or trailing blanks included).
int ValidateDtmfMemory(std::string_view text);
// Inserts one character at the box's caret as its own blank-separated entry.
CaretText InsertDtmfDigitAtCursor(const CaretText& box, std::string_view digit);
// Every character that is not a blank, separated by one blank, nothing at
// either end ("12*" gives "1 2 *"); "NONE STORED" comes back unchanged. The
// characters are not checked.
std::string SpaceOutDtmfDigits(std::string_view text);

}  // namespace qm740
